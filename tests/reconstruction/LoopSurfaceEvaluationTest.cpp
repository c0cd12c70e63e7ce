// Exact evaluation of Loop patches from the generated table, against the
// regular box-spline patch, against plain repeated subdivision of the
// control vertices, and at the extraordinary vertex.

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "demodata/LoopTableData.h"
#include "LoopTableFixture.h"
#include "math/Matrix.h"
#include "reconstruction/LoopEigenStructure.h"
#include "reconstruction/LoopSurfaceEvaluation.h"

namespace {

using testsupport::LoopTable;

std::vector<kzVec3d> RandomControls(int K, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<kzVec3d> c(K);
    for (kzVec3d& p : c) p = kzVec3d(d(rng), d(rng), d(rng));
    return c;
}

double Distance(const kzVec3d& a, const kzVec3d& b) { return (a - b).Length(); }

// Parameter points on every sub-patch of levels 1 .. 5, with the corners,
// edges and insides of the sub-patches.
std::vector<std::array<double, 2>> SamplePoints() {
    std::vector<std::array<double, 2>> points;
    const double local[][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {0.5, 0.5}, {0.2, 0.3}, {0.7, 0.1}};
    for (int level = 1; level <= 5; ++level) {
        const double s = std::ldexp(1.0, -level);  // the level's triangle: v + w in [s, 2s]
        for (const auto& p : local) {
            points.push_back({s + s * p[0], s * p[1]});        // k = 0
            points.push_back({s * p[0], s + s * p[1]});        // k = 2
            points.push_back({s - s * p[0], s - s * p[1]});    // k = 1
        }
    }
    return points;
}

// The gathered order of a regular patch's 12 control vertices, by basis
// function: basis function j belongs to control vertex kBasisToControl[j].
constexpr int kBasisToControl[12] = {3, 4, 2, 0, 5, 9, 1, 6, 11, 8, 7, 10};

TEST(EvalRegularPatch, BasisAddsUpToOneAndHasTheLimitMaskAtTheCorner) {
    const double ones[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (double v : {0.0, 0.1, 0.5, 1.0})
        for (double w = 0.0; w <= 1.0 - v + 1e-12; w += 0.25) EXPECT_NEAR(EvalRegularPatch(ones, v, w), 1.0, 1e-15);
    double basis[12];
    loopsurface::RegularBasis(0.0, 0.0, basis);
    const double expected[12] = {1.0 / 12, 1.0 / 12, 1.0 / 12, 0.5, 1.0 / 12, 0, 1.0 / 12, 1.0 / 12, 0, 0, 0, 0};
    for (int j = 0; j < 12; ++j) EXPECT_DOUBLE_EQ(basis[j], expected[j]) << j;
}

TEST(LocateSubPatch, PicksTheLevelWhoseTriangleHoldsThePoint) {
    struct Case {
        double v, w;
        int level, k;
        double lv, lw;
    } cases[] = {
        {0.3, 0.1, 2, 0, 0.2, 0.4},   // the example that the min-of-logs rule put outside its triangle
        {0.6, 0.2, 1, 0, 0.2, 0.4},
        {0.2, 0.2, 2, 1, 0.2, 0.2},
        {0.1, 0.8, 1, 2, 0.2, 0.6},
        {0.25, 0.25, 2, 1, 0.0, 0.0},
        {0.5, 0.25, 1, 1, 0.0, 0.5},  // 1/2 itself takes the next branch
        {0.5, 0.0, 2, 0, 1.0, 0.0},   // v + w = 1/2 starts the finer level
        {1.0, 0.0, 1, 0, 1.0, 0.0},
        {0.0, 1.0 / 64, 7, 2, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const loopsurface::SubPatchPoint p = loopsurface::LocateSubPatch(c.v, c.w);
        EXPECT_EQ(p.level, c.level) << c.v << " " << c.w;
        EXPECT_EQ(p.k, c.k) << c.v << " " << c.w;
        EXPECT_NEAR(p.v, c.lv, 1e-15);
        EXPECT_NEAR(p.w, c.lw, 1e-15);
    }
    for (double v = 0.0; v <= 1.0; v += 0.02)
        for (double w = 0.0; w <= 1.0 - v; w += 0.02) {
            if (v == 0.0 && w == 0.0) continue;
            const loopsurface::SubPatchPoint p = loopsurface::LocateSubPatch(v, w);
            EXPECT_GE(p.v, -1e-12);
            EXPECT_GE(p.w, -1e-12);
            EXPECT_LE(p.v + p.w, 1.0 + 1e-12) << v << " " << w;
        }
}

// Around a regular vertex the whole patch is one box-spline patch.
TEST(EvaluateLoopSurface, RegularValenceGivesTheBoxSplinePatch) {
    const CLoopEigenStructure& record = LoopTable::Get().Record(6);
    const std::vector<kzVec3d> c = RandomControls(12, 6);
    for (const auto& p : SamplePoints()) {
        CMatrix weights;
        const kzVec3d s = EvaluateLoopSurface(c.data(), p[0], p[1], record, weights);
        kzVec3d expected;
        double x[12], y[12], z[12];
        for (int j = 0; j < 12; ++j) {
            const kzVec3d& q = c[kBasisToControl[j]];
            x[j] = q.x();
            y[j] = q.y();
            z[j] = q.z();
        }
        expected = kzVec3d(EvalRegularPatch(x, p[0], p[1]), EvalRegularPatch(y, p[0], p[1]),
                           EvalRegularPatch(z, p[0], p[1]));
        EXPECT_LT(Distance(s, expected), 1e-12) << p[0] << " " << p[1];
    }
}

// The same point by subdividing the control vertices n - 1 times, taking the
// finer level's sub-patch and evaluating it as a box-spline patch.
kzVec3d BySubdivision(const std::vector<kzVec3d>& c, int N, double v, double w) {
    const int K = N + 6;
    const std::vector<double> a = demodata::LoopSubdivisionMatrix(N);
    const std::vector<double> abar = demodata::LoopExtendedSubdivisionMatrix(N);
    const loopsurface::SubPatchPoint p = loopsurface::LocateSubPatch(v, w);
    std::vector<kzVec3d> level = c;
    for (int n = 1; n < p.level; ++n) {
        std::vector<kzVec3d> next(K);
        for (int r = 0; r < K; ++r)
            for (int j = 0; j < K; ++j) next[r] += a[r * K + j] * level[j];
        level = next;
    }
    const std::array<int, 12> rows = demodata::LoopSubPatchRows(N, p.k);
    double x[12], y[12], z[12];
    for (int j = 0; j < 12; ++j) {
        kzVec3d q;
        for (int i = 0; i < K; ++i) q += abar[rows[j] * K + i] * level[i];
        x[j] = q.x();
        y[j] = q.y();
        z[j] = q.z();
    }
    return kzVec3d(EvalRegularPatch(x, p.v, p.w), EvalRegularPatch(y, p.v, p.w),
                   EvalRegularPatch(z, p.v, p.w));
}

TEST(EvaluateLoopSurface, AgreesWithRepeatedSubdivision) {
    for (int N : {3, 4, 5, 7, 9, 12, 50}) {
        const CLoopEigenStructure& record = LoopTable::Get().Record(N);
        const std::vector<kzVec3d> c = RandomControls(N + 6, N);
        // Valence 3's split Jordan block costs about 1e-11.
        const double tolerance = N == 3 ? 1e-9 : 1e-10;
        for (const auto& p : SamplePoints()) {
            CMatrix weights;
            const kzVec3d s = EvaluateLoopSurface(c.data(), p[0], p[1], record, weights);
            EXPECT_LT(Distance(s, BySubdivision(c, N, p[0], p[1])), tolerance)
                << "N " << N << " at " << p[0] << " " << p[1];
        }
    }
}

TEST(EvaluateLoopSurface, WeightsAddUpToOneAndGiveThePoint) {
    for (int N : {3, 6, 8}) {
        const CLoopEigenStructure& record = LoopTable::Get().Record(N);
        const std::vector<kzVec3d> c = RandomControls(N + 6, 100 + N);
        for (const auto& p : SamplePoints()) {
            CMatrix weights;
            const kzVec3d s = EvaluateLoopSurface(c.data(), p[0], p[1], record, weights);
            ASSERT_EQ(weights.GetRows(), N + 6);
            double sum = 0.0;
            kzVec3d combined;
            for (int j = 0; j < N + 6; ++j) {
                sum += weights.Get(j, 0);
                combined += weights.Get(j, 0) * c[j];
            }
            EXPECT_NEAR(sum, 1.0, 1e-10);
            EXPECT_LT(Distance(combined, s), 1e-10);
        }
    }
}

// At the vertex itself the surface is Loop's limit position: the vertex and
// its ring weighted 1 - N chi and chi, chi = 1 / (3 / (8 beta) + N); points
// closing in on it tend to it.
TEST(EvaluateLoopSurface, ExtraordinaryVertexGetsItsLimitPosition) {
    for (int N : {3, 5, 6, 10}) {
        const CLoopEigenStructure& record = LoopTable::Get().Record(N);
        const std::vector<kzVec3d> c = RandomControls(N + 6, 200 + N);
        const double chi = 1.0 / (3.0 / (8.0 * demodata::LoopBeta(N)) + N);
        kzVec3d limit = (1.0 - N * chi) * c[0];
        for (int i = 1; i <= N; ++i) limit += chi * c[i];
        CMatrix weights;
        EXPECT_LT(Distance(EvaluateLoopSurface(c.data(), 0.0, 0.0, record, weights), limit), 1e-12) << N;
        double previous = 1e9;
        for (int level = 4; level <= 28; level += 8) {
            const double t = std::ldexp(1.0, -level);
            const double d = Distance(EvaluateLoopSurface(c.data(), t, 0.5 * t, record, weights), limit);
            EXPECT_LT(d, previous) << N;
            previous = d;
        }
        EXPECT_LT(previous, 1e-6) << N;
    }
}

}  // namespace
