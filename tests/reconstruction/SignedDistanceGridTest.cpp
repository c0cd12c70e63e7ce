// The signed distance grid: its initial block, cell lookup, and the visual
// hull of a sphere seen from several orthographic cameras.

#include <cmath>

#include <gtest/gtest.h>

#include "math/kzMatrix44d.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "reconstruction/SliceDistanceField.h"
#include "SilhouetteFixtures.h"
#include "support/ConsoleCapture.h"

namespace {

const double kRadius = 0.6;

// Cameras about the Y axis at 0, 60 and 120 degrees and one from above.
std::vector<kzMatrix44d> SphereCameras() {
    const double pi = std::acos(-1.0);
    return {kzMatrix44d::RotationY(0.0), kzMatrix44d::RotationY(pi / 3),
            kzMatrix44d::RotationY(2 * pi / 3), kzMatrix44d::RotationX(pi / 2)};
}

// The disk every camera sees, merged from each view.
CSignedDistanceGrid SphereHull() {
    CSignedDistanceGrid grid;
    const silhouettes::Image disk = silhouettes::Disk(240, kRadius);
    CSliceDistanceField field;
    testsupport::Captured([&] {
        field.Build2DDistanceField(disk.nWidth, disk.nHeight, disk.Data());
        for (const kzMatrix44d& camera : SphereCameras()) grid.Build3DDistanceField(camera, field);
    });
    return grid;
}

int Nearest(double coordinate, double origin) {
    return static_cast<int>(std::lround((coordinate - origin) / 0.04));
}

}  // namespace

TEST(SignedDistanceGrid, NewGridIsOutsideOnTheBlockFacesAndInsideElsewhere) {
    const CSignedDistanceGrid grid;
    EXPECT_EQ(grid.At(0, 30, 100), 1000.0f);
    EXPECT_EQ(grid.At(60, 30, 100), 1000.0f);
    EXPECT_EQ(grid.At(30, 0, 100), 1000.0f);
    EXPECT_EQ(grid.At(30, 60, 100), 1000.0f);
    EXPECT_EQ(grid.At(30, 30, 0), 1000.0f);
    EXPECT_EQ(grid.At(30, 30, 200), 1000.0f);
    EXPECT_EQ(grid.At(1, 1, 1), -1000.0f);
    EXPECT_EQ(grid.At(59, 59, 199), -1000.0f);
    EXPECT_EQ(CSignedDistanceGrid::GridX(0), -1.2f);
    EXPECT_EQ(CSignedDistanceGrid::GridZ(200), static_cast<float>(-4.0 + 0.04 * 200));
}

TEST(SignedDistanceGrid, CellOfAPointAndValuesOutsideTheBlock) {
    int i = 0, j = 0, k = 0;
    ASSERT_TRUE(CSignedDistanceGrid::WorldToGridIndex(kzVec3d(0.01, 0.01, 0.01), i, j, k));
    EXPECT_EQ(i, 30);
    EXPECT_EQ(j, 30);
    EXPECT_EQ(k, 100);
    // Truncation toward zero: just below the block's lower face is still cell 0.
    ASSERT_TRUE(CSignedDistanceGrid::WorldToGridIndex(kzVec3d(-1.21, 0, 0), i, j, k));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(CSignedDistanceGrid::WorldToGridIndex(kzVec3d(1e300, 0, 0), i, j, k));
    EXPECT_FALSE(CSignedDistanceGrid::WorldToGridIndex(kzVec3d(0, std::nan(""), 0), i, j, k));

    const CSignedDistanceGrid grid;
    EXPECT_EQ(grid.ValueAt(kzVec3d(0.01, 0.01, 0.01)), -1000.0f);
    EXPECT_EQ(grid.ValueAt(kzVec3d(5.0, 0, 0)), 1000.0f);
    EXPECT_EQ(grid.ValueAt(kzVec3d(1e300, 0, 0)), 1000.0f);
}

TEST(SignedDistanceGrid, SphereHullFromSeveralCameras) {
    const CSignedDistanceGrid grid = SphereHull();
    for (int i = 0; i < CSignedDistanceGrid::kSizeI; ++i) {
        for (int j = 0; j < CSignedDistanceGrid::kSizeJ; ++j) {
            for (int k = 0; k < CSignedDistanceGrid::kSizeK; ++k) {
                const double x = CSignedDistanceGrid::GridX(i), y = CSignedDistanceGrid::GridY(j),
                             z = CSignedDistanceGrid::GridZ(k);
                const double r = std::sqrt(x * x + y * y + z * z);
                const float value = grid.At(i, j, k);
                // Well inside in every view: more than 20 layers from each contour.
                if (r < kRadius - 0.25) {
                    EXPECT_EQ(value, -1000.0f) << x << " " << y << " " << z;
                }
                // Inside or outside the sphere: the sign follows, every view
                // seeing the sphere itself.
                if (r < kRadius - 0.03) {
                    EXPECT_LT(value, 0.0f) << x << " " << y << " " << z;
                }
                if (std::fabs(y) > kRadius + 0.03) {
                    EXPECT_GT(value, 0.0f) << x << " " << y << " " << z;
                }
            }
        }
    }
    // Points on an axis the first camera looks across: the value is the
    // largest signed distance over the views, here the first view's.
    const int i = Nearest(0.0, -1.2), j = Nearest(0.0, -1.2);
    EXPECT_NEAR(grid.At(Nearest(0.4, -1.2), j, Nearest(0.0, -4.0)), -0.2, 0.02);
    EXPECT_NEAR(grid.At(Nearest(0.76, -1.2), j, Nearest(0.0, -4.0)), 0.16, 0.02);
    EXPECT_EQ(grid.At(i, Nearest(1.0, -1.2), Nearest(0.0, -4.0)), 1000.0f);  // 0.4 out of every disk
    EXPECT_EQ(grid.At(i, j, Nearest(3.0, -4.0)), 1000.0f);
}

// A camera that maps the grid to w = 0 sees nothing: the grid points count
// as outside its image instead of ending the run.
TEST(SignedDistanceGrid, CameraWithZeroWCountsAsOutside) {
    kzMatrix44d camera;
    camera(3, 3) = 0.0;  // w = 0 for every point
    silhouettes::Image image(24, 24);
    image.FillRect(0, 0, 23, 23);
    CSliceDistanceField field;
    CSignedDistanceGrid grid;
    const std::string out = testsupport::Captured([&] {
        field.Build2DDistanceField(24, 24, image.Data());
        grid.Build3DDistanceField(camera, field);
    });
    EXPECT_EQ(testsupport::CountOf(out, "Calculate 3D distance field ok..\n"), 1);
    EXPECT_EQ(grid.At(30, 30, 100), 1000.0f);
}

TEST(SignedDistanceGrid, PointsProjectingOntoTheLastColumnAreOutside) {
    silhouettes::Image image(24, 24);
    image.FillRect(0, 0, 23, 23);  // all foreground: -1000 where usable
    CSliceDistanceField field;
    testsupport::Captured([&] { field.Build2DDistanceField(24, 24, image.Data()); });
    const kzMatrix44d identity;
    EXPECT_EQ(CSignedDistanceGrid::ImageSignedDistance(identity, field, 0.0f, 0.0f, 0.0f), -1000.0f);
    // u = 1.15 lands in column 23, the last one.
    EXPECT_EQ(CSignedDistanceGrid::ImageSignedDistance(identity, field, 1.15f, 0.0f, 0.0f), 1000.0f);
}
