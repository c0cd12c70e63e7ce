/*
 * Tests CMatrix::DecomposeSVD, the ComputeRotation helper and PseudoInverse. DecomposeSVD
 * overwrites the matrix with the diagonal of singular values and fills U (m x m) and V (n x n).
 * ExpectDecomposition then rebuilds the original as U * S * V. Random shapes, hand-picked matrices
 * and an empty matrix are all run through the same check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DenseMatrixFixtures.h"
#include "math/Matrix.h"

using namespace dense_fixtures;

namespace {

// kEps is the tolerance passed to every DecomposeSVD and PseudoInverse call.
const double kEps = 1e-13;

// Checks a finished decomposition of the original matrix A: shapes, zeros
// off the diagonal, ordered non-negative values, U S V = A, V orthogonal and
// the used columns of U orthonormal.
void ExpectDecomposition(const CMatrix& A, const CMatrix& S, const CMatrix& U, const CMatrix& V) {
    // q = min(m, n) is the number of singular values on S's diagonal.
    const int m = A.GetRows(), n = A.GetCols(), q = std::min(m, n);
    ASSERT_EQ(U.GetRows(), m);
    ASSERT_EQ(U.GetCols(), m);
    ASSERT_EQ(V.GetRows(), n);
    ASSERT_EQ(V.GetCols(), n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j) {
                EXPECT_EQ(S.Get(i, j), 0.0) << i << "," << j;
            }
    for (int i = 0; i < q; ++i) {
        EXPECT_GE(S.Get(i, i), 0.0);
        if (i > 0) {
            EXPECT_GE(S.Get(i - 1, i - 1), S.Get(i, i));
        }
    }
    // V enters the product untransposed, so the decomposition hands back the right factor already
    // in transposed form.
    EXPECT_TRUE(Near(U * S * V, A, 1e-12));
    EXPECT_TRUE(Near(V * V.Transpose(), Identity(n), 1e-12));
    for (int i = 0; i < q; ++i)
        for (int j = 0; j < q; ++j) {
            double dot = 0.0;
            for (int r = 0; r < m; ++r) dot += U.Get(r, i) * U.Get(r, j);
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }
    // Columns of U past min(m, n) stay zero.
    for (int j = q; j < m; ++j)
        for (int r = 0; r < m; ++r) EXPECT_EQ(U.Get(r, j), 0.0);
}

TEST(MatrixSVD, ReproducesRandomMatricesOfEveryShape) {
    const int shapes[][2] = {{3, 3}, {2, 5}, {5, 2}, {4, 3}, {3, 4}, {1, 4}, {4, 1}, {6, 6}, {8, 5}};
    for (const auto& shape : shapes) {
        const int m = shape[0], n = shape[1];
        SCOPED_TRACE(testing::Message() << m << "x" << n);
        const CMatrix A = Random(m, n, 300 + 10 * m + n);
        CMatrix S = A, U, V;
        // S starts as a copy of A and is overwritten by the singular values.
        ASSERT_EQ(S.DecomposeSVD(U, V, kEps), 1);
        ExpectDecomposition(A, S, U, V);
    }
}

TEST(MatrixSVD, HandPickedMatrices) {
    struct Case {
        const char* name;
        int m, n;
        std::vector<double> values;
        std::vector<double> singular;
    };
    // Worked values: the rank-one matrix is v v^T with v = (1, 2, 2), so its only nonzero singular
    // value is |v|^2 = 9; [0, 5; 5, 0] has the value 5 twice.
    const Case cases[] = {
        {"diagonal reordered", 2, 2, {3, 0, 0, 4}, {4, 3}},
        {"negative 1x1", 1, 1, {-2}, {2}},
        {"zero", 3, 2, {0, 0, 0, 0, 0, 0}, {0, 0}},
        {"rank one", 3, 3, {1, 2, 2, 2, 4, 4, 2, 4, 4}, {9, 0, 0}},
        {"repeated values", 2, 2, {0, 5, 5, 0}, {5, 5}},
        {"wide with zero row", 2, 3, {1, 0, 0, 0, 0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMatrix A = Make(c.m, c.n, c.values);
        CMatrix S = A, U, V;
        ASSERT_EQ(S.DecomposeSVD(U, V, kEps), 1);
        ExpectDecomposition(A, S, U, V);
        for (size_t i = 0; i < c.singular.size(); ++i) EXPECT_NEAR(S.Get(i, i), c.singular[i], 1e-12);
    }

    // For -2 the sign moves into V: U = 1, S = 2 and V = -1, and 1 * 2 * (-1) gives back -2.
    CMatrix A = Make(1, 1, {-2}), U, V;
    ASSERT_EQ(A.DecomposeSVD(U, V, kEps), 1);
    EXPECT_EQ(ValuesOf(A), std::vector<double>{2});
    EXPECT_EQ(ValuesOf(U), std::vector<double>{1});
    EXPECT_EQ(ValuesOf(V), std::vector<double>{-1});
}

TEST(MatrixSVD, EmptyMatrixHasNoSingularValues) {
    // With zero rows there are no singular values, U has no rows and V comes back as the 3 x 3
    // identity.
    CMatrix A(0, 3), U, V;
    ASSERT_EQ(A.DecomposeSVD(U, V, kEps), 1);
    EXPECT_EQ(U.GetRows(), 0);
    EXPECT_TRUE(V == Identity(3));
}

TEST(MatrixSVD, RotationGenerator) {
    struct Case {
        double f, g;
        double r, z, c, s;
    };
    // Each case lists f, g and the expected r, z, c, s. In the worked cases r = +-sqrt(f^2 + g^2)
    // takes the sign of the input with the larger magnitude, as (-4, 3) gives -5 and (3, -4) gives
    // -5. Then c = f / r and s = g / r. z is s when |f| > |g|, otherwise 1 / c, and 1 when c is 0.
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0},
        {3, 4, 5, 1 / 0.6, 0.6, 0.8},
        {4, 3, 5, 0.6, 0.8, 0.6},
        {-4, 3, -5, -0.6, 0.8, -0.6},
        {3, -4, -5, 1 / -0.6, -0.6, 0.8},
        {0, 2, 2, 1, 0, 1},
    };
    for (const Case& c : cases) {
        double fg[2] = {c.f, c.g}, cs[2];
        CMatrix::ComputeRotation(fg, cs);
        EXPECT_DOUBLE_EQ(fg[0], c.r) << c.f << "," << c.g;
        EXPECT_DOUBLE_EQ(fg[1], c.z) << c.f << "," << c.g;
        EXPECT_DOUBLE_EQ(cs[0], c.c) << c.f << "," << c.g;
        EXPECT_DOUBLE_EQ(cs[1], c.s) << c.f << "," << c.g;
    }
}

TEST(MatrixPseudoInverse, GeneralisedInverse) {
    // The pseudoinverse of diag(1, 0) inverts the nonzero value and keeps the zero.
    CMatrix A = Make(2, 2, {1, 0, 0, 0}), AP, U, V;
    ASSERT_EQ(A.PseudoInverse(AP, U, V, kEps), 1);
    EXPECT_TRUE(Near(AP, Make(2, 2, {1, 0, 0, 0}), 1e-15));

    CMatrix Z(3, 2);
    ASSERT_EQ(Z.PseudoInverse(AP, U, V, kEps), 1);
    // A zero 3 x 2 matrix gives a zero 2 x 3 pseudoinverse: the shape is transposed and nothing is
    // inverted.
    EXPECT_TRUE(AP == CMatrix(2, 3));

    // Full column rank: AP A = I; full row rank: A AP = I.
    for (int wide : {0, 1}) {
        const CMatrix B = wide ? Random(3, 5, 91) : Random(5, 3, 90);
        CMatrix work = B;
        ASSERT_EQ(work.PseudoInverse(AP, U, V, kEps), 1);
        EXPECT_EQ(AP.GetRows(), B.GetCols());
        EXPECT_EQ(AP.GetCols(), B.GetRows());
        // A wide matrix of full row rank gives B * AP = I, and a tall one of full column rank
        // gives AP * B = I; both are 3 x 3.
        const CMatrix product = wide ? B * AP : AP * B;
        EXPECT_TRUE(Near(product, Identity(3), 1e-12));
        EXPECT_TRUE(Near(B * AP * B, B, 1e-12));
    }
}

}  // namespace
