// The simplification's steps on small arrays: boundary flags and constraint
// planes, the pair evaluation and the 4 x 4 solver, the collapse loop's stop
// rules, and the compaction into the result mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "processing/IASimplifyCommand.h"
#include "support/TestMeshes.h"

using namespace testsupport;

namespace {

// A mesh as the simplification's flat arrays: 0-based corners, float
// positions and unit face normals.
struct FlatMesh {
    int nV = 0, nF = 0;
    std::vector<int> F;
    std::vector<kzVec3f> P;
    std::vector<kzVec3f> N;
};

FlatMesh Flatten(const IndexedMesh& m) {
    FlatMesh f;
    f.nV = m.positions.Size();
    f.nF = m.cornersPerFace.Size();
    for (int i = 0; i < f.nV; ++i) f.P.push_back(kzVec3f(m.positions.GetAt(i)));
    for (int i = 0; i < 3 * f.nF; ++i) f.F.push_back(m.corners.GetAt(i) - 1);
    for (int t = 0; t < f.nF; ++t) {
        kzVec3d p0 = m.positions.GetAt(f.F[3 * t]), p1 = m.positions.GetAt(f.F[3 * t + 1]),
                p2 = m.positions.GetAt(f.F[3 * t + 2]);
        kzVec3d n = (p1 - p0).Cross(p2 - p1);
        n.Normalize();
        f.N.push_back(kzVec3f(n));
    }
    return f;
}

struct Quadrics {
    std::vector<int> B;
    std::vector<float> Q;  // 16 per vertex
    CVertexLists candidates;
};

Quadrics VertexQuadrics(const FlatMesh& m) {
    Quadrics q;
    CVertexLists corners;
    CIASimplifyCommand::BuildIncidentCorners(m.nV, m.nF, m.F.data(), corners);
    q.B.assign(m.nV, -1);
    CIASimplifyCommand::ComputeBoundaryFlags(m.nV, m.F.data(), corners, q.B.data());
    CIASimplifyCommand::CollectCandidates(m.nV, m.F.data(), corners, q.candidates);
    std::vector<float> faceQ(16 * size_t(m.nF));
    CIASimplifyCommand::ComputeFaceQuadrics(m.nF, m.F.data(), m.P.data(), m.N.data(), faceQ.data());
    q.Q.assign(16 * size_t(m.nV), -1.0f);
    CIASimplifyCommand::ComputeVertexQuadrics(m.nV, q.B.data(), corners, m.F.data(), m.P.data(),
                                              m.N.data(), faceQ.data(), q.Q.data());
    return q;
}

// (p, 1) Q (p, 1)^T over the full matrix, in double.
double Evaluate(const float* Q, double x, double y, double z) {
    const double p[4] = {x, y, z, 1.0};
    double sum = 0.0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) sum += p[r] * Q[4 * r + c] * p[c];
    }
    return sum;
}

using Plane = std::array<double, 4>;  // a x + b y + c z + d, any scale

double SquaredDistances(const std::vector<Plane>& planes, double x, double y, double z) {
    double sum = 0.0;
    for (const Plane& p : planes) {
        const double s = (p[0] * x + p[1] * y + p[2] * z + p[3]) /
                         std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        sum += s * s;
    }
    return sum;
}

