/*
 * Tests CMatrix's symmetric eigenvalue routines and its general eigenvalue routine. Jacobi and
 * JacobiThreshold diagonalize in place by rotations. Tridiagonalize followed by TridiagonalEigen
 * reduces first and then iterates on the diagonal and off-diagonal arrays. ReduceToHessenberg
 * followed by HessenbergEigenvalues handles non-symmetric matrices and gives real and imaginary
 * parts. Each eigen solver returns 1 on success and 0 when its iteration or rotation limit is too
 * small or its arguments are refused, and then leaves the output arrays unwritten.
 * ExpectEigenpairs checks each computed pair against the untouched original.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "DenseMatrixFixtures.h"
#include "math/Matrix.h"

using namespace dense_fixtures;

namespace {

// A v = lambda v for every column v of V with its eigenvalue, and V orthogonal.
void ExpectEigenpairs(const CMatrix& A, const std::vector<double>& values, const CMatrix& V, double tolerance) {
    // The size comes from A's columns; column i of V is paired with values[i], so callers must
    // keep both in the same order.
    const int n = A.GetCols();
    for (int i = 0; i < n; ++i) {
        const CMatrix v = Column(V, i);
        EXPECT_TRUE(Near(A * v, v * values[i], tolerance)) << "eigenpair " << i;
    }
    EXPECT_TRUE(Near(V.Transpose() * V, Identity(n), tolerance));
}

TEST(MatrixJacobi, TwoByTwoNeedsOneRotation) {
    CMatrix A = Make(2, 2, {2, 1, 1, 2}), V;
    double values[2];
    // One rotation is enough: a limit of one is not exceeded.
    ASSERT_EQ(A.Jacobi(values, V, 1, 1e-6), 1);
    // For [2, 1; 1, 2] the trace is 4 and the determinant 3, giving eigenvalues 3 and 1 in that
    // order.
    EXPECT_DOUBLE_EQ(values[0], 3.0);
    EXPECT_DOUBLE_EQ(values[1], 1.0);
    const double s = 1 / std::sqrt(2.0);
    // Column 0, (s, s), belongs to 3 and column 1, (-s, s), to 1: the single rotation is by 45
    // degrees.
    EXPECT_TRUE(Near(V, Make(2, 2, {s, -s, s, s}), 1e-15));
}

TEST(MatrixJacobi, DiagonalMatrixNeedsNoRotation) {
    CMatrix A = Make(3, 3, {5, 0, 0, 0, -1, 0, 0, 0, 2}), V;
    double values[3];
    // A diagonal matrix succeeds with a limit of zero rotations, returns its diagonal in its
    // original order and leaves V exactly the identity.
    ASSERT_EQ(A.Jacobi(values, V, 0, 1e-6), 1);
    EXPECT_EQ(std::vector<double>(values, values + 3), (std::vector<double>{5, -1, 2}));
    EXPECT_TRUE(V == Identity(3));
}

TEST(MatrixJacobi, RotationLimit) {
    CMatrix A = Make(3, 3, {4, 1, 2, 1, 3, 0.5, 2, 0.5, 1}), V;
    double values[3] = {-7, -7, -7};
    // One rotation cannot clear every off-diagonal entry of this 3 x 3 matrix, so the limit is
    // exceeded and 0 is returned.
    EXPECT_EQ(A.Jacobi(values, V, 1, 1e-6), 0);
    EXPECT_EQ(values[0], -7.0);  // not written
}

TEST(MatrixJacobi, EigenvectorsAreTheColumns) {
    for (int n : {3, 5, 7}) {
        SCOPED_TRACE(n);
        const CMatrix A = RandomSymmetric(n, 500 + n);
        CMatrix work = A, V;
        std::vector<double> values(n);
        // A limit of 1000 rotations and a tolerance of 1e-14 leave enough room to converge for
        // every size tried.
        ASSERT_EQ(work.Jacobi(values.data(), V, 1000, 1e-14), 1);
        ExpectEigenpairs(A, values, V, 1e-12);
    }
    // The 3 x 3 use: the largest eigenvalue's vector is its column of V.
    const CMatrix C = Make(3, 3, {2, 1, 0, 1, 2, 0, 0, 0, 1});
    CMatrix work = C, V;
    double values[3];
    ASSERT_EQ(work.Jacobi(values, V, 60, 1e-6), 1);
    // The order of the eigenvalues is not fixed, so the largest one is located by value, and its
    // column of V is checked only up to sign.
    const int largest = static_cast<int>(std::max_element(values, values + 3) - values);
    EXPECT_NEAR(values[largest], 3.0, 1e-12);
    const double s = 1 / std::sqrt(2.0);
    EXPECT_NEAR(std::fabs(V.Get(0, largest)), s, 1e-12);
    EXPECT_NEAR(std::fabs(V.Get(1, largest)), s, 1e-12);
    EXPECT_NEAR(V.Get(2, largest), 0.0, 1e-12);
}

TEST(MatrixJacobiThreshold, Eigenpairs) {
    for (int n : {1, 2, 4, 6}) {
        SCOPED_TRACE(n);
        const CMatrix A = RandomSymmetric(n, 700 + n);
        CMatrix work = A, V;
        std::vector<double> values(n);
        // JacobiThreshold takes no rotation limit, only the tolerance.
        ASSERT_EQ(work.JacobiThreshold(values.data(), V, 1e-14), 1);
        ExpectEigenpairs(A, values, V, 1e-12);
    }
}

TEST(MatrixJacobiThreshold, NonPositiveToleranceIsRefused) {
    // With eps <= 0 this matrix, which becomes exactly diagonal, never stops.
    for (double eps : {0.0, -1e-6}) {
        CMatrix A = Make(2, 2, {2, 1, 1, 2}), V;
        double values[2] = {-7, -7};
        // A tolerance of zero or below is refused with 0, before anything is written into values.
        EXPECT_EQ(A.JacobiThreshold(values, V, eps), 0);
        EXPECT_EQ(values[0], -7.0);
    }
}

TEST(MatrixTridiagonal, SmallMatricesAreAlreadyTridiagonal) {
    CMatrix A = Make(2, 2, {1, 2, 2, 3}), Q, T;
    double diag[2], off[2];
    // A 2 x 2 matrix comes back unchanged as T with Q the identity; off[0] holds the subdiagonal
    // entry 2 and the last off entry is set to 0.
    ASSERT_EQ(A.Tridiagonalize(Q, T, diag, off), 1);
    EXPECT_TRUE(T == A);
    EXPECT_TRUE(Q == Identity(2));
    EXPECT_EQ(off[0], 2.0);
    EXPECT_EQ(off[1], 0.0);

    CMatrix one = Make(1, 1, {4});
    ASSERT_EQ(one.Tridiagonalize(Q, T, diag, off), 1);
    EXPECT_TRUE(Q == Identity(1));
    EXPECT_TRUE(T == one);
    EXPECT_EQ(diag[0], 4.0);
    EXPECT_EQ(off[0], 0.0);

    // A null diagonal array is refused.
    EXPECT_EQ(A.Tridiagonalize(Q, T, nullptr, off), 0);
}

TEST(MatrixTridiagonal, ReductionAndQLGiveEigenpairs) {
    for (int n : {3, 5, 8}) {
        SCOPED_TRACE(n);
        const CMatrix A = RandomSymmetric(n, 900 + n);
        CMatrix Q, T;
        std::vector<double> diag(n), off(n);
        // Tridiagonalize is called on the const A, so the original stays intact for the eigenpair
        // check afterwards.
        ASSERT_EQ(A.Tridiagonalize(Q, T, diag.data(), off.data()), 1);
        EXPECT_TRUE(Near(Q * T * Q.Transpose(), A, 1e-12));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (std::abs(i - j) > 1) {
                    EXPECT_EQ(T.Get(i, j), 0.0);
                }
        // off[i] holds the subdiagonal entry T(i + 1, i).
        for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(T.Get(i + 1, i), off[i]);

        // The Q from the reduction is passed in and its columns turn into eigenvectors of A, while
        // diag is overwritten with the eigenvalues.
        ASSERT_EQ(CMatrix::TridiagonalEigen(diag.data(), off.data(), Q, 60, 1e-15), 1);
        ExpectEigenpairs(A, diag, Q, 1e-12);
    }
}

TEST(MatrixTridiagonal, IterationLimitAndOrderingPass) {
    CMatrix A = Make(2, 2, {2, 1, 1, 2}), Q, T;
    double diag[2], off[2];
    ASSERT_EQ(A.Tridiagonalize(Q, T, diag, off), 1);
    // With a nonzero off-diagonal entry and an iteration limit of zero, TridiagonalEigen returns
    // 0.
    EXPECT_EQ(CMatrix::TridiagonalEigen(diag, off, Q, 0, 1e-12), 0);

    // Already diagonal: no iteration, then one ordering pass that stops at the
    // first larger value, so [2, 3, 1] only becomes [2, 1, 3].
    double d[3] = {2, 3, 1}, e[3] = {0, 0, 0};
    CMatrix V = Identity(3);
    ASSERT_EQ(CMatrix::TridiagonalEigen(d, e, V, 0, 1e-12), 1);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{2, 1, 3}));
    // The single swap of 3 and 1 also swaps columns 1 and 2 of V, so the vectors stay paired with
    // their values.
    EXPECT_TRUE(V == Make(3, 3, {1, 0, 0, 0, 0, 1, 0, 1, 0}));
}

TEST(MatrixHessenberg, HandPickedEigenvalues) {
    double re[2], im[2];
    CMatrix rotation = Make(2, 2, {0, -1, 1, 0});
    // A quarter-turn rotation has eigenvalues -i and +i, which come back as real parts 0 and
    // imaginary parts -1 then +1.
    ASSERT_EQ(rotation.HessenbergEigenvalues(re, im, 60, 1e-12), 1);
    EXPECT_EQ(re[0], 0.0);
    EXPECT_EQ(re[1], 0.0);
    EXPECT_EQ(im[0], -1.0);
    EXPECT_EQ(im[1], 1.0);

    CMatrix diagonal = Make(2, 2, {2, 0, 0, 3});
    ASSERT_EQ(diagonal.HessenbergEigenvalues(re, im, 60, 1e-12), 1);
    EXPECT_EQ(re[0], 2.0);
    EXPECT_EQ(re[1], 3.0);
    EXPECT_EQ(im[0], 0.0);
    EXPECT_EQ(im[1], 0.0);
}

// A = S D S^-1 with D holding 1, 2, 5 and the pair 0.5 +- 3i as a 2 x 2 block.
TEST(MatrixHessenberg, GeneralMatrixKeepsItsEigenvalues) {
    const int n = 5;
    CMatrix D(n, n);
    D.Set(0, 0, 1.0);
    D.Set(1, 1, 2.0);
    D.Set(2, 2, 5.0);
    D.Set(3, 3, 0.5);
    D.Set(3, 4, -3.0);
    D.Set(4, 3, 3.0);
    D.Set(4, 4, 0.5);
    const CMatrix S = Random(n, n, 1234) + Identity(n) * 2.0;
    CMatrix Sinv = S;
    ASSERT_EQ(Sinv.Invert(), 1);
    // S D S^-1 is similar to D, so H has the same five eigenvalues as D.
    CMatrix H = S * D * Sinv;
    const double traceBefore = H.Get(0, 0) + H.Get(1, 1) + H.Get(2, 2) + H.Get(3, 3) + H.Get(4, 4);

    // ReduceToHessenberg works in place and keeps the trace, which is checked against the value
    // taken before the reduction.
    H.ReduceToHessenberg();
    double trace = 0.0;
    for (int i = 0; i < n; ++i) {
        trace += H.Get(i, i);
        // Every entry below the first subdiagonal must be exactly zero, not merely small.
        for (int j = 0; j + 1 < i; ++j) EXPECT_EQ(H.Get(i, j), 0.0) << i << "," << j;
    }
    EXPECT_NEAR(trace, traceBefore, 1e-12);

    std::vector<double> re(n), im(n);
    ASSERT_EQ(H.HessenbergEigenvalues(re.data(), im.data(), 60, 1e-15), 1);
    std::vector<std::complex<double>> found;
    for (int i = 0; i < n; ++i) found.emplace_back(re[i], im[i]);
    // The results are sorted by real part and then by imaginary part, so they line up with the
    // expected list whatever order the iteration produced.
    auto less = [](const std::complex<double>& a, const std::complex<double>& b) {
        return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
    };
    std::sort(found.begin(), found.end(), less);
    const std::complex<double> expected[] = {{0.5, -3}, {0.5, 3}, {1, 0}, {2, 0}, {5, 0}};
    for (int i = 0; i < n; ++i) EXPECT_LT(std::abs(found[i] - expected[i]), 1e-9) << found[i];
}

TEST(MatrixHessenberg, IterationLimit) {
    CMatrix A = Random(4, 4, 77);
    A.ReduceToHessenberg();
    double re[4], im[4];
    // An iteration limit of zero on a general 4 x 4 Hessenberg matrix makes the call return 0.
    EXPECT_EQ(A.HessenbergEigenvalues(re, im, 0, 1e-15), 0);
}

}  // namespace
