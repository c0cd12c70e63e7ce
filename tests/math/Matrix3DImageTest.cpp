/*
 * Tests the free image functions that work on single-page CMatrix3D images: gradients, binary
 * dilation and erosion, hole filling, flood fill, subtraction, Gaussian kernels, offset-indexed
 * arrays and gradient vector flow. Load and PixelsOf convert between 0-based nested vectors and
 * the matrix's 1-based At and Get, so whole images can be compared with EXPECT_EQ. FromText builds
 * binary images from strings. The MessageBoxes fixture clears the headless message-box history
 * before and after each test, so Shown() lists only the boxes that test raised.
 */
#include "math/Matrix3DImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "math/Matrix3D.h"
#include "platform/MessageBox.h"

namespace {

using Image = std::vector<std::vector<double>>;

// An image from rows of pixels, or from text where '#' is 1.0 and '.' 0.0.
CMatrix3D& Load(CMatrix3D& M, const Image& rows) {
    // Every row is read with the width of rows[0], so all rows must have the same length; an empty
    // image gets zero columns.
    M.Resize(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()), 1);
    // The vectors are 0-based and the matrix 1-based, hence the +1 on both indices.
    for (int r = 0; r < M.GetRows(); ++r)
        for (int c = 0; c < M.GetCols(); ++c) M.At(r + 1, c + 1) = rows[r][c];
    return M;
}

// Any character other than '#' reads as background.
Image FromText(const std::vector<std::string>& lines) {
    Image rows;
    for (const std::string& line : lines) {
        rows.emplace_back();
        for (char ch : line) rows.back().push_back(ch == '#' ? 1.0 : 0.0);
    }
    return rows;
}

Image PixelsOf(const CMatrix3D& M) {
    Image rows(M.GetRows(), std::vector<double>(M.GetCols()));
    for (int r = 0; r < M.GetRows(); ++r)
        for (int c = 0; c < M.GetCols(); ++c) rows[r][c] = M.Get(r + 1, c + 1);
    return rows;
}

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { platform::Headless().ClearHistory(); }
    void TearDown() override { platform::Headless().ClearHistory(); }
    // The boxes the headless backend has recorded since the last ClearHistory.
    static const std::vector<platform::HeadlessMessageBoxes::Shown>& Shown() { return platform::Headless().History(); }
};

TEST(ImageGradient, CentralInsideOneSidedAtTheBorder) {
    CMatrix3D M, gx, gy;
    // Worked numbers for gx along row 1 {0,1,4,9}: the first column is one-sided, 1-0 = 1; inside
    // it is central, (4-0)/2 = 2 and (9-1)/2 = 4; the last column gives 9-4 = 5. gy runs down the
    // columns: column 1 {0,2,6} gives 2, (6-0)/2 = 3, and 4.
    Load(M, {{0, 1, 4, 9}, {2, 2, 2, 2}, {6, 5, 2, 0}});
    ASSERT_TRUE(Gradient(M, gx, gy));
    EXPECT_EQ(PixelsOf(gx), (Image{{1, 2, 4, 5}, {0, 0, 0, 0}, {-1, -2, -2.5, -2}}));
    EXPECT_EQ(PixelsOf(gy), (Image{{2, 1, -2, -7}, {3, 2, -1, -4.5}, {4, 3, 0, -2}}));
    // M serves as both the input and gx, and the result must equal the separate gx above.
    Gradient(M, M, gy);  // an output may be the input
    EXPECT_EQ(PixelsOf(M), (Image{{1, 2, 4, 5}, {0, 0, 0, 0}, {-1, -2, -2.5, -2}}));
}

TEST(ImageGradient, FewerThanTwoRowsOrColumnsIsRefused) {
    const Image shapes[] = {{{1, 2, 3}}, {{1}, {2}, {3}}, {{5}}};
    for (const Image& image : shapes) {
        CMatrix3D M, gx(1, 1), gy(1, 1);
        gx.At(1, 1) = 7.0;
        Load(M, image);
        EXPECT_FALSE(Gradient(M, gx, gy));
        EXPECT_EQ(PixelsOf(gx), (Image{{7}}));
    }
    CMatrix3D u, v;
    // A one-row edge map is refused as well, even with u serving as both the input and an output.
    EXPECT_FALSE(GradientVectorFlow(Load(u, {{0, 1, 0}}), 0.2, 5, u, v));
}

