#include "platform/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Report {
    std::string condition;  // "" for the program's own assertion
    std::string file;
    int line;
};

// Installs a recorder for its lifetime and puts the previous handler back.
class AssertRecorder {
public:
    AssertRecorder()
        : m_Previous(platform::SetAssertHandler([this](const char* condition, const char* file, int line) {
              m_Reports.push_back({condition ? condition : "", file, line});
          }))
    {
    }
    ~AssertRecorder() { platform::SetAssertHandler(m_Previous); }
    const std::vector<Report>& Reports() const { return m_Reports; }

private:
    std::vector<Report> m_Reports;
    platform::AssertHandler m_Previous;
};

int Divide(int a, int b)
{
    KZ_ASSERT(b != 0);
    return b != 0 ? a / b : 0;
}

}  // namespace

TEST(Debug, RecorderSeesConditionFileAndLineAndExecutionContinues)
{
    AssertRecorder recorder;
    int expectedLine = __LINE__ + 1;
    GS_ASSERT(1 + 1 == 3);
    EXPECT_EQ(Divide(6, 0), 0);  // reports, then goes on to its own check
    GS_ASSERT(true);

    ASSERT_EQ(recorder.Reports().size(), 2u);
    const Report& own = recorder.Reports()[0];
    EXPECT_EQ(own.condition, "");
    EXPECT_NE(own.file.find("DebugTest.cpp"), std::string::npos);
    EXPECT_EQ(own.line, expectedLine);
    EXPECT_EQ(recorder.Reports()[1].condition, "b != 0");
}

TEST(Debug, DefaultReportGoesToStderrWithConditionFileAndLine)
{
    testing::internal::CaptureStderr();
    KZ_ASSERT(2 < 1);
    int line = __LINE__ - 1;
    GS_ASSERT(false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Assertion failed: 2 < 1, file "), std::string::npos) << err;
    EXPECT_NE(err.find("DebugTest.cpp, line " + std::to_string(line) + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Assertion failed: file "), std::string::npos) << err;
}

TEST(Debug, TraceWritesFormattedTextToStderr)
{
    testing::internal::CaptureStderr();
    platform::Trace("Failed to create %s\n", "toolbar");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to create toolbar\n");
}
