/*
 * Tests the two assertion macros. KZ_ASSERT reports its condition text, while GS_ASSERT reports an
 * empty condition, and both report the file and line. A failed assertion does not stop execution.
 * Reports go to an installed recorder when there is one, otherwise to stderr, where Trace also
 * writes.
 */
#include "platform/Debug.h"

#include <gtest/gtest.h>

#include <string>

#include "support/AssertRecorder.h"

namespace {

int Divide(int a, int b)
{
    KZ_ASSERT(b != 0);
    // The assertion only reports, so the division still needs its own check to avoid dividing by
    // zero.
    return b != 0 ? a / b : 0;
}

}  // namespace

TEST(Debug, RecorderSeesConditionFileAndLineAndExecutionContinues)
{
    testsupport::AssertRecorder recorder;
    // The macro reports the line it is written on, which is the next line.
    int expectedLine = __LINE__ + 1;
    GS_ASSERT(1 + 1 == 3);
    EXPECT_EQ(Divide(6, 0), 0);  // reports, then goes on to its own check
    // A true condition adds no report, so only two are expected.
    GS_ASSERT(true);

    ASSERT_EQ(recorder.Reports().size(), 2u);
    const testsupport::AssertReport& own = recorder.Reports()[0];
    EXPECT_EQ(own.condition, "");
    EXPECT_NE(own.file.find("DebugTest.cpp"), std::string::npos);
    EXPECT_EQ(own.line, expectedLine);
    EXPECT_EQ(recorder.Reports()[1].condition, "b != 0");
}

TEST(Debug, DefaultReportGoesToStderrWithConditionFileAndLine)
{
    testing::internal::CaptureStderr();
    KZ_ASSERT(2 < 1);
    // Refers back to the KZ_ASSERT line just above.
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
