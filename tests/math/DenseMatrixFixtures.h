/*
 * Builders and comparisons for the dense-matrix tests. Make copies a flat list into a CMatrix of
 * the given shape, and ValuesOf reads rows × cols values back from the same storage. Random seeds
 * its own generator, so the same seed always gives the same matrix. RandomSpd and RandomSymmetric
 * build on Random. Near returns an AssertionResult for EXPECT_TRUE and checks shapes before
 * values.
 */
#pragma once
// Small builders and comparisons for the dense-matrix tests.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "math/Matrix.h"

namespace dense_fixtures {

inline CMatrix Make(int rows, int cols, std::vector<double> values) { return CMatrix(rows, cols, values.data()); }

inline std::vector<double> ValuesOf(const CMatrix& M) {
    return std::vector<double>(M.Values(), M.Values() + M.GetRows() * M.GetCols());
}

inline CMatrix Identity(int n) {
    CMatrix I;
    I.MakeIdentity(n);
    return I;
}

// Entries uniform in [-1, 1], reproducible from the seed.
inline CMatrix Random(int rows, int cols, unsigned seed) {
    // The generator is local, so each call with the same seed fills rows in the same order with
    // the same values.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    CMatrix M(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) M.Set(r, c, dist(rng));
    return M;
}

// Symmetric positive definite: B Bt + n I.
inline CMatrix RandomSpd(int n, unsigned seed) {
    const CMatrix B = Random(n, n, seed);
    return B * B.Transpose() + Identity(n) * static_cast<double>(n);
}

inline CMatrix RandomSymmetric(int n, unsigned seed) {
    const CMatrix B = Random(n, n, seed);
    return (B + B.Transpose()) * 0.5;
}

inline double MaxAbsDifference(const CMatrix& a, const CMatrix& b) {
    // The loops use a's shape, so callers must pass matrices of equal shape. Near checks this
    // first.
    double worst = 0.0;
    for (int r = 0; r < a.GetRows(); ++r)
        for (int c = 0; c < a.GetCols(); ++c) worst = std::fmax(worst, std::fabs(a.Get(r, c) - b.Get(r, c)));
    return worst;
}

inline ::testing::AssertionResult Near(const CMatrix& a, const CMatrix& b, double tolerance) {
    if (a.GetRows() != b.GetRows() || a.GetCols() != b.GetCols())
        return ::testing::AssertionFailure()
               << "shapes " << a.GetRows() << "x" << a.GetCols() << " and " << b.GetRows() << "x" << b.GetCols();
    const double worst = MaxAbsDifference(a, b);
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    // The message prints both matrices in full through Format.
    return ::testing::AssertionFailure() << "largest difference " << worst << " > " << tolerance << "\n"
                                         << a.Format(" ", 1) << "\nvs\n"
                                         << b.Format(" ", 1);
}

inline CMatrix Column(const CMatrix& M, int c) {
    CMatrix v(M.GetRows(), 1);
    for (int r = 0; r < M.GetRows(); ++r) v.Set(r, 0, M.Get(r, c));
    return v;
}

}  // namespace dense_fixtures
