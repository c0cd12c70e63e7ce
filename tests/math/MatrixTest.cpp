/*
 * Tests CMatrix's storage and element access, its sizing, equality and arithmetic, its exchange
 * with plain arrays and its 4 x 4 point transforms. Values are kept row-major, as the constructors
 * and ValuesOf show. Out-of-range or mismatched input gives 0, an empty matrix or an untouched
 * output, and AssertRecorder counts how many of these cases raise an assertion.
 */
#include "math/Matrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "math/coord.h"
#include "support/AssertRecorder.h"
#include "DenseMatrixFixtures.h"

using namespace dense_fixtures;

namespace {

TEST(Matrix, ConstructionIsZeroFilledAndRowMajor) {
    // A default-constructed matrix is 1 x 1 holding zero.
    CMatrix one;
    EXPECT_EQ(one.GetRows(), 1);
    EXPECT_EQ(one.GetCols(), 1);
    EXPECT_EQ(one.Get(0, 0), 0.0);

    CMatrix empty(0, 5);
    EXPECT_EQ(empty.GetRows(), 0);
    EXPECT_EQ(empty.GetCols(), 5);

    CMatrix square(3);
    EXPECT_EQ(ValuesOf(square), std::vector<double>(9, 0.0));

    const double values[] = {1, 2, 3, 4, 5, 6};
    // Values are read row-major, so (1, 0) is the fourth value, 4, and (0, 2) the third, 3.
    CMatrix M(2, 3, values);
    EXPECT_EQ(M.Get(1, 0), 4.0);
    EXPECT_EQ(M.Get(0, 2), 3.0);
    // The single-size constructor is square and reads the first four values, so (1, 1) is 4.
    CMatrix N(2, values);
    EXPECT_EQ(N.Get(1, 1), 4.0);

    CMatrix copy(M);
    M.Set(0, 0, 9.0);
    EXPECT_EQ(copy.Get(0, 0), 1.0);  // own block

    double out[3];
    // GetRow returns the number of values written (the 3 columns) and GetColumn the number of rows
    // (2).
    EXPECT_EQ(M.GetRow(1, out), 3);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(M.GetColumn(2, out), 2);
    EXPECT_EQ(std::vector<double>(out, out + 2), (std::vector<double>{3, 6}));

    // MakeIdentity and MakeZero resize the matrix as well as fill it, so the 2 x 3 matrix becomes
    // 2 x 2 and then 3 x 3.
    EXPECT_EQ(M.MakeIdentity(2), 1);
    EXPECT_EQ(ValuesOf(M), (std::vector<double>{1, 0, 0, 1}));
    EXPECT_EQ(M.MakeZero(3), 1);
    EXPECT_EQ(ValuesOf(M), std::vector<double>(9, 0.0));
}

TEST(Matrix, SetRefusesIndicesOutsideTheMatrix) {
    CMatrix M(2, 3);
    struct Case {
        int row, col, result;
    };
    // Rows and columns outside 0..rows-1 and 0..cols-1 return 0 and write nothing; only (1, 2) and
    // (0, 0) are written, which shows in the final values.
    const Case cases[] = {{2, 0, 0}, {0, 3, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 2, 1}, {0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(M.Set(c.row, c.col, 7.0), c.result) << c.row << "," << c.col;
    EXPECT_EQ(ValuesOf(M), (std::vector<double>{7, 0, 0, 0, 0, 7}));
}

TEST(Matrix, GetOutsideTheMatrixAssertsAndReadsZero) {
    CMatrix M = Make(2, 2, {1, 2, 3, 4});
    testsupport::AssertRecorder asserts;
    // Reads outside the matrix raise one assertion each and yield 0.
    EXPECT_EQ(M.Get(2, 0), 0.0);
    EXPECT_EQ(M.Get(0, -1), 0.0);
    EXPECT_EQ(M.Get(1, 1), 4.0);
    EXPECT_EQ(asserts.Count(), 2);
}

TEST(Matrix, SizesThatCannotBeAllocatedLeaveAnEmptyMatrix) {
    CMatrix M = Make(2, 2, {1, 2, 3, 4});
    testsupport::AssertRecorder asserts;
    // A negative size fails and leaves a 0 x 0 matrix with no storage, so later writes are
    // refused.
    EXPECT_EQ(M.Allocate(-1, 3), 0);
    EXPECT_EQ(M.GetRows(), 0);
    EXPECT_EQ(M.GetCols(), 0);
    EXPECT_EQ(M.Values(), nullptr);
    EXPECT_EQ(M.Set(0, 0, 1.0), 0);

    // The element count overflows 32 bits and the byte count 64 bits.
    EXPECT_EQ(M.Allocate(INT_MAX, INT_MAX), 0);
    EXPECT_EQ(M.GetRows(), 0);
    EXPECT_EQ(M.Set(0, 0, 1.0), 0);
    // MakeIdentity fails on a size that cannot be allocated, and unlike Recreate it raises no
    // assertion.
    EXPECT_EQ(M.MakeIdentity(INT_MAX), 0);
    EXPECT_EQ(M.Recreate(INT_MAX, INT_MAX), 0);
    EXPECT_EQ(asserts.Count(), 1);  // Recreate reports its failure

    // Allocating 0 x 0 succeeds, and a later 3 x 2 allocation is zero-filled.
    EXPECT_EQ(M.Allocate(0, 0), 1);
    EXPECT_EQ(M.Allocate(3, 2), 1);
    EXPECT_EQ(ValuesOf(M), std::vector<double>(6, 0.0));
}

TEST(Matrix, EqualityIsExactAndNeedsEqualShapes) {
    CMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    CMatrix b = Make(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == Make(2, 3, {1, 2, 3, 4, 5, 6}));
    CMatrix c(1, 1), d(1, 1);
    // In binary floating point 0.1 + 0.2 is not the same double as 0.3, and equality compares
    // exactly.
    c.Set(0, 0, 0.1 + 0.2);
    d.Set(0, 0, 0.3);
    EXPECT_TRUE(c != d);

    CMatrix& self = a;
    // Assigning a matrix to itself must keep its values.
    a = self;
    EXPECT_TRUE(a == Make(2, 3, {1, 2, 3, 4, 5, 6}));
    b = a;
    EXPECT_TRUE(b == a);
    // Assignment copies into separate storage instead of sharing a pointer.
    EXPECT_NE(b.Values(), a.Values());
}

TEST(Matrix, ArithmeticAndTranspose) {
    CMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    CMatrix b = Make(3, 4, {1, 0, 2, -1, 0, 1, 1, 2, 3, -2, 0, 1});
    CMatrix p = a * b;
    EXPECT_EQ(p.GetRows(), 2);
    EXPECT_EQ(p.GetCols(), 4);
    // Worked entry: row (1, 2, 3) times column (1, 0, 3) gives 1 + 0 + 9 = 10.
    EXPECT_EQ(ValuesOf(p), (std::vector<double>{10, -4, 4, 6, 22, -7, 13, 12}));
    CMatrix t = a.Transpose();
    EXPECT_EQ(t.GetRows(), 3);
    EXPECT_EQ(ValuesOf(t), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(ValuesOf(a + a), (std::vector<double>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(ValuesOf(a - a * 0.5), (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3}));
}

TEST(Matrix, MismatchedOperandsAssertAndGiveAnEmptyMatrix) {
    CMatrix a(2, 3), b(3, 2);
    testsupport::AssertRecorder asserts;
    // Adding or subtracting different shapes, or multiplying 2 x 3 by 2 x 3, each asserts once and
    // gives a 0 x 0 matrix.
    for (const CMatrix& r : {a + b, a - b, a * a}) {
        EXPECT_EQ(r.GetRows(), 0);
        EXPECT_EQ(r.GetCols(), 0);
    }
    EXPECT_EQ(asserts.Count(), 3);
    EXPECT_EQ((a * b).GetRows(), 2);
}

TEST(Matrix, ComplexMultiply) {
    CMatrix cr, ci;
    // Worked value: (1 + i)(1 - i) = 1 - i^2 = 2, with no imaginary part.
    EXPECT_EQ(CMatrix::ComplexMultiply(Make(1, 1, {1}), Make(1, 1, {1}), Make(1, 1, {1}), Make(1, 1, {-1}), cr, ci), 1);
    EXPECT_EQ(ValuesOf(cr), (std::vector<double>{2}));
    EXPECT_EQ(ValuesOf(ci), (std::vector<double>{0}));

    // (A + iB)(C + iD) against the real products.
    CMatrix A = Make(2, 2, {1, 2, 3, 4}), B = Make(2, 2, {0, 1, -1, 2});
    CMatrix C = Make(2, 1, {5, 6}), D = Make(2, 1, {-2, 1});
    // The real part is A C - B D and the imaginary part A D + B C.
    EXPECT_EQ(A.ComplexMultiply(A, B, C, D, cr, ci), 1);
    EXPECT_TRUE(cr == A * C - B * D);
    EXPECT_TRUE(ci == A * D + B * C);

    // Mismatched dimensions leave the outputs alone.
    CMatrix keep = Make(1, 1, {42});
    CMatrix keep2 = keep;
    // Three mismatches: B shaped unlike A, D shaped unlike C, and inner sizes that do not agree
    // for C * C.
    EXPECT_EQ(CMatrix::ComplexMultiply(A, C, C, D, keep, keep2), 0);
    EXPECT_EQ(CMatrix::ComplexMultiply(A, B, C, A, keep, keep2), 0);
    EXPECT_EQ(CMatrix::ComplexMultiply(C, C, C, C, keep, keep2), 0);
    EXPECT_TRUE(keep == Make(1, 1, {42}));
    EXPECT_TRUE(keep2 == Make(1, 1, {42}));
}

TEST(Matrix, ArrayExchange) {
    CMatrix M = Make(2, 3, {1, 2, 3, 4, 5, 6});
    double r0[3], r1[3];
    double* rows[] = {r0, r1};
    // CopyToRows writes each matrix row into the caller's array of row pointers, and CopyFromRows
    // reads them back.
    M.CopyToRows(rows);
    EXPECT_EQ(r1[0], 4.0);
    r1[2] = 60.0;
    CMatrix N(2, 3);
    N.CopyFromRows(rows);
    EXPECT_EQ(ValuesOf(N), (std::vector<double>{1, 2, 3, 4, 5, 60}));

    CMatrix S(3);
    const double colMajor[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Reading column-major data into a square matrix transposes its layout, so the 1, 2, 3 column
    // becomes the first column.
    S.SetFromColumnMajor(colMajor);
    EXPECT_EQ(ValuesOf(S), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    double back[9];
    S.GetColumnMajor(back);
    EXPECT_EQ(std::vector<double>(back, back + 9), std::vector<double>(colMajor, colMajor + 9));

    // Non-square: refused, nothing written either way.
    testsupport::AssertRecorder asserts;
    // Both column-major exchanges need a square matrix: on 2 x 3 they assert and neither side is
    // changed.
    M.SetFromColumnMajor(colMajor);
    EXPECT_EQ(ValuesOf(M), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    double sentinel[6] = {-1, -1, -1, -1, -1, -1};
    M.GetColumnMajor(sentinel);
    EXPECT_EQ(std::vector<double>(sentinel, sentinel + 6), std::vector<double>(6, -1.0));
    EXPECT_EQ(asserts.Count(), 2);
}

TEST(Matrix, FourByFourTransforms) {
    Coord p(0, 0, 0);
    CMatrix three(3);
    // Only a 4 x 4 matrix can transform a point.
    EXPECT_FALSE(three.TransformPoint(p));

    CMatrix T;  // 1 x 1: the builders make it 4 x 4 first
    // The builders resize to 4 x 4 first; the translation lands in column 3, rows 0 to 2.
    EXPECT_TRUE(T.MakeTranslation(Coord(1, 2, 3)));
    EXPECT_EQ(T.GetRows(), 4);
    EXPECT_EQ(T.GetCols(), 4);
    EXPECT_EQ(T.Get(0, 3), 1.0);
    EXPECT_EQ(T.Get(2, 3), 3.0);
    EXPECT_TRUE(T.TransformPoint(p));
    EXPECT_EQ(p, Coord(1, 2, 3));

    CMatrix S(2, 7);
    // MakeScaling resizes a 2 x 7 matrix and multiplies each coordinate: (1, 1, 1) becomes (2, 3,
    // 4).
    EXPECT_TRUE(S.MakeScaling(Coord(2, 3, 4)));
    Coord q(1, 1, 1);
    EXPECT_TRUE(S.TransformPoint(q));
    EXPECT_EQ(q, Coord(2, 3, 4));
    // Rebuilding in place replaces every value.
    EXPECT_TRUE(S.MakeTranslation(Coord(-1, 0, 0)));
    q = Coord(1, 1, 1);
    S.TransformPoint(q);
    EXPECT_EQ(q, Coord(0, 1, 1));

    // No division by the fourth component.
    CMatrix P;
    P.MakeIdentity(4);
    P.Set(3, 3, 2.0);
    // The bottom row would give w = 5 * 1 + 2 * 1 = 7 for the point (1, 2, 3), yet the result
    // stays (1, 2, 3).
    P.Set(3, 0, 5.0);
    Coord r(1, 2, 3);
    EXPECT_TRUE(P.TransformPoint(r));
    EXPECT_EQ(r, Coord(1, 2, 3));
}

}  // namespace
