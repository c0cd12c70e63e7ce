#pragma once
// Records failed debug assertions for the lifetime of the object and puts the
// previous handler back afterwards, so a test can tell a caller's error that
// was reported from one that went unnoticed.

#include <string>
#include <vector>

#include "platform/Debug.h"

namespace testsupport {

struct AssertReport {
    std::string condition;  // "" for GS_ASSERT, which reports no condition
    std::string file;
    int line;
};

class AssertRecorder {
public:
    AssertRecorder()
        : m_Previous(platform::SetAssertHandler([this](const char* condition, const char* file, int line) {
              m_Reports.push_back({condition ? condition : "", file ? file : "", line});
              m_Conditions.push_back(m_Reports.back().condition);
          }))
    {
    }
    ~AssertRecorder() { platform::SetAssertHandler(m_Previous); }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    int Count() const { return static_cast<int>(m_Reports.size()); }
    const std::vector<std::string>& Conditions() const { return m_Conditions; }
    const std::vector<AssertReport>& Reports() const { return m_Reports; }

private:
    std::vector<AssertReport> m_Reports;
    std::vector<std::string> m_Conditions;
    platform::AssertHandler m_Previous;
};

}  // namespace testsupport
