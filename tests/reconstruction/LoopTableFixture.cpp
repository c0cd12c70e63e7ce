/*
 * Builds the Loop eigenstructure table once per test program. It writes valences 3 to kMaxValence
 * into a scratch file and loads it back, aborting with the error text if either step fails; the
 * destructor frees the loaded records.
 */
#include "LoopTableFixture.h"

#include <cstdlib>
#include <cstdio>

#include "demodata/LoopTableData.h"

namespace testsupport {

LoopTable::LoopTable() : m_Path(m_Folder.File("lpdata50NT.dat")) {
    std::string error;
    if (!demodata::WriteLoopEigenTable(m_Path, kMaxValence, &error) ||
        !(m_pTable = LoadLoopEigenStructure(m_Path, m_nMax, &error))) {
        std::fprintf(stderr, "Loop table fixture: %s\n", error.c_str());
        std::abort();
    }
}

LoopTable::~LoopTable() { FreeLoopEigenStructure(m_pTable, m_nMax); }

const LoopTable& LoopTable::Get() {
    // A function-local static, so the table is written and read on the first Get() and shared by
    // every later test.
    static const LoopTable table;
    return table;
}

}  // namespace testsupport
