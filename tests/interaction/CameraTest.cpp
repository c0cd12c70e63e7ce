// The camera's defaults and its re-orthogonalising look-at, including the
// degenerate frames that would otherwise leave a NaN up vector behind.

#include "interaction/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 1e-12 absorbs rounding from the normalisation in SetLookAt.
void ExpectVec(const kzVec3d& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x(), x, 1e-12);
    EXPECT_NEAR(actual.y(), y, 1e-12);
    EXPECT_NEAR(actual.z(), z, 1e-12);
}

TEST(Camera, NewCameraHasTheDefaultFrustumAndFrame)
{
    CCamera camera;
    ExpectVec(camera.GetEye(), 10, 4, 10);
    ExpectVec(camera.GetCenter(), 0, 0, 0);
    ExpectVec(camera.GetUp(), 0, 1, 0);
    // The frustum values are compared exactly against float literals, so near is 0.1f and not the
    // double 0.1.
    EXPECT_EQ(camera.GetNear(), 0.1f);
    EXPECT_EQ(camera.GetFar(), 200.0f);
    EXPECT_EQ(camera.GetFov(), 45.0f);
    EXPECT_EQ(camera.GetAspect(), 1.0f);
}

TEST(Camera, LookAtKeepsOnlyThePartOfUpOrthogonalToTheView)
{
    struct Case {
        kzVec3d eye, up, expectedUp;
    };
    // Each expected up is the given up minus its part along the view, scaled to unit length. For
    // example, eye (0, 0, 5) looks along -z, so (0, 1, 1) loses its z and becomes (0, 1, 0).
    const Case cases[] = {
        {{0, 0, 5}, {0, 1, 1}, {0, 1, 0}},   // tilted up loses its z part
        {{0, 0, 5}, {0, 2, 0}, {0, 1, 0}},   // length of up does not count
        {{3, 0, 0}, {1, 1, 0}, {0, 1, 0}},   // component along the view dropped
        {{0, 0, 5}, {0, -3, 0}, {0, -1, 0}}, // stays on the side of the given up
    };
    for (const Case& c : cases) {
        CCamera camera;
        camera.SetLookAt(c.eye, kzVec3d(0, 0, 0), c.up);
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x() << "," << c.eye.y() << ","
                                        << c.eye.z());
        ExpectVec(camera.GetEye(), c.eye.x(), c.eye.y(), c.eye.z());
        ExpectVec(camera.GetUp(), c.expectedUp.x(), c.expectedUp.y(), c.expectedUp.z());
    }
}

TEST(Camera, DirectionAndRightAreNotNormalised)
{
    CCamera camera;
    camera.SetLookAt(kzVec3d(0, 0, 5), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    // Direction is centre minus eye, (0, 0, -5). Right is its cross product with the unit up (0,
    // 1, 0), giving (5, 0, 0), so both carry the eye distance.
    ExpectVec(camera.GetRight(), 5, 0, 0);
    ExpectVec(camera.GetDirection(), 0, 0, -5);
}

TEST(Camera, DegenerateLookAtKeepsThePreviousFrame)
{
    struct Case {
        const char* what;
        kzVec3d eye, center, up;
    };
    // In every row either the view is zero or up has no part orthogonal to it, so no frame can be
    // built.
    const Case cases[] = {
        {"up along the view", {0, 0, 5}, {0, 0, 0}, {0, 0, 1}},
        {"up against the view", {0, 0, 5}, {0, 0, 0}, {0, 0, -7}},
        {"zero up", {0, 0, 5}, {0, 0, 0}, {0, 0, 0}},
        {"eye on the centre", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCamera camera;
        // A valid frame is set first so that the rejected call has one to keep.
        camera.SetLookAt(kzVec3d(4, 0, 0), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
        camera.SetLookAt(c.eye, c.center, c.up);
        ExpectVec(camera.GetEye(), 4, 0, 0);
        ExpectVec(camera.GetCenter(), 0, 0, 0);
        const kzVec3d up = camera.GetUp();
        // ASSERT stops the row before NaN components reach the comparisons below.
        ASSERT_FALSE(std::isnan(up.x()) || std::isnan(up.y()) || std::isnan(up.z()));
        ExpectVec(up, 0, 1, 0);
    }
}

TEST(Camera, ViewportSettersChangeNothingElse)
{
    CCamera camera;
    // Aspect, width and height are set to values unlike the defaults, so any setter that touched
    // the frame or the field of view would show.
    camera.SetAspect(1.5f);
    camera.SetWidth(300);
    camera.SetHeight(200);
    EXPECT_EQ(camera.GetAspect(), 1.5f);
    EXPECT_EQ(camera.GetWidth(), 300);
    EXPECT_EQ(camera.GetHeight(), 200);
    ExpectVec(camera.GetEye(), 10, 4, 10);
    ExpectVec(camera.GetUp(), 0, 1, 0);
    EXPECT_EQ(camera.GetFov(), 45.0f);
}

}  // namespace
