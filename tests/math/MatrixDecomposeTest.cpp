/*
 * Tests CMatrix's inversions (general, complex, symmetric and Toeplitz), its Determinant and Rank,
 * and its Cholesky, LU and QR factorizations. Each inversion and factorization returns 1 on
 * success and 0 on refusal. The inversions and the Cholesky and QR factors overwrite the matrix
 * they are called on, so each check works on a copy and keeps the input for comparison. Results
 * are checked against hand-worked values, or the original is rebuilt from the inverse or the
 * factors within a tolerance. Shape refusals must leave the matrix unchanged and raise one
 * assertion each, which AssertRecorder counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/AssertRecorder.h"
#include "DenseMatrixFixtures.h"
#include "math/Matrix.h"

using namespace dense_fixtures;

namespace {

// A quiet NaN makes a matrix whose every pivot candidate is NaN, so no comparison with it can ever
// pick a usable pivot.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MatrixInvert, HandPickedCases) {
    // A row swap is its own inverse, so success must give back exactly the same four values.
    CMatrix swap = Make(2, 2, {0, 1, 1, 0});
    ASSERT_EQ(swap.Invert(), 1);
    EXPECT_EQ(ValuesOf(swap), (std::vector<double>{0, 1, 1, 0}));

    CMatrix singular = Make(2, 2, {1, 2, 2, 4});
    EXPECT_EQ(singular.Invert(), 0);
    CMatrix broken = Make(2, 2, {kNaN, kNaN, kNaN, kNaN});
    EXPECT_EQ(broken.Invert(), 0);  // a NaN pivot counts as zero

    // A diagonal matrix inverts entry by entry: 2 gives 0.5, 4 gives 0.25 and -8 gives -0.125, and
    // every off-diagonal zero must stay exactly zero.
    CMatrix diag = Make(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, -8});
    ASSERT_EQ(diag.Invert(), 1);
    EXPECT_EQ(ValuesOf(diag), (std::vector<double>{0.5, 0, 0, 0, 0.25, 0, 0, 0, -0.125}));
}

TEST(MatrixInvert, TimesTheOriginalGivesTheIdentity) {
    for (int n : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(n);
        const CMatrix A = Random(n, n, 100 + n);
        // The inverse is computed on a copy so that A can be multiplied with it in both orders
        // afterwards.
        CMatrix inverse = A;
        ASSERT_EQ(inverse.Invert(), 1);
        EXPECT_TRUE(Near(A * inverse, Identity(n), 1e-10));
        EXPECT_TRUE(Near(inverse * A, Identity(n), 1e-10));
    }
}

TEST(MatrixInvert, NonSquareIsRefused) {
    // The recorder counts assertions raised inside CMatrix: each of the three refused inversions
    // must raise exactly one.
    testsupport::AssertRecorder asserts;
    CMatrix A = Random(2, 3, 1);
    const CMatrix before = A;
    EXPECT_EQ(A.Invert(), 0);
    EXPECT_EQ(A.InvertSymmetric(), 0);
    EXPECT_EQ(A.InvertToeplitz(), 0);
    EXPECT_TRUE(A == before);
    EXPECT_EQ(asserts.Count(), 3);
}

TEST(MatrixInvertComplex, InverseOfAComplexMatrix) {
    // The 1 x 1 complex matrix 0 + 2i has inverse 1 / (2i) = -0.5i, so the real part must end as 0
    // and the imaginary part as -0.5.
    CMatrix re = Make(1, 1, {0}), im = Make(1, 1, {2});
    ASSERT_EQ(re.InvertComplex(im), 1);
    EXPECT_EQ(re.Get(0, 0), 0.0);
    EXPECT_EQ(im.Get(0, 0), -0.5);

    for (int n : {2, 4}) {
        const CMatrix A = Random(n, n, 7 * n), B = Random(n, n, 7 * n + 1);
        CMatrix C = A, D = B;
        ASSERT_EQ(C.InvertComplex(D), 1);
        CMatrix pr, pi;
        // Multiplying (A + iB) by its inverse (C + iD) must give the identity as real part and an
        // all-zero imaginary part.
        ASSERT_EQ(CMatrix::ComplexMultiply(A, B, C, D, pr, pi), 1);
        EXPECT_TRUE(Near(pr, Identity(n), 1e-10));
        EXPECT_TRUE(Near(pi, CMatrix(n, n), 1e-10));
    }

    // The all-zero complex matrix has no inverse.
    CMatrix zr(2, 2), zi(2, 2);
    EXPECT_EQ(zr.InvertComplex(zi), 0);
}

TEST(MatrixInvertSymmetric, PositiveDefinite) {
    // The determinant is 4 * 3 - 2 * 2 = 8, so the inverse is [3, -2; -2, 4] / 8 = [0.375, -0.25;
    // -0.25, 0.5].
    CMatrix A = Make(2, 2, {4, 2, 2, 3});
    ASSERT_EQ(A.InvertSymmetric(), 1);
    EXPECT_EQ(ValuesOf(A), (std::vector<double>{0.375, -0.25, -0.25, 0.5}));

    const CMatrix S = RandomSpd(6, 3);
    CMatrix inverse = S;
    ASSERT_EQ(inverse.InvertSymmetric(), 1);
    EXPECT_TRUE(Near(S * inverse, Identity(6), 1e-10));

    CMatrix zero(3, 3);
    EXPECT_EQ(zero.InvertSymmetric(), 0);
}

TEST(MatrixInvertToeplitz, TrenchRecursion) {
    // The determinant is 2 * 2 - 1 * 1 = 3, so the inverse is [2, -1; -1, 2] / 3.
    CMatrix A = Make(2, 2, {2, 1, 1, 2});
    ASSERT_EQ(A.InvertToeplitz(), 1);
    EXPECT_TRUE(Near(A, Make(2, 2, {2.0 / 3, -1.0 / 3, -1.0 / 3, 2.0 / 3}), 1e-15));

    // This is refused even though Invert handled the very same matrix above: a zero leading entry
    // is enough to make InvertToeplitz return 0.
    CMatrix leadingZero = Make(2, 2, {0, 1, 1, 0});
    EXPECT_EQ(leadingZero.InvertToeplitz(), 0);

    // A non-symmetric Toeplitz matrix: first row t, first column u.
    const double t[] = {4, 1, -0.5, 0.25, 0.1};
    const double u[] = {4, 2, 0.3, -0.7, 0.2};
    const int n = 5;
    CMatrix T(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) T.Set(i, j, j >= i ? t[j - i] : u[i - j]);
    CMatrix inverse = T;
    ASSERT_EQ(inverse.InvertToeplitz(), 1);
    EXPECT_TRUE(Near(T * inverse, Identity(n), 1e-12));
}

TEST(MatrixInvertToeplitz, OneByOneTakesTheReciprocal) {
    CMatrix A = Make(1, 1, {4});
    ASSERT_EQ(A.InvertToeplitz(), 1);
    EXPECT_EQ(A.Get(0, 0), 0.25);
    // A zero 1 x 1 matrix is refused and its entry must still read 0.
    CMatrix zero = Make(1, 1, {0});
    EXPECT_EQ(zero.InvertToeplitz(), 0);
    EXPECT_EQ(zero.Get(0, 0), 0.0);
}

TEST(MatrixDeterminant, ExactInput) {
    struct Case {
        int n;
        std::vector<double> values;
        double det;
    };
    // Worked values: the 3 x 3 case expands to 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = -3,
    // and for the 4 x 4 tridiagonal case with 2 on the diagonal and 1 beside it the leading minors
    // are 2, 3, 4, 5.
    const Case cases[] = {
        {2, {0, 1, 1, 0}, -1.0},  // pivot found at (0, 1): one column swap
        {1, {5}, 5.0},
        {2, {1, 2, 2, 4}, 0.0},
        {3, {2, 0, 0, 0, 3, 0, 0, 0, 4}, 24.0},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 10}, -3.0},
        {4, {2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2}, 5.0},
    };
    for (const Case& c : cases) {
        CMatrix A = Make(c.n, c.n, c.values);
        EXPECT_NEAR(A.Determinant(), c.det, 1e-12) << c.n;
    }
}

TEST(MatrixRank, ExactInput) {
    struct Case {
        int rows, cols;
        std::vector<double> values;
        int rank;
    };
    // Worked ranks: the 3 x 2 case repeats the row (1, 1) around a zero row; in the 3 x 4 case the
    // second row is twice the first and the third is independent of it.
    const Case cases[] = {
        {3, 2, {1, 1, 0, 0, 1, 1}, 1},
        {2, 3, {0, 0, 0, 0, 0, 0}, 0},
        {3, 4, {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1}, 2},
        {4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 4},
        {2, 5, {1, 2, 4, 8, 16, 1, 1, 1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        CMatrix A = Make(c.rows, c.cols, c.values);
        EXPECT_EQ(A.Rank(), c.rank) << c.rows << "x" << c.cols;
    }
}

TEST(MatrixCholesky, FactorReproducesTheMatrix) {
    CMatrix A = Make(2, 2, {4, 2, 2, 3});
    double det = 0.0;
    // Worked factor: l00 = sqrt(4) = 2, l10 = 2 / 2 = 1 and l11 = sqrt(3 - 1) = sqrt(2); det is (2
    // * sqrt(2))^2 = 8, the determinant of the original matrix.
    ASSERT_EQ(A.DecomposeCholesky(&det), 1);
    EXPECT_EQ(ValuesOf(A), (std::vector<double>{2, 0, 1, std::sqrt(2.0)}));
    EXPECT_DOUBLE_EQ(det, 8.0);

    CMatrix indefinite = Make(2, 2, {1, 2, 2, 1});
    det = -1.0;
    EXPECT_EQ(indefinite.DecomposeCholesky(&det), 0);
    EXPECT_EQ(det, -1.0);  // not written on failure

    const CMatrix S = RandomSpd(5, 11);
    CMatrix L = S;
    ASSERT_EQ(L.DecomposeCholesky(&det), 1);
    // The factor overwrites the matrix as lower triangular L with L L^T = S, and the loop below
    // checks that every entry above the diagonal is exactly zero.
    EXPECT_TRUE(Near(L * L.Transpose(), S, 1e-12));
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_EQ(L.Get(i, j), 0.0);
    CMatrix copy = S;
    // The tolerance scales with |det|, so the check stays relative whatever size the determinant
    // has.
    EXPECT_NEAR(det, copy.Determinant(), 1e-9 * std::fabs(det));
}

TEST(MatrixLU, FactorsReproduceTheMatrix) {
    CMatrix noPivot = Make(2, 2, {0, 1, 1, 0});
    CMatrix L, U;
    // The zero at (0, 0) makes DecomposeLU return 0 even though the matrix is invertible.
    EXPECT_EQ(noPivot.DecomposeLU(L, U), 0);

    for (int n : {1, 3, 6}) {
        SCOPED_TRACE(n);
        const CMatrix A = Random(n, n, 40 + n) + Identity(n) * 4.0;
        CMatrix work = A;
        ASSERT_EQ(work.DecomposeLU(L, U), 1);
        // L must carry a unit diagonal with zeros above it and U zeros below its diagonal, which
        // the loops below check entry by entry.
        EXPECT_TRUE(Near(L * U, A, 1e-12));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(L.Get(i, i), 1.0);
            for (int j = i + 1; j < n; ++j) {
                EXPECT_EQ(L.Get(i, j), 0.0);
                EXPECT_EQ(U.Get(j, i), 0.0);
            }
        }
    }
}

TEST(MatrixQR, HouseholderFactorsReproduceTheMatrix) {
    CMatrix wide = Random(2, 3, 5);
    const CMatrix wideBefore = wide;
    CMatrix Q;
    // A matrix with fewer rows than columns is refused and must be left exactly as it was.
    EXPECT_EQ(wide.DecomposeQR(Q), 0);
    EXPECT_TRUE(wide == wideBefore);

    const int shapes[][2] = {{3, 3}, {5, 3}, {4, 1}, {6, 6}};
    for (const auto& shape : shapes) {
        const int m = shape[0], n = shape[1];
        SCOPED_TRACE(testing::Message() << m << "x" << n);
        const CMatrix A = Random(m, n, 60 + m * n);
        CMatrix R = A;
        // R is overwritten in place and Q comes back as an m x m orthogonal matrix; entries of R
        // below the diagonal must be exactly zero.
        ASSERT_EQ(R.DecomposeQR(Q), 1);
        EXPECT_EQ(Q.GetRows(), m);
        EXPECT_TRUE(Near(Q * R, A, 1e-12));
        EXPECT_TRUE(Near(Q.Transpose() * Q, Identity(m), 1e-12));
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < i && j < n; ++j) EXPECT_EQ(R.Get(i, j), 0.0);
    }

    CMatrix zeroColumn = Make(3, 2, {0, 1, 0, 2, 0, 3});
    // A first column of zeros makes the factorization return 0.
    EXPECT_EQ(zeroColumn.DecomposeQR(Q), 0);
}

}  // namespace