TEST(ImageMorphology, DilateAndErode) {
    CMatrix3D centre, out;
    Load(centre, FromText({"...", ".#.", "..."}));
    // The element is passed by pointer. With 3 the centre pixel spreads into a 4-neighbour cross,
    // and with 5 into a diamond of radius two. Any other code, 4 here, leaves the output all
    // background.
    const int plus = 3, diamond = 5, other = 4;
    DilateBinary(centre, &plus, out);
    EXPECT_EQ(PixelsOf(out), FromText({".#.", "###", ".#."}));
    DilateBinary(centre, &diamond, out);
    EXPECT_EQ(PixelsOf(out), FromText({"###", "###", "###"}));
    DilateBinary(centre, &other, out);
    EXPECT_EQ(PixelsOf(out), FromText({"...", "...", "..."}));
    // The lone pixel has only background neighbours, so the cross erodes it away.
    ErodeBinary(centre, &plus, out);
    EXPECT_EQ(PixelsOf(out), FromText({"...", "...", "..."}));

    CMatrix3D big;
    Load(big, FromText({".....", ".....", "..#..", ".....", "....."}));
    DilateBinary(big, &diamond, out);
    EXPECT_EQ(PixelsOf(out), FromText({"..#..", ".###.", "#####", ".###.", "..#.."}));

    // Erosion keeps a pixel whose in-image 4-neighbours are all foreground;
    // pixels outside the image do not erode.
    CMatrix3D block;
    Load(block, FromText({"###.", "###.", "###.", "...."}));
    // Pixel (1,3) loses its place because (1,4) is background. (3,1) goes because (4,1) is
    // background. (1,1) stays because only its in-image neighbours count.
    ErodeBinary(block, &plus, out);
    EXPECT_EQ(PixelsOf(out), FromText({"##..", "##..", "....", "...."}));
    ErodeBinary(block, &diamond, out);
    EXPECT_EQ(PixelsOf(out), FromText({"....", "....", "....", "...."}));

    // In place: the input is read before the output is cleared.
    DilateBinary(centre, &plus, centre);
    EXPECT_EQ(PixelsOf(centre), FromText({".#.", "###", ".#."}));
}

