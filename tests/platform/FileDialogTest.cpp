/*
 * Tests the file dialog calls, which pass each request to a provider. The default headless
 * provider answers from a queue of scripted answers in order and prints one line per dialog to
 * stdout. It records every request in a history, and gives no path for a cancel, an empty path or
 * an exhausted queue. A relative answer is made absolute against the current directory without
 * changing that directory. An installed provider takes over from the headless one entirely.
 */
#include "platform/FileDialog.h"

#include "platform/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using platform::FileDialogMode;
using platform::FileDialogProvider;
using platform::FileDialogRequest;
using platform::HeadlessFileDialog;

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HeadlessFileDialog() gives shared state, so the script and history are emptied for each
        // test.
        HeadlessFileDialog().ClearScript();
        HeadlessFileDialog().ClearHistory();
    }
    // Clears again after the test, so answers left in the queue cannot reach later tests.
    void TearDown() override { SetUp(); }
};

TEST_F(FileDialogTest, HeadlessAnswersTheScriptInOrderThenCancels)
{
    fs::path chosen = fs::temp_directory_path() / "chosen.mtx";
    HeadlessFileDialog().ScriptPath(chosen.string());
    HeadlessFileDialog().ScriptCancel();
    // An empty path is queued as an answer and must count as a cancel.
    HeadlessFileDialog().ScriptPath("");

    auto save = [] {
        return platform::SaveFileDialog(".mtx", "Matrix File (*.mtx)|*.mtx||", "Store Matrix File");
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(save(), chosen.string());
    EXPECT_EQ(save(), std::nullopt);
    EXPECT_EQ(save(), std::nullopt);  // an empty name is not a choice
    // No answers remain, so the dialog behaves as cancelled and still prints a line.
    EXPECT_EQ(save(), std::nullopt);  // script exhausted
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[FileDialog] Store Matrix File: " + chosen.string() + "\n" +
                  "[FileDialog] Store Matrix File: cancelled\n"
                  "[FileDialog] Store Matrix File: cancelled\n"
                  "[FileDialog] Store Matrix File: cancelled\n");
    // All three queued answers were used up.
    EXPECT_EQ(HeadlessFileDialog().PendingAnswers(), 0u);
}

TEST_F(FileDialogTest, RequestIsRecordedAsPassed)
{
    // Only one answer is queued, so the second dialog finds the queue empty; both requests are
    // still recorded.
    HeadlessFileDialog().ScriptCancel();
    testing::internal::CaptureStdout();
    platform::OpenFileDialog(".vec", "Vector File (*.vec)|*.vec||", "Open Vector File",
                             platform::kOfnHideReadOnly | platform::kOfnOverwritePrompt, "start.vec");
    platform::SaveFileDialog(".obj", "OBJ (*.obj)|*.obj||", "Export");
    testing::internal::GetCapturedStdout();

    const auto& history = HeadlessFileDialog().History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].mode, FileDialogMode::Open);
    EXPECT_EQ(history[0].defaultExtension, ".vec");
    EXPECT_EQ(history[0].filter, "Vector File (*.vec)|*.vec||");
    EXPECT_EQ(history[0].title, "Open Vector File");
    EXPECT_EQ(history[0].initialName, "start.vec");
    // 0x6 is the OR of the two flags passed in.
    EXPECT_EQ(history[0].flags, 0x6u);
    EXPECT_EQ(history[1].mode, FileDialogMode::Save);
    // SaveFileDialog was given no flags, so these two are its default.
    EXPECT_EQ(history[1].flags, platform::kOfnHideReadOnly | platform::kOfnOverwritePrompt);
}

TEST_F(FileDialogTest, RelativeScriptedPathBecomesFullAndCurrentDirectoryStays)
{
    std::string before = platform::GetCurrentDirectory();
    HeadlessFileDialog().ScriptPath("sub/m.mtx");
    testing::internal::CaptureStdout();
    auto path = platform::OpenFileDialog(".mtx", "", "Open Matrix File");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(path);
    // The relative answer is joined onto the current directory.
    EXPECT_EQ(fs::path(*path), fs::path(before) / "sub/m.mtx");
    EXPECT_EQ(platform::GetCurrentDirectory(), before);
}

TEST_F(FileDialogTest, InstalledProviderReplacesTheHeadlessOne)
{
    struct Fixed : FileDialogProvider {
        std::optional<std::string> Run(const FileDialogRequest& request) override
        {
            seen = request.title;
            return std::string("/fixed/answer");
        }
        std::string seen;
    } fixed;
    FileDialogProvider* previous = platform::SetFileDialogProvider(&fixed);
    EXPECT_EQ(platform::OpenFileDialog("", "", "T"), "/fixed/answer");
    EXPECT_EQ(fixed.seen, "T");
    // The headless provider was never asked, so it recorded nothing.
    EXPECT_TRUE(HeadlessFileDialog().History().empty());
    platform::SetFileDialogProvider(previous);

    testing::internal::CaptureStdout();
    // With the headless provider back and its queue empty, the dialog gives no path.
    EXPECT_EQ(platform::OpenFileDialog("", "", "T"), std::nullopt);
    testing::internal::GetCapturedStdout();
}

}  // namespace
