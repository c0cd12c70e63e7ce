// The camera commands' steps and undo on a camera of their own.

#include <gtest/gtest.h>

#include <cmath>

#include "interaction/Camera.h"
#include "interaction/IAAroundCommand.h"
#include "interaction/IAMoveViewCommand.h"
#include "interaction/IAOrbitCommand.h"
#include "interaction/IAZoomCommand.h"

namespace {

// Compares each component separately against the same tolerance, so a failure names the axis that
// drifted.
void ExpectNear(const kzVec3d& v, double x, double y, double z, double tol) {
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so this checks that a value came
// back unchanged rather than recomputed.
void ExpectSame(const kzVec3d& a, const kzVec3d& b) {
    EXPECT_DOUBLE_EQ(a.x(), b.x());
    EXPECT_DOUBLE_EQ(a.y(), b.y());
    EXPECT_DOUBLE_EQ(a.z(), b.z());
}

// A command wired to camera as its tool does it when it becomes current.
template <class T>
void Prepare(T& command, CCamera& camera) {
    // SaveCamera comes after SetCamera so that the frame it records is this camera's; zoom and
    // Undo below start from that saved frame.
    command.SetCamera(&camera);
    command.SaveCamera();
}

TEST(ZoomCommand, DistanceIsClampedToFarThenNearAlongTheSameLine) {
    struct Case {
        double dDelta;
        double dDistance;
    };
    // Far and near are floats, so the near limit is 0.1f widened to double, not 0.1. With zero
    // delta the eye stays at the default (10, 4, 10), whose distance is sqrt(100 + 16 + 100) =
    // sqrt(216), about 14.70.
    const Case cases[] = {{1000, 200.0}, {-1000, static_cast<double>(0.1f)}, {0, std::sqrt(216.0)}};
    for (const Case& c : cases) {
        CCamera camera;
        CIAZoomCommand zoom;
        Prepare(zoom, camera);
        zoom.SetDelta(c.dDelta);
        zoom.Execute();
        const kzVec3d eye = camera.GetEye();
        EXPECT_NEAR(eye.Length(), c.dDistance, 1e-12) << c.dDelta;
        // Still on the line through (10, 4, 10).
        EXPECT_NEAR(eye.x() / eye.Length(), 10 / std::sqrt(216.0), 1e-12);
        EXPECT_NEAR(eye.y() / eye.Length(), 4 / std::sqrt(216.0), 1e-12);
        ExpectSame(camera.GetCenter(), kzVec3d(0, 0, 0));
    }
}

TEST(ZoomCommand, PutsTheCentreBackToTheSavedOne) {
    CCamera camera;
    camera.SetLookAt(kzVec3d(0, 0, 5), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    CIAZoomCommand zoom;
    Prepare(zoom, camera);
    // The camera is moved after saving, so the result shows that zoom measures from the saved
    // centre and not from the current one.
    camera.SetLookAt(kzVec3d(1, 0, 5), kzVec3d(1, 0, 0), kzVec3d(0, 1, 0));
    zoom.SetDelta(1);
    zoom.Execute();
    // Distance 5 + 1 from the saved centre, along the current direction (0, 0, 1).
    ExpectNear(camera.GetCenter(), 0, 0, 0, 1e-12);
    ExpectNear(camera.GetEye(), 0, 0, 6, 1e-12);
}

TEST(MoveViewCommand, PansEyeAndCentreAlongTheRightDirection) {
    CCamera camera;
    camera.SetLookAt(kzVec3d(0, 0, 5), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    CIAMoveViewCommand pan;
    Prepare(pan, camera);
    // A horizontal step of 1 moves eye and centre together by exactly 1 along x, even though
    // GetRight is (5, 0, 0) for this frame.
    pan.SetDeltaX(1);
    pan.SetDeltaY(0);
    pan.Execute();
    ExpectNear(camera.GetEye(), 1, 0, 5, 1e-12);
    ExpectNear(camera.GetCenter(), 1, 0, 0, 1e-12);
    pan.SetDeltaX(0);
    pan.SetDeltaY(2);
    // The vertical step keeps the earlier x offset and adds 2 along up.
    pan.Execute();
    ExpectNear(camera.GetEye(), 1, 2, 5, 1e-12);
}

TEST(OrbitCommand, HorizontalStepsMoveTheEyeAndRollTheUpVector) {
    CCamera camera;
    camera.SetLookAt(kzVec3d(0, 0, 10), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    CIAOrbitCommand orbit;
    Prepare(orbit, camera);
    orbit.SetDeltaX(1);
    orbit.SetDeltaY(0);
    orbit.Execute();
    // One horizontal step keeps the eye 10 from the centre and tilts up toward the side the eye
    // moved to.
    ExpectNear(camera.GetEye(), -0.995, 0, 9.950, 1e-3);
    ExpectNear(camera.GetUp(), -0.0985, 0.9951, -0.0099, 1e-4);
    EXPECT_NEAR(camera.GetEye().Length(), 10, 1e-12);
    // The same deltas run a second time: the eye now leaves the y = 0 plane because the step
    // follows the up vector rolled by the first one.
    orbit.Execute();
    ExpectNear(camera.GetEye(), -1.975, -0.0985, 9.802, 1e-3);
    ExpectSame(camera.GetCenter(), kzVec3d(0, 0, 0));
}

TEST(AroundCommand, ZeroStepsKeepALevelViewAndTiltAnInclinedOne) {
    CCamera camera;
    camera.SetLookAt(kzVec3d(0, 0, 5), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    CIAAroundCommand around;
    Prepare(around, camera);
    // Zero deltas on a level view leave both eye and centre where they were.
    around.Execute();
    ExpectNear(camera.GetCenter(), 0, 0, 0, 1e-12);
    ExpectNear(camera.GetEye(), 0, 0, 5, 1e-12);

    CCamera tilted;  // eye (10, 4, 10): the azimuth is measured in space
    CIAAroundCommand around2;
    Prepare(around2, tilted);
    around2.Execute();
    // Only the centre moves. The eye is unchanged, so look-around turns the view about the eye.
    ExpectNear(tilted.GetCenter(), -0.364, 0, 0.377, 0.01);
    ExpectNear(tilted.GetEye(), 10, 4, 10, 1e-12);
}

TEST(AroundCommand, ElevationNeverPassesEightyNineDegrees) {
    // Steps of ±1000 drive the elevation past its limit in either direction.
    for (double dDelta : {1000.0, -1000.0}) {
        CCamera camera;
        camera.SetLookAt(kzVec3d(0, 0, 5), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
        CIAAroundCommand around;
        Prepare(around, camera);
        around.SetDeltaY(dDelta);
        around.Execute();
        const kzVec3d dir = camera.GetCenter() - camera.GetEye();
        // Elevation is the angle of the view direction above the horizontal plane, converted from
        // radians to degrees via DEG2RAD.
        const double dElevation = std::asin(dir.y() / dir.Length()) / DEG2RAD;
        EXPECT_NEAR(std::fabs(dElevation), 89, 1e-9) << dDelta;
        // Clamping the angle keeps the eye-to-centre distance of 5.
        EXPECT_NEAR(dir.Length(), 5, 1e-12);
    }
}

TEST(CameraCommandUndo, PanZoomAndOrbitRestoreTheSavedFrameLookAroundDoesNot) {
    CCamera camera;
    camera.SetLookAt(kzVec3d(3, 2, 7), kzVec3d(0, 1, 0), kzVec3d(0, 1, 0));
    const kzVec3d eye = camera.GetEye(), center = camera.GetCenter(), up = camera.GetUp();

    CIAMoveViewCommand pan;
    CIAZoomCommand zoom;
    CIAOrbitCommand orbit;
    // All three are driven through the shared base pointer. Each starts from the frame restored by
    // the previous one, because they share one camera.
    CIAViewCommand* commands[] = {&pan, &zoom, &orbit};
    pan.SetDeltaX(2);
    zoom.SetDelta(3);
    orbit.SetDeltaX(4);
    orbit.SetDeltaY(-2);
    for (CIAViewCommand* command : commands) {
        command->SetCamera(&camera);
        command->SaveCamera();
        // Two executions before one Undo: Undo must return to the saved frame, not just step back
        // once.
        command->Execute();
        command->Execute();
        command->Undo();
        ExpectSame(camera.GetEye(), eye);
        ExpectSame(camera.GetCenter(), center);
        // Up gets a tolerance instead of an exact match.
        ExpectNear(camera.GetUp(), up.x(), up.y(), up.z(), 1e-15);
    }

    CIAAroundCommand around;
    Prepare(around, camera);
    around.SetDeltaX(30);
    around.Execute();
    const kzVec3d moved = camera.GetCenter();
    // Undo of look-around leaves the centre where Execute moved it.
    around.Undo();
    ExpectSame(camera.GetCenter(), moved);
}

}  // namespace
