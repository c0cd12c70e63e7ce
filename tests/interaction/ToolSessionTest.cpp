// A scripted mouse session on an imported cube: hover, click, move along the
// normal, confirm or cancel; and the model-replaced path while tools still
// hold commands on the old model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PickReference.h"
#include "SessionFixture.h"
#include "interaction/IAScreenPoint.h"
#include "interaction/IAMoveTool.h"
#include "interaction/IASelectCommand.h"
#include "interaction/IASelectTool.h"
#include "platform/PopupMenu.h"

namespace {

using interaction_test::CubeObj;
using interaction_test::PixelOf;

class ToolSessionTest : public interaction_test::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Import("cube.obj", CubeObj());
        ASSERT_NE(Model(), nullptr);
        m_View.SetSelectionMode(kSelectFace);
    }

    CBrepFace* FaceFacing(const kzVec3d& n) {
        for (int i = 0; i < Model()->GetFaceList().Size(); ++i) {
            CBrepFace* f = Model()->GetFaceList().GetAt(i);
            if (f->GetNormal() == n) return f;
        }
        return nullptr;
    }
    std::vector<kzVec3d> Positions() {
        std::vector<kzVec3d> positions;
        for (int i = 0; i < Model()->GetVertexList().Size(); ++i)
            positions.push_back(Model()->GetVertexList().GetAt(i)->GetPosition());
        return positions;
    }
    // Hovers over p and clicks: toggles what is under it.
    void ClickOn(const kzVec3d& p) {
        const auto pixel = PixelOf(Camera(), p);
        Move(pixel);
        LeftClick(pixel.first, pixel.second);
    }
    // The context-menu move: the view finds the move tool, gives it the
    // direction and pushes it over the select tool.
    CIAMoveTool* StartMove(int nToolID, kzVec3d direction) {
        auto* pTool = static_cast<CIAMoveTool*>(m_Tools.FindTool(nToolID));
        pTool->SetDirection(direction);
        m_Tools.PushTool(pTool);
        return pTool;
    }
    // Horizontal mouse motion of dx pixels from x0 in steps, after the
    // arming move at x0.
    void DragRight(int x0, int y, int dx, int steps) {
        Move(x0, y);
        for (int i = 1; i <= steps; ++i) Move(x0 + dx * i / steps, y);
    }
    CDSList<uint32_t> Hover() { return *m_View.GetHoverList(); }
};

TEST_F(ToolSessionTest, HoverPicksTheFaceUnderTheCursorAndLeavingEmptiesIt) {
    CBrepFace* front = FaceFacing(kzVec3d(0, 0, 1));
    ASSERT_NE(front, nullptr);
    Move(PixelOf(Camera(), kzVec3d(0, 0, 1)));
    ASSERT_EQ(Hover().Size(), 1);
    EXPECT_EQ(Hover().GetAt(0), front->GetID());
    Move(5, 5);
    EXPECT_EQ(Hover().Size(), 0);
}

TEST_F(ToolSessionTest, ClicksToggleThePickedElementAndPrintItsId) {
    CBrepFace* front = FaceFacing(kzVec3d(0, 0, 1));
    testing::internal::CaptureStdout();
    ClickOn(kzVec3d(0, 0, 1));
    EXPECT_TRUE(front->IsSelected());
    LeftClick(1, 1);  // acts on the last pick: the cursor has not moved since
    EXPECT_FALSE(front->IsSelected());
    Move(5, 5);
    LeftClick(5, 5);  // background: nothing
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "ELEMENT ID:" + std::to_string(front->GetID()) + "\n";
    ASSERT_NE(out.find(line), std::string::npos) << out;
    EXPECT_NE(out.find(line, out.find(line) + 1), std::string::npos) << out;
    size_t count = 0;
    for (size_t at = out.find("ELEMENT ID:"); at != std::string::npos;
         at = out.find("ELEMENT ID:", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << out;
    EXPECT_EQ(Elements().GetSelectionList().Size(), 0);
}

TEST_F(ToolSessionTest, MoveAlongTheNormalByAHundredPixelsAndConfirm) {
    CBrepFace* front = FaceFacing(kzVec3d(0, 0, 1));
    ClickOn(kzVec3d(0, 0, 1));
    ASSERT_TRUE(front->IsSelected());
    const int nHistory = m_Commands.GetCount();

    CIAMoveTool* pMove = StartMove(tool::kMoveFace, kzVec3d(1, 1, 1));
    EXPECT_EQ(Current(), pMove);
    DragRight(300, 250, 100, 7);
    Move(400, 400);  // vertical motion alone moves nothing
    const double expected = 1 + 100 * std::sqrt(216.0) / 1200;  // about 1 + 1.2247
    CBrepHalfEdge* h = front->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    for (int i = 0; i < 4; ++i, h = h->GetNext())
        EXPECT_NEAR(h->GetVertex()->GetPosition().z(), expected, 1e-12);

    testing::internal::CaptureStdout();
    LeftClick(400, 400);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("After OnLButtonDown....."), std::string::npos);
    EXPECT_EQ(m_Commands.GetCount(), nHistory + 1);
    EXPECT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
    EXPECT_EQ(pMove->GetState(), 0);
    EXPECT_TRUE(front->IsSelected());  // the moved face stays selected
}

TEST_F(ToolSessionTest, CancelRestoresSharedCornersExactlyAndKeepsTheHistory) {
    ClickOn(kzVec3d(0, 0, 1));
    ClickOn(kzVec3d(1, 0, 0));
    ASSERT_EQ(Elements().GetSelectionList().Size(), 2);
    const std::vector<kzVec3d> before = Positions();
    const int nHistory = m_Commands.GetCount();

    StartMove(tool::kMoveFace, kzVec3d(1, 1, 1));
    DragRight(200, 200, 37, 5);
    DragRight(237, 200, -91, 3);
    EXPECT_NE(Positions()[7].x(), before[7].x());
    RightClick(10, 10);
    const std::vector<kzVec3d> after = Positions();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x(), before[i].x()) << i;
        EXPECT_EQ(after[i].y(), before[i].y()) << i;
        EXPECT_EQ(after[i].z(), before[i].z()) << i;
    }
    EXPECT_EQ(m_Commands.GetCount(), nHistory);
    EXPECT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
}

