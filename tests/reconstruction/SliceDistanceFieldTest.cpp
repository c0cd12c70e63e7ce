// The two-dimensional field of one silhouette: layer values on hand-made
// images, the contour test, and the signed distance of projected points.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "reconstruction/SliceDistanceField.h"
#include "SilhouetteFixtures.h"
#include "support/ConsoleCapture.h"

using silhouettes::Image;

namespace {

CSliceDistanceField Field(const Image& image) {
    CSliceDistanceField field;
    const std::string out =
        testsupport::Captured([&] { field.Build2DDistanceField(image.nWidth, image.nHeight, image.Data()); });
    EXPECT_EQ(out, "Build 2D distance field ok..\n");
    return field;
}

}  // namespace

TEST(SliceDistanceField, LayersAroundASmallSquare) {
    Image image(7, 7);
    image.FillRect(2, 2, 4, 4);
    image.SetMarker(0, 3);  // a marker is background; the border is 30 whatever it holds
    image.SetForeground(6, 6);
    const int expected[7][7] = {
        {30, 3, 2, 2, 2, 3, 30},  {3, 2, 1, 1, 1, 2, 3},  {2, 1, 0, 0, 0, 1, 2},
        {2, 1, 0, -1, 0, 1, 2},   {2, 1, 0, 0, 0, 1, 2},  {3, 2, 1, 1, 1, 2, 3},
        {30, 3, 2, 2, 2, 3, 30},
    };
    const CSliceDistanceField field = Field(image);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(field.At(x, y), expected[y][x]) << x << "," << y;
}

// A foreground pixel is on the contour when any one of its eight neighbours
// is background, whichever direction it lies in.
TEST(SliceDistanceField, ContourNeedsOneBackgroundNeighbourInAnyDirection) {
    for (const auto& d : CSliceDistanceField::kDirections) {
        Image image(5, 5);
        image.FillRect(0, 0, 4, 4);
        image.Pixel(2 + d[0], 2 + d[1])[0] = 0;
        EXPECT_EQ(Field(image).At(2, 2), 0) << d[0] << "," << d[1];
    }
    Image full(5, 5);
    full.FillRect(0, 0, 4, 4);
    EXPECT_EQ(Field(full).At(2, 2), CSliceDistanceField::kFarInside);
}

TEST(SliceDistanceField, SignedDistanceOfProjectedPoints) {
    Image image(24, 24);  // 10 pixels per unit, image centre at pixel (12, 12)
    image.FillRect(6, 6, 17, 17);
    const CSliceDistanceField field = Field(image);
    EXPECT_EQ(field.At(12, 12), -5);
    // (12, 12) walks right to the contour pixel (17, 12), five pixels away.
    EXPECT_FLOAT_EQ(field.SignedDistance(0.0f, 0.0f), -0.5f);
    // Outside: the walk from (20, 12) goes down the diagonal to (17, 15); the
    // search around it finds (17, 13), sqrt(10) pixels away.
    EXPECT_FLOAT_EQ(field.SignedDistance(0.8f, 0.0f), static_cast<float>(std::sqrt(10.0) / 10));
    EXPECT_EQ(field.SignedDistance(0.5f, 0.0f), 0.0f);  // pixel 17: on the contour
    // The last column and row, and anything beyond or undefined, are outside.
    EXPECT_EQ(field.SignedDistance(1.15f, 0.0f), 1000.0f);
    EXPECT_EQ(field.SignedDistance(0.0f, 1.15f), 1000.0f);
    EXPECT_EQ(field.SignedDistance(-1.3f, 0.0f), 1000.0f);
    EXPECT_EQ(field.SignedDistance(1e30f, 0.0f), 1000.0f);
    EXPECT_EQ(field.SignedDistance(std::numeric_limits<float>::quiet_NaN(), 0.0f), 1000.0f);
    // Truncation toward zero keeps column -0.5 in column 0, a border pixel
    // that the layers reached: six pixels from (6, 12).
    EXPECT_FLOAT_EQ(field.SignedDistance(-1.25f, 0.0f), 0.6f);
}

TEST(SliceDistanceField, BeyondTwentyLayersIsFar) {
    Image inside(64, 64);
    inside.FillRect(0, 0, 63, 63);  // no contour anywhere
    EXPECT_EQ(Field(inside).SignedDistance(0.0f, 0.0f), -1000.0f);
    Image empty(64, 64);
    EXPECT_EQ(Field(empty).SignedDistance(0.0f, 0.0f), 1000.0f);

    Image square(100, 100);  // 41.67 px per unit
    square.FillRect(10, 10, 89, 89);
    const CSliceDistanceField field = Field(square);
    EXPECT_EQ(field.At(50, 50), -30);  // 40 steps from the contour: no layer reached it
    EXPECT_EQ(field.SignedDistance(0.0f, 0.0f), -1000.0f);
    EXPECT_EQ(field.At(30, 50), -20);
}

// Contour pixels in the first columns: the walk and the search around the
// contour pixel stay inside the image (ASan would see a read outside).
TEST(SliceDistanceField, WalkAndSearchStayInsideTheImage) {
    Image image(12, 12);
    image.FillRect(0, 0, 2, 11);  // foreground touching the left border
    const CSliceDistanceField field = Field(image);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            int c = x, r = y;
            field.DescendToContour(c, r);
            EXPECT_TRUE(c >= 0 && c < 12 && r >= 0 && r < 12);
        }
    }
    const float d = field.SignedDistance(-0.6f, -1.1f);  // pixel (6, 1)
    EXPECT_GT(d, 0.0f);
    EXPECT_LT(d, 1000.0f);
}

TEST(SliceDistanceField, WalkWithoutContourLeavesThePosition) {
    Image inside(8, 8);
    inside.FillRect(0, 0, 7, 7);
    const CSliceDistanceField field = Field(inside);
    int c = 4, r = 3;
    field.DescendToContour(c, r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 3);
}
