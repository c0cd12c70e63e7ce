// The tool stack: push, pop, activation, event forwarding and cursors.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "interaction/IAMoveTool.h"
#include "interaction/IASelectTool.h"
#include "interaction/IAViewTool.h"
#include "platform/Cursor.h"

namespace {

// Records the slots the manager calls.
class ProbeTool : public CIATool {
public:
    // Each overridden slot appends one entry in call order, so a test compares the whole sequence
    // at once; slots not overridden here record nothing.
    std::vector<std::string> calls;
    void Begin() override { calls.push_back("Begin"); }
    void End() override { calls.push_back("End"); }
    // Only the key code is recorded, so key 65 reads "KeyDown 65"; the flags argument is ignored.
    void OnKeyDown(unsigned int nChar, unsigned int) override {
        calls.push_back("KeyDown " + std::to_string(nChar));
    }
    // Coordinates and flags are joined by spaces: a move to (3, 4) with flags 5 records "Move 3 4
    // 5".
    void OnMouseMove(int x, int y, unsigned int f) override {
        calls.push_back("Move " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(f));
    }
};

class ToolsManagerTest : public interaction_test::SessionTest {
protected:
    // Index 0 is the bottom of the stack and the last entry is its top, so a move tool pushed over
    // the select tool reads {select, move}.
    std::vector<int> StackIDs() {
        std::vector<int> ids;
        for (int i = 0; i < m_Tools.GetToolStack().Size(); ++i)
            ids.push_back(m_Tools.GetToolStack().GetAt(i)->GetID());
        return ids;
    }
    // FindTool hands back the manager's single instance for an ID; the cast assumes the kSelect
    // tool is a CIASelectTool.
    CIASelectTool* Select() { return static_cast<CIASelectTool*>(m_Tools.FindTool(tool::kSelect)); }
};

// For each of the nine IDs, FindTool must return a tool whose own ID matches; 0x6000002 is neither
// found nor created, and of the two refused calls exactly one shows a message box.
TEST_F(ToolsManagerTest, CreatesTheNineToolsAndRefusesOtherIds) {
    const int ids[] = {0x5000001, 0x4000004, 0x4000003, 0x4000002, 0x4000001,
                       0x6000001, 0x6000003, 0x6000004, 0x5000006};
    for (int nID : ids) {
        ASSERT_NE(m_Tools.FindTool(nID), nullptr) << std::hex << nID;
        EXPECT_EQ(m_Tools.FindTool(nID)->GetID(), nID);
    }
    EXPECT_EQ(m_Tools.FindTool(0x6000002), nullptr);
    EXPECT_EQ(m_Tools.CreateTool(0x6000002), nullptr);
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].text, "This tool does not exist!");
}

// Pushing the tool already on top and activating its own ID both leave the one-entry stack as it
// was; an ID with no tool is ignored the same way.
TEST_F(ToolsManagerTest, PushingOrActivatingTheCurrentToolChangesNothing) {
    CIASelectCommand* pCommand = Select()->GetCommand();
    ASSERT_NE(pCommand, nullptr);
    m_Tools.PushTool(Select());
    m_Tools.ActivateTool(tool::kSelect);
    m_Tools.ActivateTool(0x6000002);  // no such tool
    EXPECT_EQ(StackIDs(), std::vector<int>{tool::kSelect});
    EXPECT_EQ(Select()->GetCommand(), pCommand);  // not begun again
}

