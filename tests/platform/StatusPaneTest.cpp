/*
 * Tests the status pane store. Each valid pane keeps its last text and a count of its writes. A
 * pane number out of range fires the assert handler and changes nothing. An installed
 * StatusPaneProvider is shown each text while the store still records it. The fixture runs
 * ResetStatusPanes before and after each test, clearing all texts and counts.
 */
#include "platform/StatusPane.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/Debug.h"

using namespace platform;

namespace {

class StatusPanes : public ::testing::Test {
protected:
    void SetUp() override { ResetStatusPanes(); }
    void TearDown() override { ResetStatusPanes(); }
};

}  // namespace

TEST_F(StatusPanes, LastTextPerPaneIsReadBackWithItsWriteCount)
{
    // A pane that has never been written reads as an empty string.
    EXPECT_EQ(StatusPaneText(kPaneVertexCount), "");
    SetStatusPaneText(kPaneVertexCount, "顶点数: 0");
    SetStatusPaneText(kPaneFaceCount, "面片数: 0");
    SetStatusPaneText(kPaneVertexCount, "顶点数: 8");

    EXPECT_EQ(StatusPaneText(kPaneVertexCount), "顶点数: 8");
    EXPECT_EQ(StatusPaneText(kPaneFaceCount), "面片数: 0");
    EXPECT_EQ(StatusPaneText(kPaneCameraPosition), "");
    // The count rises with each write even when an earlier text is overwritten: the vertex pane
    // was written twice.
    EXPECT_EQ(StatusPaneWriteCount(kPaneVertexCount), 2);
    EXPECT_EQ(StatusPaneWriteCount(kPaneFaceCount), 1);

    ResetStatusPanes();
    EXPECT_EQ(StatusPaneText(kPaneVertexCount), "");
    EXPECT_EQ(StatusPaneWriteCount(kPaneVertexCount), 0);
}

TEST_F(StatusPanes, ProviderShowsEachTextAndTheRecordStays)
{
    struct Provider : StatusPaneProvider {
        std::map<int, std::string> shown;
        void SetPaneText(int pane, const std::string& text) override { shown[pane] = text; }
    } provider;

    StatusPaneProvider* previous = SetStatusPaneProvider(&provider);
    SetStatusPaneText(kPaneCameraPosition, "相机位置: (0.00,0.00,5.00)");
    // The previous provider is put back before the checks, which shows that the text stays in the
    // store after the provider is gone.
    EXPECT_EQ(SetStatusPaneProvider(previous), &provider);

    EXPECT_EQ(provider.shown[kPaneCameraPosition], "相机位置: (0.00,0.00,5.00)");
    EXPECT_EQ(StatusPaneText(kPaneCameraPosition), "相机位置: (0.00,0.00,5.00)");
}

TEST_F(StatusPanes, UnknownPaneIsAssertedAndIgnored)
{
    int asserts = 0;
    // A counting handler stands in for the current one so that each assert is seen, and the
    // previous handler is restored before the checks.
    AssertHandler previous = SetAssertHandler([&](const char*, const char*, int) { ++asserts; });
    SetStatusPaneText(-1, "x");
    // kStatusPaneCount is one past the last valid pane, just as -1 is one below the first.
    SetStatusPaneText(kStatusPaneCount, "x");
    SetAssertHandler(previous);

    EXPECT_EQ(asserts, 2);
    EXPECT_EQ(StatusPaneText(-1), "");
    EXPECT_EQ(StatusPaneText(kStatusPaneCount), "");
    for (int pane = 0; pane < kStatusPaneCount; ++pane)
        EXPECT_EQ(StatusPaneWriteCount(pane), 0);
}