TEST(ImageFillHoles, EnclosedBackgroundBecomesForeground) {
    struct Case {
        const char* name;
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {"ring", {".....", ".###.", ".#.#.", ".###.", "....."}, {".....", ".###.", ".###.", ".###.", "....."}},
        {"all background", {"...", "...", "..."}, {"...", "...", "..."}},
        {"open ring leaks", {".....", ".###.", ".#...", ".###.", "....."}, {".....", ".###.", ".#...", ".###.", "....."}},
        // The outside is only reachable against the sweep direction.
        {"spiral", {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#...#", "#.#####", "#......"},
         {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#...#", "#.#####", "#......"}},
        {"sealed spiral", {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#...#", "#.#####", "#######"},
         {"#######", "#######", "#######", "#######", "#######", "#######", "#######"}},
    };
    // SCOPED_TRACE tags any failure with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix3D in, out;
        FillHoles(Load(in, FromText(c.in)), out);
        EXPECT_EQ(PixelsOf(out), FromText(c.out));
    }
}

TEST(ImageFillHoles, ForegroundOfAnyValueIsForeground) {
    // A foreground pixel holding 2.0 on the border must not seed the outside.
    CMatrix3D in, out;
    // Every pixel here is either 2.0 or the enclosed 0.
    Load(in, {{2, 2, 2}, {2, 0, 2}, {2, 2, 2}});
    FillHoles(in, out);
    // The filled output is binary, so foreground pixels become 1.0 rather than keeping 2.0.
    EXPECT_EQ(PixelsOf(out), (Image{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    // In place, the result is the same.
    FillHoles(in, in);
    EXPECT_EQ(PixelsOf(in), (Image{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
}

TEST(ImageFloodFill, MarksTheFourConnectedBackground) {
    CMatrix3D M;
    Load(M, FromText({"..#..", "..#..", "###..", "...#.", "...#."}));
    // The start indices are 0-based row and column and are passed by pointer.
    int row = 0, col = 0;
    ASSERT_TRUE(FloodFillBackground(M, &row, &col));
    // The region reached by 4-connected steps becomes 2.0. The walls of '#' at column 3 and row 3
    // keep the right-hand and lower background at 0.
    EXPECT_EQ(PixelsOf(M), (Image{{2, 2, 1, 0, 0}, {2, 2, 1, 0, 0}, {1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}}));

    // Starting on foreground changes nothing.
    row = 2;
    // With row 2 and column 0, 0-based, the start is the '#' that begins the third row.
    ASSERT_TRUE(FloodFillBackground(M, &row, &col));
    EXPECT_EQ(M.Get(4, 1), 0.0);
}

TEST(ImageFloodFill, StartOutsideTheImageIsRefused) {
    CMatrix3D M(3, 3, 1);
    // The indices are 0-based, so 3 is one past the last row or column. INT_MIN and INT_MAX cover
    // the extreme values.
    const int starts[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {INT_MIN, INT_MAX}};
    for (const auto& start : starts) {
        EXPECT_FALSE(FloodFillBackground(M, &start[0], &start[1]));
        EXPECT_EQ(M.Sum(), 0.0);
    }
    int zero = 0;
    // A null start pointer is refused as well.
    EXPECT_FALSE(FloodFillBackground(M, nullptr, &zero));
}

TEST(ImageFloodFill, LargeImageDoesNotRecurse) {
    const int side = 2000;
    CMatrix3D M;
    Zeros(side, side, 1, M);
    // A wall with one gap, so the fill has to wind around it.
    for (int c = 1; c < side; ++c) M.At(side / 2, c) = 1.0;
    // The start is the bottom-right pixel in 0-based indices.
    int row = side - 1, col = side - 1;
    ASSERT_TRUE(FloodFillBackground(M, &row, &col));
    // Worked numbers: the side*side - (side-1) background pixels each become 2, and the side-1
    // wall pixels stay 1.
    EXPECT_EQ(M.Sum(), 2.0 * (static_cast<double>(side) * side - (side - 1)) + (side - 1));
    // The top-right pixel can be reached only through the gap in the wall.
    EXPECT_EQ(M.Get(1, side), 2.0);
}

TEST(ImageSubtract, ElementWiseOverTheFirstOperand) {
    CMatrix3D A, B;
    Load(A, {{5, 6}, {7, 8}});
    // B is larger than A, and only A's 2 x 2 extent is subtracted.
    Load(B, {{1, 2, 100}, {3, 4, 100}, {100, 100, 100}});
    ASSERT_TRUE(SubtractInPlace(A, B));
    EXPECT_EQ(PixelsOf(A), (Image{{4, 4}, {4, 4}}));

    CMatrix3D small;
    Load(small, {{1}, {1}});
    // An operand smaller than A returns false and leaves A unchanged.
    EXPECT_FALSE(SubtractInPlace(A, small));
    EXPECT_EQ(PixelsOf(A), (Image{{4, 4}, {4, 4}}));
    ASSERT_TRUE(SubtractInPlace(A, A));
    EXPECT_EQ(A.Sum(), 0.0);
}

TEST(ImageGaussian, NormalisedSymmetricKernel) {
    double k[9];
    // A 3 x 3 kernel fills nine row-major entries, and k[4] is the centre.
    ASSERT_TRUE(GaussianKernel(3, 1.0, k));
    double sum = 0.0;
    for (double x : k) sum += x;
    EXPECT_NEAR(sum, 1.0, 1e-15);
    EXPECT_EQ(*std::max_element(k, k + 9), k[4]);
    EXPECT_EQ(k[0], k[2]);
    EXPECT_EQ(k[0], k[8]);
    EXPECT_EQ(k[1], k[3]);
    // A neighbour at distance 1 with sigma 1 is weighted exp(-1/(2*1*1)) = exp(-0.5) relative to
    // the centre.
    EXPECT_NEAR(k[1] / k[4], std::exp(-0.5), 1e-14);

    // A zero, negative or NaN sigma returns false before anything is written.
    for (double sigma : {0.0, -1.0, std::nan("")}) {
        double untouched[4] = {7, 7, 7, 7};
        EXPECT_FALSE(GaussianKernel(2, sigma, untouched));
        EXPECT_EQ(untouched[0], 7.0);
    }
}

TEST(ImageArrays, IndexRangesOfTheTwoDimensionalArray) {
    // Both index ranges are inclusive: rows run from 1 to 3 and columns from -2 to 2.
    double** m = pgDmatrix(1, 3, -2, 2);
    ASSERT_NE(m, nullptr);
    for (int r = 1; r <= 3; ++r)
        for (int c = -2; c <= 2; ++c) m[r][c] = 10 * r + c;
    // 10*1 + (-2) = 8 and 10*3 + 2 = 32.
    EXPECT_EQ(m[1][-2], 8.0);
    EXPECT_EQ(m[3][2], 32.0);
    EXPECT_EQ(&m[2][-2], &m[1][2] + 1);  // rows are contiguous in one block
    // Freeing needs the same low row index that allocation used.
    FreeDmatrix(m, 1);
}

TEST_F(MessageBoxes, ArrayTooLargeIsReported) {
    // A huge range and a row range with its high bound below its low bound both return null, and
    // each shows one box.
    EXPECT_EQ(pgDmatrix(0, INT_MAX - 1, 0, INT_MAX - 1), nullptr);
    EXPECT_EQ(pgDmatrix(0, -1, 0, 3), nullptr);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, "allocation failure 1 in pgDmatrix()");
    EXPECT_EQ(Shown()[0].caption, "error");
}

TEST_F(MessageBoxes, ConstantEdgeMapIsReported) {
    CMatrix3D f, u, v;
    Load(f, {{3, 3}, {3, 3}});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GradientVectorFlow(f, 0.2, 10, u, v));
    // The printed progress is captured only to keep it out of the test log.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, "Edge map is a constant image.");
    EXPECT_EQ(Shown()[0].caption, "error");
    // Even on failure, u has already been sized to the map.
    EXPECT_EQ(u.GetRows(), 2);
    EXPECT_EQ(u.Sum(), 0.0);
}

TEST_F(MessageBoxes, FlowPointsTowardsTheEdgeAndReportsProgress) {
    // One bright pixel at (4, 4) of a 9 x 9 map; a negative background value
    // checks that the range is not seeded with a fixed bound.
    CMatrix3D f, u, v;
    Zeros(9, 9, 1, f);
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) f.At(r, c) = -5.0;
    f.At(5, 5) = -1.0;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GradientVectorFlow(f, 0.2, 30, u, v));
    const std::string progress = testing::internal::GetCapturedStdout();
    std::string expected;
    // Each iteration prints its number in a five-wide field, with a newline after every fifteenth
    // and one more at the end.
    for (int k = 1; k <= 30; ++k) {
        char field[8];
        std::snprintf(field, sizeof field, "%5d", k);
        expected += field;
        if (k % 15 == 0) expected += "\n";
    }
    expected += "\n";
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(f.Get(5, 5), -1.0);  // the edge map is not changed

    // Left of the pixel the flow points right (+u), above it down (+v), and
    // the other way on the other side; on the pixel's row there is no v.
    EXPECT_GT(u.Get(5, 3), 0.0);
    EXPECT_LT(u.Get(5, 7), 0.0);
    EXPECT_GT(v.Get(3, 5), 0.0);
    EXPECT_LT(v.Get(7, 5), 0.0);
    EXPECT_NEAR(v.Get(5, 3), 0.0, 1e-15);
    EXPECT_NEAR(u.Get(3, 5), 0.0, 1e-15);
    // Symmetric map, symmetric flow.
    EXPECT_NEAR(u.Get(5, 3), -u.Get(5, 7), 1e-12);
    EXPECT_NEAR(v.Get(2, 5), -v.Get(8, 5), 1e-12);
    // Across the diagonal, u two columns left of the pixel equals v two rows above it.
    EXPECT_NEAR(u.Get(5, 2), v.Get(2, 5), 1e-12);
    // The flow spreads beyond the pixel's direct neighbours.
    EXPECT_GT(u.Get(5, 2), 0.0);
}

TEST(ImageFlow, NoIterationsGivesTheNormalisedGradient) {
    CMatrix3D f, u, v;
    Load(f, {{0, 2, 4}, {0, 2, 4}, {0, 2, 4}});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GradientVectorFlow(f, 0.2, 0, u, v));
    // With zero iterations, only the final newline is printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
    // Normalised to 0, 0.5, 1: the derivative is 0.5 inside and 0 on the
    // first and last columns.
    EXPECT_EQ(PixelsOf(u), (Image{{0, 0.5, 0}, {0, 0.5, 0}, {0, 0.5, 0}}));
    // Every row is identical, so there is no vertical gradient.
    EXPECT_EQ(v.Sum(), 0.0);
}

}  // namespace
