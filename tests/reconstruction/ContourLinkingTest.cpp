// Chaining 2-D points into closed polylines.

#include <gtest/gtest.h>

#include "reconstruction/ContourLinking.h"

namespace {

// Fills an n x 2 x 1 matrix whose rows are 1-based. q is incremented before use, so the first
// point lands in row 1.
void SetPoints(CMatrix3D& m, std::initializer_list<std::pair<double, double>> points) {
    m.Resize(static_cast<int>(points.size()), 2, 1);
    int q = 0;
    for (const auto& [x, y] : points) {
        ++q;
        m.At(q, 1) = x;
        m.At(q, 2) = y;
    }
}

// Reads back columns 1 and 2 of every row, in row order.
std::vector<std::pair<double, double>> Rows(const CMatrix3D& m) {
    std::vector<std::pair<double, double>> rows;
    for (int q = 1; q <= m.GetRows(); ++q) rows.emplace_back(m.Get(q, 1), m.Get(q, 2));
    return rows;
}

using Rows2 = std::vector<std::pair<double, double>>;

}  // namespace

// Four points, radius 2, minimum chain length 3. (0,0), (1,0) and (2,0) chain up, and the polyline
// closes by repeating its first point. (10,10) stays alone, a chain of one, and is dropped.
TEST(ContourLinking, ShortChainsAreDropped) {
    CMatrix3D points;
    SetPoints(points, {{0, 0}, {1, 0}, {2, 0}, {10, 10}});
    int nCount = -1;
    std::unique_ptr<CMatrix3D[]> polylines;
    LinkContourPoints(points, 4, 2, 3, nCount, polylines);
    ASSERT_EQ(nCount, 1);
    EXPECT_EQ(Rows(polylines[0]), (Rows2{{0, 0}, {1, 0}, {2, 0}, {0, 0}}));
}

// With minimum length 1 every point becomes its own closed chain of two rows. (0,0) and (2,0) are
// exactly 2 apart, and points at the radius do not count.
TEST(ContourLinking, EveryChainKeptWithMinimumLengthOne) {
    CMatrix3D points;
    SetPoints(points, {{0, 0}, {2, 0}, {2.5, 3.7}});
    int nCount = 0;
    std::unique_ptr<CMatrix3D[]> polylines;
    LinkContourPoints(points, 3, 2, 1, nCount, polylines);
    // (2, 0) lies exactly at the radius: not a candidate. The search centre is
    // the current point truncated: (2, 3) for (2.5, 3.7).
    ASSERT_EQ(nCount, 3);
    EXPECT_EQ(Rows(polylines[0]), (Rows2{{0, 0}, {0, 0}}));
    EXPECT_EQ(Rows(polylines[2]), (Rows2{{2.5, 3.7}, {2.5, 3.7}}));
}

// Three points qualify from (5,5); (5, 6.5) at 1.5 loses to the two at distance 1.
TEST(ContourLinking, NearestCandidateWinsAndTiesTakeTheLowerIndex) {
    CMatrix3D points;
    SetPoints(points, {{5, 5}, {6, 5}, {4, 5}, {5, 6.5}, {7, 5}});
    int nCount = 0;
    std::unique_ptr<CMatrix3D[]> polylines;
    LinkContourPoints(points, 5, 2, 1, nCount, polylines);
    ASSERT_GE(nCount, 1);
    // From (5, 5): (6, 5) and (4, 5) tie at 1, the lower index goes first;
    // from (6, 5): (7, 5) at 1; from (7, 5) nothing is left within 2 of it.
    EXPECT_EQ(Rows(polylines[0]), (Rows2{{5, 5}, {6, 5}, {7, 5}, {5, 5}}));
}

// On empty input nCount becomes 0 and the old array is released, leaving polylines null.
TEST(ContourLinking, NoPointsGiveNoArray) {
    CMatrix3D points;
    int nCount = 5;
    std::unique_ptr<CMatrix3D[]> polylines(new CMatrix3D[2]);
    LinkContourPoints(points, 0, 2, 1, nCount, polylines);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(polylines, nullptr);
    // A count beyond the matrix's rows is cut to them.
    SetPoints(points, {{0, 0}});
    // The 50 asked for is cut to the single row present.
    LinkContourPoints(points, 50, 2, 1, nCount, polylines);
    EXPECT_EQ(nCount, 1);
}

// From (0,0) with radius 2 the distances are 0, 3, 1.414 and 2. The hit is strict, so only rows 1
// and 3 are found, in input order, with their value rows.
TEST(ContourLinking, NeighbourSearchesAndSort) {
    CMatrix3D points, values, found, foundValues;
    SetPoints(points, {{0, 0}, {3, 0}, {1, 1}, {0, 2}});
    SetPoints(values, {{10, 11}, {20, 21}, {30, 31}, {40, 41}});
    int k = 0;
    FindNeighboursInRadius(0, 0, points, 4, values, 2.0, k, found, foundValues);
    ASSERT_EQ(k, 2);  // (0, 2) lies at the radius
    EXPECT_EQ(Rows(found), (Rows2{{0, 0}, {1, 1}}));
    EXPECT_EQ(Rows(foundValues), (Rows2{{10, 11}, {30, 31}}));

    // The index list names rows 4 and 3 (1-based). With radius 2.5 both qualify, at 2 and 1.414,
    // and they are kept in the list's order. Only the first value column is copied: 40 from row 4.
    CMatrix3D index;
    index.Resize(2, 1, 1);
    index.At(1, 1) = 4;
    index.At(2, 1) = 3;
    FindNeighboursInIndexList(0, 0, points, 4, values, 2.5, index, k, found, foundValues);
    ASSERT_EQ(k, 2);
    EXPECT_EQ(Rows(found), (Rows2{{0, 2}, {1, 1}}));  // in the list's order
    EXPECT_EQ(foundValues.GetCols(), 1);
    EXPECT_EQ(foundValues.Get(1, 1), 40);

    // Sorting by distance from (0,0) puts (1,1) first. Column 3 then holds 2, its row in the
    // input.
    int nCount = 0;
    SortNeighboursByDistance(0, 0, found, 1, nCount);
    ASSERT_EQ(nCount, 1);
    EXPECT_EQ(found.Get(1, 1), 1);
    EXPECT_EQ(found.Get(1, 3), 2);  // the second row of the input

    // With no points, k is 0 while found keeps a 1 x 3 shape and foundValues keeps one column.
    CMatrix3D empty;
    FindNeighboursInRadius(0, 0, empty, 0, values, 2.0, k, found, foundValues);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(found.GetRows(), 1);
    EXPECT_EQ(found.GetCols(), 3);
    EXPECT_EQ(foundValues.GetCols(), 1);
}
