/*
 * Tests CMatrix3D, a rows x cols x pages array with 1-based indices whose linear index walks page
 * 1 row by row. The tests also cover the free helpers that fill, copy, slice, sort, deduplicate,
 * round and symmetrise matrices, along with Det and DumpToFile. SetRows and RowsOf convert page 1
 * to and from nested vectors so results compare as wholes.
 */
#include "math/Matrix3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fills page 1 from rows of values.
void SetRows(CMatrix3D& M, const std::vector<std::vector<double>>& rows) {
    // The column count comes from the first row, so the rows must all have the same length.
    const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    M.Resize(static_cast<int>(rows.size()), cols, 1);
    for (int r = 0; r < M.GetRows(); ++r)
        for (int c = 0; c < cols; ++c) M.At(r + 1, c + 1) = rows[r][c];
}

std::vector<std::vector<double>> RowsOf(const CMatrix3D& M) {
    std::vector<std::vector<double>> rows(M.GetRows(), std::vector<double>(M.GetCols()));
    for (int r = 0; r < M.GetRows(); ++r)
        for (int c = 0; c < M.GetCols(); ++c) rows[r][c] = M.Get(r + 1, c + 1);
    return rows;
}

using Rows = std::vector<std::vector<double>>;

TEST(Matrix3D, NewElementsAreZeroAndIndexingIsOneBasedRowMajor) {
    CMatrix3D M(2, 3, 2);
    EXPECT_EQ(M.GetRows(), 2);
    EXPECT_EQ(M.GetCols(), 3);
    EXPECT_EQ(M.GetPages(), 2);
    EXPECT_EQ(M.Sum(), 0.0);
    // Index 5 lands on (2,2): row 1 takes indices 1 to 3, then row 2 takes 4 to 6. The sum is 21,
    // and the page-2 write later adds 100 to make 121.
    for (int i = 1; i <= 6; ++i) M.At(i) = i;  // linear index fills page 1 row by row
    EXPECT_EQ(M.Get(2, 2), 5.0);
    EXPECT_EQ(M.Get(5), 5.0);
    EXPECT_EQ(M.Get(1, 3, 1), 3.0);
    M.At(2, 3, 2) = 100.0;
    EXPECT_EQ(M.Sum(), 121.0);

    CMatrix3D empty;
    EXPECT_EQ(empty.GetRows(), 0);
    EXPECT_EQ(empty.GetPages(), 0);
    EXPECT_EQ(empty.Sum(), 0.0);
}