// Activation pops the top tool, which ends it, and pushes the camera tool in its place; the
// manager prints the stack size, which stays 1 here.
TEST_F(ToolsManagerTest, ActivatingACameraToolReplacesTheTopOnly) {
    testing::internal::CaptureStdout();
    m_Tools.ActivateTool(tool::kOrbit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Size of current tool stack: 1\n");
    EXPECT_EQ(StackIDs(), std::vector<int>{tool::kOrbit});
    EXPECT_EQ(Select()->GetCommand(), nullptr);  // ended: its command deleted
    EXPECT_EQ(Current()->GetID(), tool::kOrbit);

    m_Tools.ActivateTool(tool::kSelect);
    auto* pMove = static_cast<CIAMoveTool*>(m_Tools.FindTool(tool::kMoveFace));
    m_Tools.PushTool(pMove);
    EXPECT_EQ(StackIDs(), (std::vector<int>{tool::kSelect, tool::kMoveFace}));
    // Zoom replaces the move tool on top, whose command is dropped when it ends.
    m_Tools.ActivateTool(tool::kZoom);
    EXPECT_EQ(StackIDs(), (std::vector<int>{tool::kSelect, tool::kZoom}));
    EXPECT_EQ(pMove->GetCommand(), nullptr);
    EXPECT_NE(Select()->GetCommand(), nullptr);  // below the top: not ended

    // The select tool under a camera tool: popping the camera tool leaves it
    // current, and the push then does nothing.
    m_Tools.ActivateTool(tool::kSelect);
    EXPECT_EQ(StackIDs(), std::vector<int>{tool::kSelect});
}

// PushTool calls Begin before any event reaches the probe; PopTool then calls End, and the select
// tool beneath becomes current again.
TEST_F(ToolsManagerTest, EventsGoToTheCurrentToolKeyReleasesToNone) {
    ProbeTool probe;
    m_Tools.PushTool(&probe);
    m_Tools.OnMouseMove(3, 4, 5);
    m_Tools.OnKeyDown(65, 0);
    m_Tools.OnKeyUp(65, 0);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Begin", "Move 3 4 5", "KeyDown 65"}));
    m_Tools.PopTool();
    EXPECT_EQ(probe.calls.back(), "End");
    EXPECT_EQ(Current(), Select());
}

TEST_F(ToolsManagerTest, PopOnAnEmptyStackIsRefused) {
    // This first pop removes the select tool, the stack's only entry, so the next pop finds the
    // stack empty; the counting assert handler is installed only for that second pop and restored
    // right after.
    m_Tools.PopTool();
    int nAsserts = 0;
    auto previous = platform::SetAssertHandler([&](const char*, const char*, int) { ++nAsserts; });
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_Tools.PopTool(), nullptr);
    testing::internal::GetCapturedStdout();
    platform::SetAssertHandler(previous);
    EXPECT_EQ(nAsserts, 1);
    EXPECT_EQ(Current(), Select());  // still names the tool ended last
}

TEST_F(ToolsManagerTest, CameraToolsShowTheirCursorFilesOrAStandardShape) {
    struct Case {
        int nID;
        const char* file;
    };
    const Case cases[] = {{tool::kAround, "Around.CUR"},
                          {tool::kOrbit, "Orbit.CUR"},
                          {tool::kMoveView, "Move.CUR"},
                          {tool::kZoom, "Zoom.CUR"}};
    // Cursor files are found relative to the current directory, so the run starts in the source
    // tree; each file is checked by name and for existence on disk.
    platform::SetCurrentDirectory(GEMSURF_SOURCE_DIR);
    for (const Case& c : cases) {
        m_Tools.ActivateTool(c.nID);
        m_Tools.OnSetCursor();
        const platform::CursorInfo* info = platform::GetCursorInfo(platform::CurrentCursor());
        ASSERT_NE(info, nullptr) << c.file;
        EXPECT_EQ(std::filesystem::path(info->file).filename().string(), c.file);
        EXPECT_TRUE(std::filesystem::exists(info->file)) << info->file;
    }
    // The select tool sets no cursor: the last one stays.
    const platform::CursorHandle last = platform::CurrentCursor();
    m_Tools.ActivateTool(tool::kSelect);
    m_Tools.OnSetCursor();
    EXPECT_EQ(platform::CurrentCursor(), last);
}

TEST_F(ToolsManagerTest, AMissingCursorFileFallsBackToAStandardShape) {
    // When the file is not found, a cursor is still set, but its info has an empty file name,
    // which is how a standard shape shows.
    platform::SetCurrentDirectory(m_Dir.Name());  // no res/ here
    m_Tools.ActivateTool(tool::kOrbit);
    m_Tools.OnSetCursor();
    const platform::CursorInfo* info = platform::GetCursorInfo(platform::CurrentCursor());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->file.empty());
}

}  // namespace