TEST_F(ToolSessionTest, ClicksBeforeAnyDragStep) {
    ClickOn(kzVec3d(0, 0, 1));
    const std::vector<kzVec3d> before = Positions();
    const int nHistory = m_Commands.GetCount();

    // A right click before any motion does nothing: the move stays armed.
    CIAMoveTool* pMove = StartMove(tool::kMoveFace, kzVec3d(0, 0, 1));
    RightClick(100, 100);
    EXPECT_EQ(Current(), pMove);
    EXPECT_EQ(pMove->GetState(), 1);

    // A left click before any motion drops the move and pops the tool.
    LeftClick(100, 100);
    EXPECT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
    EXPECT_EQ(pMove->GetCommand(), nullptr);
    EXPECT_EQ(m_Commands.GetCount(), nHistory);
    EXPECT_EQ(Positions().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(Positions()[i] == before[i]);
}

TEST_F(ToolSessionTest, ConfirmingAnEmptyMoveStillKeepsIt) {
    const int nHistory = m_Commands.GetCount();
    StartMove(tool::kMoveVertex, kzVec3d(1, 0, 0));
    DragRight(100, 100, 50, 2);
    LeftClick(150, 100);
    EXPECT_EQ(m_Commands.GetCount(), nHistory + 1);
}

TEST_F(ToolSessionTest, RightClickOpensTheMenuOfTheSelectionMode) {
    struct Case {
        uint32_t mode;
        int subMenu;  // -1: no menu
    };
    const Case cases[] = {
        {kSelectVertex, 0}, {kSelectEdge, -1}, {kSelectFace, 2}, {kSelectSolid, 3}};
    for (const Case& c : cases) {
        platform::HeadlessMenus().Reset();
        m_View.SetSelectionMode(c.mode);
        RightClick(120, 130);
        const auto& shown = platform::HeadlessMenus().History();
        if (c.subMenu < 0) {
            EXPECT_TRUE(shown.empty()) << std::hex << c.mode;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << std::hex << c.mode;
        EXPECT_EQ(shown[0].menuId, 139);
        EXPECT_EQ(shown[0].subMenu, c.subMenu);
        EXPECT_EQ(shown[0].at.x, 120);
        EXPECT_EQ(shown[0].at.y, 130);
    }
}

TEST_F(ToolSessionTest, ModeChangeMidMoveLeavesTheMoveUndoable) {
    ClickOn(kzVec3d(0, 0, 1));
    const std::vector<kzVec3d> before = Positions();
    StartMove(tool::kMoveFace, kzVec3d(0, 1, 0));
    DragRight(100, 100, 40, 2);
    m_View.SetSelectionMode(kSelectVertex);  // empties the selection
    DragRight(140, 100, 40, 2);
    RightClick(180, 100);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(Positions()[i] == before[i]) << i;
}

// Importing while a move is in progress: the move is dropped (nothing is
// restored through the old model's IDs), the select tool is current again
// with no pick, no hover and no selection, and the new model is numbered
// from 0.
TEST_F(ToolSessionTest, AnImportDuringAMoveDropsItAndForgetsThePick) {
    ClickOn(kzVec3d(0, 0, 1));
    CIAMoveTool* pMove = StartMove(tool::kMoveFace, kzVec3d(1, 0, 0));
    DragRight(100, 100, 60, 3);
    const int nHistory = m_Commands.GetCount();

    Import("second.obj", CubeObj());
    EXPECT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
    EXPECT_EQ(pMove->GetCommand(), nullptr);
    EXPECT_EQ(m_Commands.GetCount(), nHistory);
    EXPECT_EQ(Hover().Size(), 0);
    EXPECT_EQ(Elements().GetSelectionList().Size(), 0);
    auto* pSelect = static_cast<CIASelectTool*>(m_Tools.FindTool(tool::kSelect));
    EXPECT_FALSE(pSelect->GetCommand()->IsHit());
    EXPECT_EQ(Model()->GetID(), 0xE0000000u);
    EXPECT_EQ(Model()->GetVertexList().GetAt(0)->GetID(), 0u);
    EXPECT_EQ(Model()->GetFaceList().GetAt(0)->GetID(), 0xC0000000u);

    // A click before any mouse move toggles nothing; the new scene is picked.
    LeftClick(1, 1);
    EXPECT_EQ(Elements().GetSelectionList().Size(), 0);
    Move(PixelOf(Camera(), kzVec3d(0, 0, 1)));
    ASSERT_EQ(Hover().Size(), 1);
    EXPECT_EQ(Hover().GetAt(0), FaceFacing(kzVec3d(0, 0, 1))->GetID());
}

// File New: a new workspace is bound while the select tool holds a command
// on the old scene; it must pick in the new one.
TEST_F(ToolSessionTest, ANewWorkspaceIsPickedInAndTheOldOneIsNotTouched) {
    Move(PixelOf(Camera(), kzVec3d(0, 0, 1)));
    ASSERT_EQ(Hover().Size(), 1);
    Bind(std::make_unique<CWorkspace>());
    EXPECT_EQ(Hover().Size(), 0);
    LeftClick(1, 1);
    Move(PixelOf(Camera(), kzVec3d(0, 0, 1)));
    EXPECT_EQ(Hover().Size(), 0);
    Import("again.obj", CubeObj());
    Move(PixelOf(Camera(), kzVec3d(0, 0, 1)));
    EXPECT_EQ(Hover().Size(), 1);
}

// The select tool indexes the model's faces once per model change. After a
// move of a face and after an import of the cube with its faces listed the
// other way round, the hover must pick in the model as it is now, as the
// full walk over its faces does.
TEST_F(ToolSessionTest, HoverPicksInTheModelAsItIsAfterAMoveAndAnImport) {
    auto expectHoverAsFullWalk = [&](const char* step) {
        int hits = 0;
        // The pixels around the model, which fills a small part of the view.
        int x0 = 800, x1 = 0, y0 = 600, y1 = 0;
        for (int i = 0; i < Model()->GetVertexList().Size(); ++i) {
            const auto p = PixelOf(Camera(), Model()->GetVertexList().GetAt(i)->GetPosition());
            x0 = std::min(x0, p.first - 10);
            x1 = std::max(x1, p.first + 10);
            y0 = std::min(y0, p.second - 10);
            y1 = std::max(y1, p.second + 10);
        }
        for (int y = y0; y <= y1; y += (y1 - y0) / 12 + 1) {
            for (int x = x0; x <= x1; x += (x1 - x0) / 12 + 1) {
                Move(x, y);
                CBrepFace* f = interaction_test::FaceByFullWalk(Camera(), Model(), ScreenToNearPlane(Camera(), x, y));
                ASSERT_EQ(Hover().Size(), f ? 1 : 0) << step << " at " << x << ", " << y;
                if (f) {
                    EXPECT_EQ(Hover().GetAt(0), f->GetID()) << step << " at " << x << ", " << y;
                    ++hits;
                }
            }
        }
        EXPECT_GT(hits, 50) << step;
    };
    expectHoverAsFullWalk("imported");

    ClickOn(kzVec3d(0, 0, 1));
    StartMove(tool::kMoveFace, kzVec3d(1, 0.5, 0));
    DragRight(300, 250, 150, 3);
    LeftClick(450, 250);
    ASSERT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
    expectHoverAsFullWalk("moved");

    std::string reversed = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n"
                           "f 2 4 8 6\nf 1 5 7 3\nf 3 7 8 4\nf 1 2 6 5\nf 5 6 8 7\nf 1 3 4 2\n";
    Import("reversed.obj", reversed);
    expectHoverAsFullWalk("imported again");
}

}  // namespace
