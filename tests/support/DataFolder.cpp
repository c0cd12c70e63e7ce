/*
 * Prepares a test's working folder: the constructor makes the temporary folder current, then
 * generates each named demo data set under data/. Any failure is reported as a non-fatal test
 * failure, so the test keeps running.
 */
#include "support/DataFolder.h"

#include <sstream>

#include <gtest/gtest.h>

#include "demodata/DemoData.h"

namespace fixtures {

DataFolder::DataFolder(std::initializer_list<const char*> dataSets) {
    EXPECT_TRUE(platform::SetCurrentDirectory(m_Folder.Name())) << m_Folder.Name();
    for (const char* name : dataSets) EXPECT_TRUE(Generate(name)) << name;
}

bool DataFolder::Generate(const std::string& dataSet) const {
    std::ostringstream log;
    const bool ok = demodata::Write(m_Folder.Path() / "data", dataSet, log);
    // The writer's log goes into the failure message only when generation fails.
    if (!ok) ADD_FAILURE() << log.str();
    return ok;
}

}  // namespace fixtures