TEST(Matrix3D, ResizeKeepsRowsWhenOnlyTheRowCountChanges) {
    CMatrix3D M;
    // Colon(1, 15) gives a 15 x 1 column, copied by linear index so that A's rows read 1 2 3, 4 5
    // 6, and so on.
    Colon(1, 15, M);  // 15 x 1
    CMatrix3D A(5, 3, 1);
    for (int i = 1; i <= 15; ++i) A.At(i) = M.Get(i);

    // Resize returns false when only the row count changes and the data is kept. It returns true
    // when columns or pages change, and then the data is zeroed.
    EXPECT_FALSE(A.Resize(2, 3, 1));
    EXPECT_EQ(RowsOf(A), (Rows{{1, 2, 3}, {4, 5, 6}}));

    EXPECT_FALSE(A.Resize(4, 3, 1));  // grown rows come zero-filled
    EXPECT_EQ(RowsOf(A), (Rows{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}}));

    EXPECT_TRUE(A.Resize(2, 4, 1));
    EXPECT_EQ(RowsOf(A), (Rows{{0, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_TRUE(A.Resize(2, 4, 3));
    EXPECT_EQ(A.GetPages(), 3);
}

TEST(Matrix3D, FillColonAndCopy) {
    CMatrix3D M;
    // 2 x 2 x 3 ones sum to 12.
    Ones(2, 2, 3, M);
    EXPECT_EQ(M.Sum(), 12.0);
    Zeros(3, 1, 1, M);
    EXPECT_EQ(M.GetRows(), 3);
    EXPECT_EQ(M.Sum(), 0.0);

    // Colon returns its output matrix by reference.
    CMatrix3D& same = Colon(3, 6, M);
    EXPECT_EQ(&same, &M);
    EXPECT_EQ(RowsOf(M), (Rows{{3}, {4}, {5}, {6}}));
    // Equal bounds give a single element.
    Colon(-1, -1, M);
    EXPECT_EQ(RowsOf(M), (Rows{{-1}}));

    CMatrix3D source(2, 2, 2), copy;
    source.At(1, 2, 2) = 7.0;
    source.At(2, 1, 1) = -3.0;
    CopyMatrix(source, copy);
    EXPECT_EQ(copy.GetPages(), 2);
    EXPECT_EQ(copy.Get(1, 2, 2), 7.0);
    EXPECT_EQ(copy.Get(2, 1, 1), -3.0);
    CopyMatrix(copy, copy);  // copying onto itself keeps the values
    EXPECT_EQ(copy.Get(1, 2, 2), 7.0);

    CMatrix3D column;
    SetRows(M, {{1, 2}, {3, 4}, {5, 6}});
    // The column index is 1-based.
    GetColumn(M, 2, column);
    EXPECT_EQ(RowsOf(column), (Rows{{2}, {4}, {6}}));
    GetColumn(M, 1, M);  // output may be the input
    EXPECT_EQ(RowsOf(M), (Rows{{1}, {3}, {5}}));
}

TEST(Matrix3D, SortColumnWithIndexKeepsWhereValuesCameFrom) {
    CMatrix3D column, sorted, index;
    SetRows(column, {{3}, {1}, {2}});
    SortColumnWithIndex(column, sorted, index);
    EXPECT_EQ(RowsOf(sorted), (Rows{{1}, {2}, {3}}));
    // The index holds each value's original 1-based row: 1 came from row 2, 2 from row 3 and 3
    // from row 1.
    EXPECT_EQ(RowsOf(index), (Rows{{2}, {3}, {1}}));

    // Sorting a column into itself.
    SetRows(column, {{5}, {-1}, {5}, {0}});
    SortColumnWithIndex(column, column, index);
    EXPECT_EQ(RowsOf(column), (Rows{{-1}, {0}, {5}, {5}}));
    EXPECT_EQ(RowsOf(index), (Rows{{2}, {4}, {3}, {1}}));  // the exchange sort moves equal 5s past each other
}

TEST(Matrix3D, SortRowsAndUniqueRows) {
    CMatrix3D M, out;
    SetRows(M, {{2, 9, 7}, {1, 5, 7}, {2, 1, 7}, {1, 3, 7}});
    // Rows are ordered by the first column, then the second. Only those two columns are kept, so
    // the 7s are dropped.
    SortRowsByTwoColumns(M, out);
    EXPECT_EQ(RowsOf(out), (Rows{{1, 3}, {1, 5}, {2, 1}, {2, 9}}));
    SortRowsByTwoColumns(M, M);  // in place
    EXPECT_EQ(RowsOf(M), (Rows{{1, 3}, {1, 5}, {2, 1}, {2, 9}}));

    SetRows(M, {{2, 1}, {1, 5}, {2, 1}, {1, 3}});
    // UniqueRows works in place and returns the matrix it was given.
    CMatrix3D& same = UniqueRows(M);
    EXPECT_EQ(&same, &M);
    EXPECT_EQ(RowsOf(M), (Rows{{1, 3}, {1, 5}, {2, 1}}));

    // One column: duplicates go, the kept order stays (no second key to sort by).
    SetRows(M, {{4}, {2}, {4}, {2}, {1}});
    UniqueRows(M);
    EXPECT_EQ(RowsOf(M), (Rows{{4}, {2}, {1}}));

    CMatrix3D none;
    // An empty matrix stays empty.
    UniqueRows(none);
    EXPECT_EQ(none.GetRows(), 0);
}

TEST(Matrix3D, RoundingAndSymmetricMagnitude) {
    CMatrix3D M;
    SetRows(M, {{2.5, -2.5, 0.49999}, {-0.5, 1.5, -1.5}});
    // Halves round towards +infinity: 2.5 gives 3, -2.5 gives -2 and -0.5 gives 0.
    RoundElements(M);
    EXPECT_EQ(RowsOf(M), (Rows{{3, -2, 0}, {0, 2, -1}}));

    SetRows(M, {{1, 3}, {4, 2}});
    CMatrix3D out;
    // Each out(i,j) is sqrt(M(i,j)^2 + M(j,i)^2): the (1,2) entry is sqrt(9 + 16) = 5, and the
    // diagonal is sqrt(2) times the entry.
    SymmetricMagnitude(M, out);
    EXPECT_EQ(RowsOf(out), (Rows{{std::sqrt(2.0), 5}, {5, std::sqrt(8.0)}}));
    // Each pair must be read before either entry is overwritten.
    SymmetricMagnitude(M, M);  // reading and writing the same matrix
    EXPECT_EQ(RowsOf(M), (Rows{{std::sqrt(2.0), 5}, {5, std::sqrt(8.0)}}));
}

TEST(Matrix3D, DeterminantByCompletePivoting) {
    struct Case {
        Rows rows;
        double det;
    };
    const Case cases[] = {
        {{{1, 2}, {3, 4}}, -2.0},
        {{{0, 1}, {1, 0}}, -1.0},
        {{{1, 0, 2}, {2, 0, 5}, {3, 0, 1}}, 0.0},  // zero column
        {{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 24.0},
        {{{6, 1, 1}, {4, -2, 5}, {2, 8, 7}}, -306.0},
        {{{-7}}, -7.0},
    };
    for (const Case& c : cases) {
        CMatrix3D M;
        SetRows(M, c.rows);
        // Worked number for the 3 x 3 case: 6(-14-40) - 1(28-10) + 1(32+4) = -306.
        EXPECT_DOUBLE_EQ(M.Det(), c.det);
    }
}

TEST(Matrix3D, DumpWritesPageOneToTheCurrentDirectory) {
    CMatrix3D M;
    SetRows(M, {{1, 2}, {3.5, 4}});
    M.DumpToFile();
    std::ifstream in("11123.txt");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    // The file holds a "rows * cols" header, then each row prefixed by its 0-based index, with
    // each value in %f form followed by a tab.
    EXPECT_EQ(text.str(), "2 * 2\n0:\t1.000000\t2.000000\t\n1:\t3.500000\t4.000000\t\n");
    in.close();
    // The file is written into the working directory, so the test deletes it afterwards.
    std::remove("11123.txt");
}

}  // namespace
