#pragma once
// The generated Loop eigenstructure table, written once per test program to
// a scratch file and read back through the command's reader.

#include <memory>
#include <string>

#include "reconstruction/LoopEigenStructure.h"
#include "support/TempFolder.h"

namespace testsupport {

class LoopTable {
public:
    static constexpr int kMaxValence = 50;
    // The table of valences 3 .. kMaxValence (read once, kept until exit).
    static const LoopTable& Get();
    const CLoopEigenStructure& Record(int N) const { return *m_pTable[N - 3]; }
    CLoopEigenStructure** Table() const { return m_pTable; }
    const std::string& Path() const { return m_Path; }
    ~LoopTable();

private:
    LoopTable();
    fixtures::TempFolder m_Folder;
    std::string m_Path;
    CLoopEigenStructure** m_pTable = nullptr;
    int m_nMax = 0;
};

}  // namespace testsupport
