// Gap filling and speck removal of silhouette images, the marker report, and
// the splat spanned by the marker pixels.

#include <cmath>

#include <gtest/gtest.h>

#include "reconstruction/MarkerSplat.h"
#include "reconstruction/SilhouetteFilter.h"
#include "SilhouetteFixtures.h"
#include "support/ConsoleCapture.h"

using silhouettes::Image;

namespace {

bool Filter(Image& image, int nMaxRun = 1, bool bFill = true) {
    bool bMarker = false;
    const std::string out = testsupport::Captured([&] {
        bMarker = CSilhouetteFilter::FilterImage(image.nWidth, image.nHeight, image.pixels.data(),
                                                 nMaxRun, bFill);
    });
    EXPECT_EQ(out, "Filter image ok..\n");
    return bMarker;
}

bool IsWhite(Image& image, int x, int y) {
    const unsigned char* p = image.Pixel(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

}  // namespace

TEST(SilhouetteFilter, OnePixelGapsCloseAlongRowsAndColumns) {
    Image image(9, 9);
    image.FillRect(1, 2, 2, 2);
    image.FillRect(4, 2, 4, 2);  // gap of one at (3, 2)
    image.FillRect(6, 4, 6, 4);
    image.FillRect(6, 6, 6, 6);  // gap of one at (6, 5) in the column
    image.FillRect(1, 7, 1, 7);
    image.FillRect(4, 7, 4, 7);  // gap of two: stays
    image.SetMarker(3, 2);       // a marker in a gap is painted white...
    EXPECT_TRUE(Filter(image));  // ...but the image still counts as marked
    EXPECT_TRUE(IsWhite(image, 3, 2));
    EXPECT_TRUE(IsWhite(image, 6, 5));
    EXPECT_EQ(image.Pixel(2, 7)[0], 0);
    EXPECT_EQ(image.Pixel(3, 7)[0], 0);
}

TEST(SilhouetteFilter, ImageWithoutMarkersIsNotMarked) {
    Image image(5, 5);
    image.FillRect(1, 1, 3, 3);
    EXPECT_FALSE(Filter(image));
}

// A run carried over the end of a row reaches back onto that row's end; a
// run carried over the bottom of a column never paints above the first row.
TEST(SilhouetteFilter, RunsCarryOverLineEndsWithinTheImage) {
    Image image(4, 4);
    image.SetForeground(0, 1);  // row 0 ends with background at (3, 0)
    image.SetForeground(2, 0);
    image.SetForeground(1, 0);
    Filter(image);
    EXPECT_TRUE(IsWhite(image, 3, 0));  // one pixel before (0, 1) in row-major order

    Image column(3, 3);
    column.SetForeground(1, 0);  // column 0 ends with background: run 3 at (1, 0)
    Filter(column, 3);
    EXPECT_TRUE(IsWhite(column, 0, 0));  // the row pass filled it; nothing else changed
    EXPECT_EQ(column.Pixel(2, 2)[0], 0);
}

TEST(SilhouetteFilter, SpecksVanishWithoutFill) {
    Image image(8, 5);
    image.FillRect(1, 1, 1, 1);  // a speck of one
    image.FillRect(3, 1, 5, 3);  // a block of three by three
    Filter(image, 1, false);
    EXPECT_EQ(image.Pixel(1, 1)[0], 0);
    EXPECT_EQ(image.Pixel(4, 2)[0], 255);
}

TEST(SilhouetteFilter, CleanMarkerPixelsStaysInsideTheImage) {
    Image image(6, 6);
    for (auto& b : image.pixels) b = 255;  // all white, up to the edges
    CSilhouetteFilter::CleanMarkerPixels(6, 6, image.pixels.data());
    EXPECT_EQ(image.Pixel(0, 0)[1], 0);  // the first white pixel turns red
    // A white pixel with foreground four above and below keeps its colour.
    EXPECT_TRUE(IsWhite(image, 2, 2));
}

TEST(MarkerSplat, BlockOfMarkersSpansTheSplatAtTheExpectedCorners) {
    Image image(100, 80);
    image.MarkRect(10, 20, 14, 24);  // a 5 x 5 block
    CSplat splat;
    std::string why;
    ASSERT_TRUE(MakeMarkerSplat(100, 80, image.Data(), kzMatrix44d(), splat, why));
    // Pixel (x, y) maps to (x / 50 - 1, y / 40 - 1); depth +-0.2 (as a float).
    const double d = 0.2f;
    const kzVec3d expected[4] = {{-0.8, -0.5, d}, {14 / 50.0 - 1, 24 / 40.0 - 1, d},
                                 {14 / 50.0 - 1, 24 / 40.0 - 1, -d}, {-0.8, -0.5, -d}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(splat.m_Corners[c].x(), expected[c].x(), 1e-6) << c;
        EXPECT_NEAR(splat.m_Corners[c].y(), expected[c].y(), 1e-6) << c;
        EXPECT_DOUBLE_EQ(splat.m_Corners[c].z(), expected[c].z()) << c;
    }
}

TEST(MarkerSplat, CameraMapsTheSplatBackIntoTheWorld) {
    Image image(40, 40);
    image.SetMarker(30, 20);  // one marker: the quad is a segment along the depth
    kzMatrix44d camera = kzMatrix44d::Scaling(2.0);
    camera(3, 3) = 1.0;
    CSplat splat;
    std::string why;
    ASSERT_TRUE(MakeMarkerSplat(40, 40, image.Data(), camera, splat, why));
    EXPECT_TRUE(splat.m_Corners[0] == splat.m_Corners[1]);
    EXPECT_TRUE(splat.m_Corners[2] == splat.m_Corners[3]);
    EXPECT_NEAR(splat.m_Corners[0].x(), 0.25, 1e-7);  // (30 / 20 - 1) / 2
    EXPECT_NEAR(splat.m_Corners[0].z(), 0.1, 1e-7);
}

TEST(MarkerSplat, NoMarkerOrSingularCameraGivesNoSplat) {
    Image image(10, 10);
    CSplat splat;
    std::string why;
    EXPECT_FALSE(MakeMarkerSplat(10, 10, image.Data(), kzMatrix44d(), splat, why));
    EXPECT_FALSE(why.empty());
    image.SetMarker(5, 5);
    EXPECT_FALSE(MakeMarkerSplat(10, 10, image.Data(), kzMatrix44d(false), splat, why));
    EXPECT_NE(why.find("奇异"), std::string::npos);
}
