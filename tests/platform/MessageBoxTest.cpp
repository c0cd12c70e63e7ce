/*
 * Tests the headless message box. Each box prints a "[MessageBox] caption: text" line, is added to
 * the history and takes the next scripted answer. With no answer queued, the tests expect OK for a
 * box with no style and Yes for a Yes/No box. The fixture resets every headless service before and
 * after each test, so scripts and records from one test never reach the next.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "platform/HeadlessServices.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/StatusPane.h"
#include "platform/ViewInvalidate.h"

using namespace platform;

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessServices(); }
    void TearDown() override { ResetHeadlessServices(); }
};

}  // namespace

TEST_F(MessageBoxes, HeadlessBoxIsPrintedRecordedAndAnsweredByTheScript)
{
    // Only one answer is queued, and the first box uses it up; the two boxes after it get the
    // unscripted answers.
    Headless().ScriptAnswer(kIdCancel);
    testing::internal::CaptureStdout();
    int scripted = MessageBox("不能保存成此类型文件!", "错误", kMbOkCancel);
    int unscripted = AppMessageBox("This command does not exist!");
    int question = AppMessageBox("Continue?", kMbYesNo | kMbIconQuestion);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(scripted, kIdCancel);
    EXPECT_EQ(unscripted, kIdOk);
    EXPECT_EQ(question, kIdYes);
    // AppMessageBox uses ApplicationTitle() as its caption, and the history check below expects
    // that title to be "Gemsurf".
    EXPECT_EQ(out,
              "[MessageBox] 错误: 不能保存成此类型文件!\n"
              "[MessageBox] " + ApplicationTitle() + ": This command does not exist!\n"
              "[MessageBox] " + ApplicationTitle() + ": Continue?\n");
    ASSERT_EQ(Headless().History().size(), 3u);
    EXPECT_EQ(Headless().History()[1].caption, "Gemsurf");
}

TEST_F(MessageBoxes, ResetLeavesNoScriptOrRecordForTheNextTest)
{
    Headless().ScriptAnswer(kIdNo);
    HeadlessDialogs().ScriptResult(kIdOk);
    HeadlessMenus().ScriptChoice(32800);
    SetStatusPaneText(kPaneFaceCount, "面片数: 12");
    InvalidateView();
    SetCursor(kNoCursor);
    AppMessageBox("seen");

    // One reset covers every service touched above: the box history and its scripts, dialog
    // scripts, menu choices, status pane texts, the invalidate count and the cursor.
    ResetHeadlessServices();

    EXPECT_TRUE(Headless().History().empty());
    EXPECT_EQ(HeadlessDialogs().PendingScripts(), 0u);
    EXPECT_EQ(StatusPaneText(kPaneFaceCount), "");
    EXPECT_EQ(InvalidateCount(), 0);
    EXPECT_EQ(CurrentCursor(), LoadStandardCursor(StandardCursor::Arrow));
    // Stdout is captured only to keep the printed box and menu lines out of the test output; the
    // captured text is thrown away.
    testing::internal::CaptureStdout();
    EXPECT_EQ(AppMessageBox("again", kMbYesNo), kIdYes);  // the No is gone
    EXPECT_EQ(TrackPopupMenu(139, 0, {0, 0}), 0);         // the choice is gone
    testing::internal::GetCapturedStdout();
}