std::vector<Plane> Repeat(int n, Plane p) { return std::vector<Plane>(n, p); }
std::vector<Plane> Join(std::vector<Plane> a, const std::vector<Plane>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Boundary flags and constraint planes --------------------------------

TEST(SimplifyBoundary, FlagsMarkExactlyTheBorderVertices) {
    // PlanarGrid(2, 2): vertex j * 3 + i at (i, j); only the centre 4 is inside.
    Quadrics grid = VertexQuadrics(Flatten(meshes::PlanarGrid(2, 2)));
    EXPECT_EQ(grid.B, (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1}));

    Quadrics closed = VertexQuadrics(Flatten(meshes::Icosahedron()));
    EXPECT_EQ(std::count(closed.B.begin(), closed.B.end(), 1), 0);

    Quadrics fan = VertexQuadrics(Flatten(meshes::DiscFan(5)));
    EXPECT_EQ(fan.B, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

// The vertex quadric of a flat grid is the sum of squared distances to its
// face planes (z = 0) and to the planes perpendicular to the faces through
// each edge from the vertex to another border vertex, once per face at that
// edge: border edges give one plane, interior edges between two border
// vertices (the grid's diagonals at the corners) two.
struct PlaneCase {
    std::string name;
    int nx, ny, vertex;
    std::vector<Plane> planes;
};

void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class SimplifyConstraintPlanes : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(SimplifyConstraintPlanes, VertexQuadricIsTheSumOfItsPlanes) {
    const PlaneCase& c = GetParam();
    Quadrics q = VertexQuadrics(Flatten(meshes::PlanarGrid(c.nx, c.ny)));
    const float* Q = q.Q.data() + 16 * c.vertex;
    const double points[][3] = {{0, 0, 0}, {0.3, -0.7, 0.2}, {2, 1, -1}, {-1.5, 0.5, 3}, {1, 1, 0}};
    for (const auto& p : points) {
        EXPECT_NEAR(Evaluate(Q, p[0], p[1], p[2]), SquaredDistances(c.planes, p[0], p[1], p[2]),
                    1e-5)
            << "at (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, SimplifyConstraintPlanes,
    ::testing::Values(
        // One square (0,0) (1,0) (0,1) (1,1) cut along the diagonal 0-3; all
        // four vertices lie on the border, so the diagonal counts too.
        PlaneCase{"square_corner_on_diagonal", 1, 1, 0,
                  Join(Repeat(2, {0, 0, 1, 0}),
                       {{0, 1, 0, 0}, {1, 0, 0, 0}, {1, -1, 0, 0}, {1, -1, 0, 0}})},
        PlaneCase{
            "square_corner_off_diagonal", 1, 1, 1, {{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, -1}}},
        // 2 x 2 grid: vertex 1 at (1, 0) has the border edges to 0 and 2 and
        // the diagonal to 5 at (2, 1), a border vertex, in two faces.
        PlaneCase{"grid_border_middle", 2, 2, 1,
                  Join(Repeat(3, {0, 0, 1, 0}),
                       {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, -1, 0, -1}, {1, -1, 0, -1}})},
        // The centre is inside: six face planes and nothing else.
        PlaneCase{"grid_centre", 2, 2, 4, Repeat(6, {0, 0, 1, 0})}));

TEST(SimplifyBoundary, PlanesThatCannotBeFormedAreLeftOut) {
    // A border edge of zero length (vertex 1 moved onto vertex 0) and a face
    // whose stored normal is zero: no plane for them, no exception, and the
    // planes that can be formed are still there.
    FlatMesh m = Flatten(meshes::PlanarGrid(1, 1));
    m.P[1] = m.P[0];
    m.N[1] = kzVec3f(0, 0, 0);  // face (0, 3, 2)
    Quadrics q;
    ASSERT_NO_THROW(q = VertexQuadrics(m));
    for (float v : q.Q) EXPECT_TRUE(std::isfinite(v));
    // Vertex 0: face 0 brings z = 0 and its diagonal plane; the zero edge to
    // vertex 1 and everything of face 1 give nothing.
    const float* Q0 = q.Q.data();
    for (double x : {-1.0, 0.5, 2.0}) {
        EXPECT_NEAR(Evaluate(Q0, x, 0.25, 0.5),
                    SquaredDistances({{0, 0, 1, 0}, {1, -1, 0, 0}}, x, 0.25, 0.5), 1e-5);
    }
}

TEST(SimplifyCandidates, EveryEdgeOnceAtItsLowerEndInOrderOfAppearance) {
    // Faces (0,1,2) and (2,1,3): edges 0-1, 1-2, 2-0, then 1-3, 3-2.
    FlatMesh m;
    m.nV = 4;
    m.nF = 2;
    m.F = {0, 1, 2, 2, 1, 3};
    m.P.assign(4, kzVec3f());
    m.N.assign(2, kzVec3f(0, 0, 1));
    Quadrics q = VertexQuadrics(m);
    auto list = [&](int v) { return std::vector<int>(q.candidates.Begin(v), q.candidates.End(v)); };
    EXPECT_EQ(list(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(list(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(list(2), (std::vector<int>{3}));
    EXPECT_EQ(list(3), (std::vector<int>{}));
}

// ---- Linear solve --------------------------------------------------------

// Solves rows (copied) with right-hand side b; returns the flag, x in b.
int Solve(std::vector<std::array<float, 4>> rows, std::array<float, 4>& b) {
    float* A[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    return CIASimplifyCommand::SolveLinearSystem(4, A, b.data());
}

std::array<float, 4> Multiply(const std::vector<std::array<float, 4>>& rows,
                              const std::array<float, 4>& x) {
    std::array<float, 4> b{};
    for (int r = 0; r < 4; ++r) {
        double s = 0;
        for (int c = 0; c < 4; ++c) s += double(rows[r][c]) * x[c];
        b[r] = float(s);
    }
    return b;
}

TEST(SimplifySolve, EveryRowOrderOfASystemGivesItsSolution) {
    // Zeros on the diagonal in most orders, so rows and columns must both be
    // exchanged; the solution must come back in the original unknown order.
    const std::vector<std::array<float, 4>> base = {
        {{0, 2, 0, 1}}, {{3, 0, 1, 0}}, {{0, 1, 0, 5}}, {{1, 0, 4, 0}}};
    const std::array<float, 4> x = {{1, -2, 3, 0.5f}};
    std::array<int, 4> order = {{0, 1, 2, 3}};
    int cases = 0;
    do {
        std::vector<std::array<float, 4>> rows;
        for (int r : order) rows.push_back(base[r]);
        std::array<float, 4> b = Multiply(rows, x);
        ASSERT_EQ(Solve(rows, b), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], x[i], 1e-5) << "unknown " << i << ", case " << cases;
        ++cases;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(cases, 24);
}

TEST(SimplifySolve, QuadricSystemGivesThePlanesMeetingPoint) {
    // Planes x = 1, y = 2, z = 3 as a quadric: the minimiser is their corner.
    std::vector<std::array<float, 4>> rows = {
        {{1, 0, 0, -1}}, {{0, 1, 0, -2}}, {{0, 0, 1, -3}}, {{0, 0, 0, 1}}};
    std::array<float, 4> b = {{0, 0, 0, 1}};
    ASSERT_EQ(Solve(rows, b), 1);
    EXPECT_FLOAT_EQ(b[0], 1);
    EXPECT_FLOAT_EQ(b[1], 2);
    EXPECT_FLOAT_EQ(b[2], 3);
}

TEST(SimplifySolve, VanishingPivotIsReportedSingular) {
    const float tiny = std::ldexp(1.0f, -53);   // 1 + tiny == 1 in double
    const float small = std::ldexp(1.0f, -52);  // 1 + small != 1
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> rows;
        int expected;
    };
    const Case cases[] = {
        {"zero matrix", std::vector<std::array<float, 4>>(4, std::array<float, 4>{}), 0},
        {"two equal rows", {{{1, 2, 0, 0}}, {{1, 2, 0, 0}}, {{0, 0, 1, 0}}, {{0, 0, 0, 1}}}, 0},
        {"diagonal of 2^-53",
         {{{tiny, 0, 0, 0}}, {{0, tiny, 0, 0}}, {{0, 0, tiny, 0}}, {{0, 0, 0, tiny}}},
         0},
        {"diagonal of 2^-52",
         {{{small, 0, 0, 0}}, {{0, small, 0, 0}}, {{0, 0, small, 0}}, {{0, 0, 0, small}}},
         1},
    };
    for (const Case& c : cases) {
        std::array<float, 4> b = {{1, 1, 1, 1}};
        EXPECT_EQ(Solve(c.rows, b), c.expected) << c.name;
    }
}

TEST(SimplifySolve, OtherOrdersUseTheSameElimination) {
    // Orders other than 4 (which the collapse never uses) take the general
    // form of the same elimination.
    std::vector<std::vector<float>> a3 = {{0, 2, 1}, {3, 0, 0}, {0, 1, 4}};
    std::vector<std::vector<float>> a5 = {
        {0, 0, 0, 0, 2}, {0, 3, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 0, 5, 0, 1}, {0, 1, 0, 4, 0}};
    std::vector<std::vector<float>> singular3 = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
    struct Case {
        const char* name;
        std::vector<std::vector<float>> rows;
        std::vector<float> x;
        int expected;
    };
    const Case cases[] = {
        {"order 3", a3, {1, 2, 3}, 1},
        {"order 5", a5, {-1, 2, 0.5f, 3, 1}, 1},
        {"order 3, second row twice the first", singular3, {1, 1, 1}, 0},
    };
    for (Case c : cases) {
        const int n = int(c.rows.size());
        std::vector<float> b(n);
        for (int r = 0; r < n; ++r) {
            double s = 0;
            for (int k = 0; k < n; ++k) s += double(c.rows[r][k]) * c.x[k];
            b[r] = float(s);
        }
        std::vector<float*> A;
        for (auto& row : c.rows) A.push_back(row.data());
        ASSERT_EQ(CIASimplifyCommand::SolveLinearSystem(n, A.data(), b.data()), c.expected)
            << c.name;
        if (c.expected == 0) continue;
        for (int k = 0; k < n; ++k) EXPECT_NEAR(b[k], c.x[k], 1e-5) << c.name << ", unknown " << k;
    }
}

// ---- Pair evaluation -----------------------------------------------------

std::array<float, 16> QuadricOf(const std::vector<Plane>& planes) {
    std::array<float, 16> Q{};
    for (const Plane& p : planes) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) Q[4 * r + c] += float(p[r] * p[c]);
        }
    }
    return Q;
}

TEST(SimplifyEvaluatePair, TargetIsTheMinimiserOrTheCheapestOfEndsAndMidpoint) {
    struct Case {
        const char* name;
        std::vector<Plane> u, w;
        kzVec3f pu, pw, expected;
        float cost;
    };
    const kzVec3f o(0, 0, 0), ex(1, 0, 0);
    const Case cases[] = {
        {"well conditioned: corner of three planes",
         {{1, 0, 0, -1}, {0, 1, 0, -2}},
         {{0, 0, 1, -3}},
         o,
         ex,
         kzVec3f(1, 2, 3),
         0.0f},
        {"flat: equal costs keep the first end", {{0, 0, 1, 0}}, {{0, 0, 1, 0}}, o, ex, o, 0.0f},
        {"flat: the second end is cheaper", {{1, 0, 0, -1}}, {}, o, ex, ex, 0.0f},
        {"flat: the midpoint is cheapest",
         {{1, 0, 0, 0}},
         {{1, 0, 0, -1}},
         o,
         ex,
         kzVec3f(0.5f, 0, 0),
         0.5f},
    };
    for (const Case& c : cases) {
        std::array<float, 16> Qu = QuadricOf(c.u), Qw = QuadricOf(c.w);
        kzVec3f target(-9, -9, -9);
        const float cost =
            CIASimplifyCommand::EvaluatePair(Qu.data(), Qw.data(), c.pu, c.pw, &target);
        EXPECT_NEAR(cost, c.cost, 1e-5) << c.name;
        EXPECT_NEAR(target.x(), c.expected.x(), 1e-5) << c.name;
        EXPECT_NEAR(target.y(), c.expected.y(), 1e-5) << c.name;
        EXPECT_NEAR(target.z(), c.expected.z(), 1e-5) << c.name;
    }
}

// ---- Collapse loop -------------------------------------------------------

struct CollapseRun {
    int collapses;
    std::vector<int> R;
    std::vector<kzVec3f> P;
    std::vector<float> Q;  // the quadrics and border flags left behind
    std::vector<int> B;
};

CollapseRun Collapse(const FlatMesh& m, int target) {
    Quadrics q = VertexQuadrics(m);
    CollapseRun run;
    run.P = m.P;
    run.R.resize(m.nV);
    std::iota(run.R.begin(), run.R.end(), 0);
    run.collapses =
        CIASimplifyCommand::CollapseEdges(m.nV, q.B.data(), q.candidates, q.Q.data(), run.P.data(),
                                          run.R.data(), m.F.data(), m.nF, target);
    run.Q = std::move(q.Q);
    run.B = std::move(q.B);
    return run;
}

IndexedMesh Triangle() {
    IndexedMesh tri;
    tri.AddPosition(0, 0, 0);
    tri.AddPosition(1, 0, 0);
    tri.AddPosition(0, 1, 0);
    tri.AddFace({1, 2, 3});
    return tri;
}

TEST(SimplifyCollapse, StopsAtTheTargetCountingOneFaceForABorderEdge) {
    struct Case {
        const char* name;
        IndexedMesh mesh;
        int target, collapses;
    };
    const Case cases[] = {
        // The stop test follows the collapse: a target of 0 still collapses once.
        {"closed, target 0", meshes::Octahedron(), 0, 1},
        // Any collapse of a tetrahedron leaves two faces back to back.
        {"tetrahedron: no collapse", meshes::Tetrahedron(), 1000, 0},
        {"closed, target 2", meshes::Octahedron(), 2, 1},
        {"closed, target 3 overshoots by one", meshes::Octahedron(), 3, 2},
        // Both ends on the border: one face per collapse.
        {"border, target 1", meshes::PlanarGrid(1, 1), 1, 1},
        {"border, target 2", meshes::PlanarGrid(1, 1), 2, 2},
        // A triangle's three pairs: after the first collapse the two left
        // join the same vertices and become one; then nothing is left.
        {"heap runs empty: triangle", Triangle(), 1000, 2},
        {"heap runs empty: open tetrahedron", meshes::DiscFan(3), 1000, 3},
    };
    for (const Case& c : cases) {
        CollapseRun run = Collapse(Flatten(c.mesh), c.target);
        EXPECT_EQ(run.collapses, c.collapses) << c.name;
        int merged = 0;
        for (int v = 0; v < int(run.R.size()); ++v) merged += run.R[v] != v;
        EXPECT_EQ(merged, c.collapses) << c.name;
    }
}

TEST(SimplifyCollapse, BothEndsOfTheCollapsedPairEndAtItsTarget) {
    CollapseRun run = Collapse(Flatten(meshes::NoisySphere(1, 0.05, 7)), 0);
    ASSERT_EQ(run.collapses, 1);
    for (int b = 0; b < int(run.R.size()); ++b) {
        if (run.R[b] == b) continue;
        const kzVec3f& pa = run.P[run.R[b]];
        const kzVec3f& pb = run.P[b];
        EXPECT_EQ(pa.x(), pb.x());
        EXPECT_EQ(pa.y(), pb.y());
        EXPECT_EQ(pa.z(), pb.z());
    }
}

// The whole collapse run pinned on meshes with many equal keys (the torus
// grid), borders and high valence: the merges, the positions and quadrics
// left behind and the border flags, all bit for bit. Any change of the
// order of collapses or of a float operation on the way shows here.
uint64_t Fingerprint(const CollapseRun& run) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    mix(&run.collapses, sizeof run.collapses);
    mix(run.R.data(), run.R.size() * sizeof(int));
    mix(run.P.data(), run.P.size() * sizeof(kzVec3f));
    mix(run.Q.data(), run.Q.size() * sizeof(float));
    mix(run.B.data(), run.B.size() * sizeof(int));
    return h;
}

TEST(SimplifyCollapse, RunsArePinnedBitForBit) {
    struct Case {
        const char* name;
        IndexedMesh mesh;
        float ratio;
        int collapses;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"noisy sphere to 20 %", meshes::NoisySphere(3, 0.1, 11), 0.8f,
         512, 0x5870f376f3a8aa0bull},
        {"torus grid to 50 %", meshes::TorusGrid(30, 20), 0.5f,
         300, 0x269462e20598fe22ull},
        {"torus grid to 5 %", meshes::TorusGrid(30, 20), 0.95f,
         570, 0x2f44242a9dc31bc0ull},
        {"open cylinder to 20 %", meshes::OpenCylinder(24, 10), 0.8f,
         192, 0x0b4ad64b1d9df028ull},
        {"planar grid to 10 %", meshes::PlanarGrid(12, 12), 0.9f,
         138, 0xa067d550779de677ull},
        {"fan of 40 to nothing", meshes::DiscFan(40), 1.0f,
         39, 0xf9f98ef527598150ull},
    };
    for (const Case& c : cases) {
        const int faces = c.mesh.cornersPerFace.Size();
        const CollapseRun run =
            Collapse(Flatten(c.mesh), CIASimplifyCommand::TargetCount(faces, c.ratio));
        EXPECT_EQ(run.collapses, c.collapses) << c.name;
        EXPECT_EQ(Fingerprint(run), c.fingerprint)
            << c.name << ": 0x" << std::hex << Fingerprint(run);
    }
}

// ---- Compaction ----------------------------------------------------------

TEST(SimplifyCompact, KeepsOrderDropsDegenerateAndRepeatedFacesButNotTheirBacks) {
    // Vertex 5 merged into 3 and 3 into 1 (a chain); vertex 4 is used by no
    // surviving face.
    const int nV = 7;
    std::vector<int> R = {0, 1, 2, 1, 4, 3, 6};
    std::vector<kzVec3f> P;
    for (int i = 0; i < nV; ++i) P.push_back(kzVec3f(float(i), 0, 0));
    const std::vector<int> F = {
        0, 1, 2,  // kept
        1, 3, 4,  // 3 -> 1: degenerate
        2, 5, 6,  // 5 -> 1: kept as (2, 1, 6)
        0, 5, 2,  // 5 -> 1: (0, 1, 2) again: dropped
        6, 5, 2,  // face 2 turned: dropped
        6, 1, 2,  // face 2's corners in the other order, its back: kept
        2, 0, 1,  // face 0 turned: dropped
        0, 2, 6,  // kept
        4, 4, 0,  // degenerate from the start
    };
    const int nF = int(F.size()) / 3;
    CDSList<kzVec3d> positions;
    CDSList<int> indices;
    int faces = -1, vertices = -1;
    CIASimplifyCommand::CompactMesh(nV, nF, F.data(), P.data(), R.data(), positions, indices,
                                    &faces, &vertices);
    EXPECT_EQ(R, (std::vector<int>{0, 1, 2, 1, 4, 1, 6}));
    EXPECT_EQ(faces, 4);
    EXPECT_EQ(vertices, 4);
    // Old vertices 0, 1, 2, 6 become 1..4, in their old order.
    std::vector<double> xs;
    for (int i = 0; i < positions.Size(); ++i) xs.push_back(positions.GetAt(i).x());
    EXPECT_EQ(xs, (std::vector<double>{0, 1, 2, 6}));
    std::vector<int> got;
    for (int i = 0; i < indices.Size(); ++i) got.push_back(indices.GetAt(i));
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 3, 2, 4, 4, 2, 3, 1, 3, 4}));
}

}  // namespace
