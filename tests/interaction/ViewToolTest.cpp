// The camera tools' drags, the camera-position pane, and the splat-drawing
// tool's rubber band.

#include <gtest/gtest.h>

#include <cmath>

#include "SessionFixture.h"
#include "interaction/IADrawSplatTool.h"
#include "interaction/IAOrbitCommand.h"
#include "interaction/IAViewTool.h"
#include "model/Splat.h"
#include "platform/StatusPane.h"

namespace {

class ViewToolTest : public interaction_test::SessionTest {
protected:
    // ActivateTool puts the camera tool on top, so Current() is the tool just asked for; the cast
    // assumes each ID passed here names a view tool.
    CIAViewTool* Activate(int nID) {
        m_Tools.ActivateTool(nID);
        return static_cast<CIAViewTool*>(Current());
    }
    // Counts writes to the camera pane, not changes of text, so a step that leaves the camera
    // where it was still adds one.
    int StatusWrites() { return platform::StatusPaneWriteCount(platform::kPaneCameraPosition); }
};

// Each coordinate gets two decimals, and the three are joined by bare commas; -0.005 rounds to
// -0.01 and 1.234 to 1.23. The fixture's camera starts at eye (10, 4, 10).
TEST_F(ViewToolTest, CameraPaneTextHasTwoDecimalsAndNoBlanksInTheParentheses) {
    EXPECT_EQ(CameraStatusText(10, 4, 10), "相机位置: (10.00,4.00,10.00)");
    EXPECT_EQ(CameraStatusText(-0.005, 1.234, -7), "相机位置: (-0.01,1.23,-7.00)");
    Activate(tool::kOrbit)->UpdateCameraStatus();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneCameraPosition),
              "相机位置: (10.00,4.00,10.00)");
}

TEST_F(ViewToolTest, OrbitDragOfTenPixelsIsOneStepOfFive) {
    Activate(tool::kOrbit);
    // One 10-pixel horizontal step must match a single orbit command with deltas 5 and 0, run on a
    // fresh camera of the view's size; this relies on a default camera starting where the
    // fixture's does.
    Drag(100, 100, 110, 100, 1);
    CCamera expected;
    expected.SetWidth(kWidth);
    expected.SetHeight(kHeight);
    CIAOrbitCommand orbit;
    orbit.SetCamera(&expected);
    orbit.SetDeltaX(5);
    orbit.SetDeltaY(0);
    orbit.Execute();
    EXPECT_TRUE(Camera().GetEye() == expected.GetEye());
    EXPECT_TRUE(Camera().GetUp() == expected.GetUp());
    const kzVec3d eye = Camera().GetEye();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneCameraPosition),
              CameraStatusText(eye.x(), eye.y(), eye.z()));
}

TEST_F(ViewToolTest, PanDragOfEightyPixelsMovesTheViewOneUnitToTheLeft) {
    kzVec3d right = Camera().GetRight();
    right.Normalize();
    const kzVec3d eye = Camera().GetEye(), center = Camera().GetCenter();
    Activate(tool::kMoveView);
    // 80 pixels in 8 steps move eye and center by the same vector, minus one unit along the
    // normalised right, so the view direction is unchanged.
    Drag(300, 300, 380, 300, 8);
    const kzVec3d eyeShift = Camera().GetEye() - eye;
    const kzVec3d centerShift = Camera().GetCenter() - center;
    EXPECT_NEAR((eyeShift + right).Length(), 0, 1e-12);
    EXPECT_NEAR((centerShift + right).Length(), 0, 1e-12);
}

TEST_F(ViewToolTest, ZoomFollowsVerticalMotionOnly) {
    // From eye (10, 4, 10) to the center at the origin: 100 + 16 + 100 = 216.
    const double distance = std::sqrt(216.0);
    Activate(tool::kZoom);
    Drag(300, 300, 500, 300, 4);  // steps with a delta of 0
    EXPECT_EQ(StatusWrites(), 4);
    EXPECT_NEAR((Camera().GetEye() - Camera().GetCenter()).Length(), distance, 1e-12);
    // Upward motion adds distance: 60 pixels over two steps add 2 units, giving about 14.70 + 2 =
    // 16.70.
    Drag(300, 300, 300, 240, 2);  // up 60 pixels: 2 units farther
    EXPECT_NEAR((Camera().GetEye() - Camera().GetCenter()).Length(), distance + 2, 1e-9);
}

TEST_F(ViewToolTest, AClickWithoutMotionRightButtonAndKeysDoNothing) {
    for (int nID : {tool::kAround, tool::kOrbit, tool::kMoveView, tool::kZoom}) {
        CIAViewTool* pTool = Activate(nID);
        const kzVec3d eye = Camera().GetEye(), center = Camera().GetCenter();
        LeftClick(200, 200);
        RightClick(200, 200);
        Move(250, 260);  // button up: no step
        m_Tools.OnKeyDown(0x25, 0);
        EXPECT_TRUE(Camera().GetEye() == eye) << std::hex << nID;
        EXPECT_TRUE(Camera().GetCenter() == center) << std::hex << nID;
        EXPECT_EQ(pTool->GetState(), 1);
    }
    // None of those events, over all four tools, wrote to the camera pane.
    EXPECT_EQ(StatusWrites(), 0);
}

TEST_F(ViewToolTest, AroundDragTurnsTheViewAboutTheFixedEye) {
    const kzVec3d eye = Camera().GetEye();
    Activate(tool::kAround);
    Drag(100, 100, 150, 80, 5);
    // The eye stays put, and the center moves on a sphere around it with the starting radius
    // sqrt(216).
    EXPECT_TRUE(Camera().GetEye() == eye);
    EXPECT_FALSE(Camera().GetCenter() == kzVec3d(0, 0, 0));
    EXPECT_NEAR((Camera().GetCenter() - eye).Length(), std::sqrt(216.0), 1e-9);
}

TEST_F(ViewToolTest, DrawSplatToolAddsOneSplatPerDragAndStaysCurrent) {
    CIATool* pTool = m_Tools.FindTool(tool::kDrawSplat);
    m_Tools.PushTool(pTool);
    Move(10, 10);  // ready: motion does nothing
    Drag(100, 100, 300, 200, 3);
    // A drag of zero steps is a click: it still adds a splat, whose first two corners coincide.
    Drag(50, 60, 50, 60, 0);
    CDSList<CSplat>& splats = m_pWorkspace->m_SceneManager.GetSplatList();
    ASSERT_EQ(splats.Size(), 2);
    EXPECT_EQ(Current(), pTool);
    const CSplat click = splats.GetAt(1);
    EXPECT_TRUE(click.m_Corners[0] == click.m_Corners[1]);
}

}  // namespace
