// "Optimize 1" / "Optimize 3": the curvature-gain priority, the swap, and the
// priority loop, which must make the same swaps in the same order as the
// plain loop of RefineFixture.h, ties included.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "interaction/MANCommandManager.h"
#include "math/kzVec3d.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/IARefineMeshCommand.h"
#include "processing/MeshChecks.h"
#include "processing/MeshSwapRoutines.h"
#include "processing/ProcessingCommands.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"
#include "RefineFixture.h"

using refinetest::Fingerprint;
using refinetest::Model;
using testsupport::BrepCheckOptions;
using testsupport::IndexedMesh;
using testsupport::BrepIsValid;
using testsupport::ManagerIsValid;
using namespace testsupport::meshes;

namespace {

const double kPi = std::acos(-1.0);

BrepCheckOptions ClosedTriangles() {
    BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = true;
    return options;
}

// Runs the command on the model; returns what it wrote to stdout.
std::string Optimize(Model& model, int mode, CIARefineMeshCommand* command = nullptr) {
    CIARefineMeshCommand local;
    CIARefineMeshCommand& c = command ? *command : local;
    c.SetElementManager(&model.manager);
    c.SetSceneManager(&model.scene);
    c.SetMode(mode);
    ::testing::internal::CaptureStdout();
    c.Execute();
    return ::testing::internal::GetCapturedStdout();
}

// The edge of the solid that joins the two vertices, or null.
CBrepEdge* EdgeBetween(Model& model, int a, int b) {
    return model.manager.GetEdgeByVertices(model.Vertex(a)->GetID(), model.Vertex(b)->GetID());
}

// The icosphere with one face split at a point pushed far out: a spike
// vertex of valence 3 whose edges any bending measure would want to swap.
IndexedMesh SpikedIcosahedron() {
    IndexedMesh m = Icosahedron();
    const int a = m.corners.GetAt(0), b = m.corners.GetAt(1), c = m.corners.GetAt(2);
    kzVec3d centre = (m.positions.GetAt(a - 1) + m.positions.GetAt(b - 1) + m.positions.GetAt(c - 1)) / 3.0;
    m.positions.Add(centre * 3.0);
    const int p = m.positions.Size();
    IndexedMesh out;
    out.positions = m.positions;
    for (int f = 1; f < m.cornersPerFace.Size(); ++f)
        out.AddFace({m.corners.GetAt(3 * f), m.corners.GetAt(3 * f + 1), m.corners.GetAt(3 * f + 2)});
    out.AddFace({a, b, p});
    out.AddFace({b, c, p});
    out.AddFace({c, a, p});
    return out;
}

}  // namespace

// ---- The priority -----------------------------------------------------------

TEST(EdgePriority, TetrahedronHasOnlyValenceThreeEndsAndSwapsNothing) {
    Model model(Tetrahedron());
    const std::string before = Fingerprint(model.manager, model.solid);
    for (int i = 0; i < model.E(); ++i)
        EXPECT_EQ(meshops::ComputeEdgePriority(model.Edge(i)), -10000.0);
    CIARefineMeshCommand command;
    Optimize(model, 1, &command);
    EXPECT_EQ(command.GetSwapCount(), 0);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
}

TEST(EdgePriority, EdgeWithAValenceThreeEndIsNeverChosen) {
    Model model(SpikedIcosahedron());
    CBrepVertex* spike = model.Vertex(model.V() - 1);
    ASSERT_EQ(spike->ComputeValence(), 3);
    brep::RotateAroundVertex(spike->GetHalfEdge(), [](CBrepHalfEdge* h) {
        EXPECT_EQ(meshops::ComputeEdgePriority(h->GetEdge()), -10000.0);
        return false;
    });
    // The run may swap the spike's base edges (raising its valence), but
    // never an edge of the spike itself while it has valence 3.
    CIARefineMeshCommand command;
    Optimize(model, 1, &command);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
}

TEST(EdgePriority, PlanarPatchHasPriorityZeroAndIsLeftAlone) {
    Model model(PlanarGrid(5, 5));
    int interior = 0;
    for (int i = 0; i < model.E(); ++i) {
        const double p = meshops::ComputeEdgePriority(model.Edge(i));
        if (p == -10000.0) continue;
        EXPECT_EQ(p, 0.0) << "edge " << i;
        ++interior;
    }
    EXPECT_GT(interior, 0);
    const std::string before = Fingerprint(model.manager, model.solid);
    Optimize(model, 1);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
}

TEST(EdgePriority, MatchesTheHandComputedValueOnTheOctahedron) {
    // Edge (1,0,0)-(0,1,0): f1 and f2 are two faces of the regular
    // octahedron, the swap gives the diagonal through the centre between
    // (0,0,1) and (0,0,-1) and two triangles in the planes y = 0 and x = 0.
    // Before: five edges of length sqrt 2 with normals acos(1/3) apart.
    // After: the diagonal of length 2 with normals pi/2 apart, and four edges
    // of length sqrt 2 whose normals are pi - acos(1/sqrt 3) apart.
    Model model(Octahedron());
    CBrepEdge* e = EdgeBetween(model, 0, 2);
    ASSERT_NE(e, nullptr);
    const kzVec3d a = e->GetHalfEdge1()->GetVertex()->GetPosition();
    const kzVec3d b = e->GetHalfEdge2()->GetVertex()->GetPosition();
    ASSERT_NEAR((a - b).Length(), std::sqrt(2.0), 1e-12);
    const double before = 5 * std::sqrt(2.0) * std::acos(1.0 / 3.0);
    const double after = 2 * (kPi / 2) + 4 * std::sqrt(2.0) * (kPi - std::acos(1 / std::sqrt(3.0)));
    EXPECT_NEAR(meshops::ComputeEdgePriority(e), before - after, 1e-12);
}

TEST(EdgePriority, NewEdgeHasTheNegatedPriorityOfTheOldOne) {
    Model model(NoisySphere(2, 0.2, 7));
    int checked = 0;
    for (int i = 0; i < model.E() && checked < 5; ++i) {
        CBrepEdge* e = model.Edge(i);
        const double p = meshops::ComputeEdgePriority(e);
        if (p <= 0.0) continue;
        CBrepEdge* created = meshops::SwapEdge(&model.manager, e);
        ASSERT_NE(created, nullptr);
        EXPECT_NEAR(meshops::ComputeEdgePriority(created), -p, 1e-9);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
}

TEST(EdgePriority, BorderEdgesAndEdgesBesideTheBorderAreNotWanted) {
    Model model(PlanarGrid(3, 3));
    // Lift the middle so that swaps would pay off wherever they are allowed.
    for (int i = 0; i < model.V(); ++i) {
        kzVec3d p = model.Vertex(i)->GetPosition();
        model.Vertex(i)->SetPosition(kzVec3d(p.x(), p.y(), std::sin(p.x()) * std::cos(1.3 * p.y())));
    }
    for (int i = 0; i < model.E(); ++i) {
        CBrepEdge* e = model.Edge(i);
        meshops::EdgeQuad quad;
        const bool hasQuad = meshops::GetEdgeQuad(e, quad) && meshops::IsSwappable(quad);
        if (!hasQuad) {
            EXPECT_EQ(meshops::ComputeEdgePriority(e), -10000.0) << "edge " << i;
        }
    }
}

TEST(EdgePriority, OppositeCornersAlreadyJoinedAreNotSwappable) {
    // Octahedron edge (1,0,0)-(0,1,0) after its poles have been joined: the
    // swap would make a second edge between them.
    Model model(Octahedron());
    CBrepEdge* e = EdgeBetween(model, 0, 2);
    meshops::EdgeQuad quad;
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    CBrepEdge* other = nullptr;
    // Any edge around the equator whose swap joins the poles.
    for (int i = 0; i < model.E() && !other; ++i) {
        meshops::EdgeQuad q;
        if (model.Edge(i) != e && meshops::GetEdgeQuad(model.Edge(i), q) &&
            ((q.c == quad.c && q.d == quad.d) || (q.c == quad.d && q.d == quad.c)))
            other = model.Edge(i);
    }
    ASSERT_NE(other, nullptr);
    ASSERT_NE(meshops::SwapEdge(&model.manager, other), nullptr);
    ASSERT_TRUE(meshops::AreJoined(quad.c, quad.d));
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    EXPECT_FALSE(meshops::IsSwappable(quad));
    EXPECT_EQ(meshops::ComputeEdgePriority(e), -10000.0);
    EXPECT_EQ(meshops::SwapEdge(&model.manager, e), nullptr);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
}

// ---- The swap ---------------------------------------------------------------

TEST(SwapEdge, ReplacesTheEdgeAndTheSecondFaceByNewOnes) {
    Model model(Icosahedron());
    CBrepEdge* e = model.Edge(0);
    meshops::EdgeQuad quad;
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    const uint32_t oldEdge = e->GetID();
    const uint32_t f1 = quad.f1->GetID();
    const uint32_t f2 = quad.f2->GetID();
    const int v = model.V(), edges = model.E(), faces = model.F();

    CBrepEdge* created = meshops::SwapEdge(&model.manager, e);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(model.V(), v);
    EXPECT_EQ(model.E(), edges);
    EXPECT_EQ(model.F(), faces);
    EXPECT_EQ(model.manager.FindEdge(oldEdge), nullptr);
    EXPECT_EQ(model.manager.FindFace(f2), nullptr);
    EXPECT_NE(model.manager.FindFace(f1), nullptr);
    EXPECT_EQ(created, model.manager.GetEdgeList().GetAt(model.manager.GetEdgeList().Size() - 1));
    EXPECT_EQ(model.solid->GetEdgeList().GetAt(edges - 1), created);
    // The new edge joins the opposite corners: first half-edge d -> c.
    EXPECT_EQ(created->GetHalfEdge1()->GetVertex(), quad.d);
    EXPECT_EQ(created->GetHalfEdge2()->GetVertex(), quad.c);
    EXPECT_EQ(created->GetHalfEdge2()->GetLoop()->GetFace()->GetID(), f1);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
    EXPECT_TRUE(ManagerIsValid(model.manager, ClosedTriangles()));
}

TEST(SwapEdge, UpdateListIsTheNewEdgeItsQuadAndTheEdgesAcross) {
    Model model(Icosphere(1));
    CBrepEdge* created = meshops::SwapEdge(&model.manager, model.Edge(5));
    ASSERT_NE(created, nullptr);
    CDSList<unsigned int> ids = meshops::GetEdgesForUpdate(created);
    ASSERT_EQ(ids.Size(), 13);
    EXPECT_EQ(ids.GetAt(0), created->GetID());
    CBrepHalfEdge* quad[4] = {created->GetHalfEdge1()->GetNext(), created->GetHalfEdge1()->GetPrev(),
                              created->GetHalfEdge2()->GetNext(), created->GetHalfEdge2()->GetPrev()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ids.GetAt(1 + i), quad[i]->GetEdge()->GetID());
        CBrepHalfEdge* mate = quad[i]->GetMate();
        EXPECT_EQ(ids.GetAt(5 + 2 * i), mate->GetNext()->GetEdge()->GetID());
        EXPECT_EQ(ids.GetAt(6 + 2 * i), mate->GetPrev()->GetEdge()->GetID());
    }
}

// ---- The loop ---------------------------------------------------------------

TEST(OptimizeSwaps, KeepsTheCountsAndAValidClosedModel) {
    Model model(NoisySphere(3, 0.15, 11));
    const int v = model.V(), e = model.E(), f = model.F();
    CIARefineMeshCommand command;
    Optimize(model, 1, &command);
    EXPECT_GT(command.GetSwapCount(), 0);
    EXPECT_EQ(model.V(), v);
    EXPECT_EQ(model.E(), e);
    EXPECT_EQ(model.F(), f);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
    EXPECT_TRUE(ManagerIsValid(model.manager, ClosedTriangles()));
    EXPECT_TRUE(meshops::CheckSelfIntersection(model.solid));
    // Each swap made one new edge, and the run ends with nothing above 0.
    EXPECT_EQ(model.manager.GetEdgeList().Size(), e + command.GetSwapCount());
    const CEdgePriorityStack& stack = command.GetEdgeStack();
    EXPECT_EQ(stack.Size(), e);
    EXPECT_LE(stack.Top().key, 0.0);
}

TEST(OptimizeSwaps, ModeThreeGivesExactlyTheResultOfModeOne) {
    Model one(NoisySphere(3, 0.15, 5));
    Model three(NoisySphere(3, 0.15, 5));
    Optimize(one, 1);
    Optimize(three, 3);
    EXPECT_EQ(Fingerprint(one.manager, one.solid), Fingerprint(three.manager, three.solid));
}

// On a symmetric mesh many swaps give the mirror image of their quad, with
// a gain that is rounding either way; the run must end because nothing
// improves, not at the cap of ten swaps per edge.
TEST(OptimizeSwaps, SymmetricMeshesEndWellUnderTheCap) {
    const std::pair<const char*, IndexedMesh> cases[] = {{"torus", TorusGrid(30, 20)},
                                                         {"tube", OpenCylinder(12, 6)}};
    for (const auto& [name, mesh] : cases) {
        Model model(mesh);
        const int e = model.E();
        CIARefineMeshCommand command;
        const std::string out = Optimize(model, 1, &command);
        EXPECT_LT(command.GetSwapCount(), e) << name;
        EXPECT_EQ(out.find("次边后停止"), std::string::npos) << name << out;
        EXPECT_LE(command.GetEdgeStack().Top().key, 0.0) << name;
        EXPECT_TRUE(BrepIsValid(model.manager, model.solid, BrepCheckOptions())) << name;
    }
}

struct SameSwapsCase {
    const char* name;
    IndexedMesh (*make)();
};

void PrintTo(const SameSwapsCase& c, std::ostream* os) { *os << c.name; }

class SameSwapsAsThePlainLoop : public ::testing::TestWithParam<SameSwapsCase> {};

// The plain loop rescans the stack at every update and shifts the solid's
// lists; the command must make the same swaps in the same order.
TEST_P(SameSwapsAsThePlainLoop, GivesTheSameModel) {
    Model fast(GetParam().make());
    Model plain(GetParam().make());
    CIARefineMeshCommand command;
    Optimize(fast, 1, &command);
    const long long limit = 10LL * plain.E();
    const std::vector<uint32_t> swapped = refinetest::PlainSwapLoop(plain.manager, plain.solid, limit);
    plain.solid->UpdateNormals();
    EXPECT_GT(swapped.size(), 0u);
    EXPECT_EQ(command.GetSwapCount(), static_cast<long long>(swapped.size()));
    EXPECT_EQ(Fingerprint(fast.manager, fast.solid), Fingerprint(plain.manager, plain.solid));
}

IndexedMesh NoisyLevel3() { return NoisySphere(3, 0.2, 3); }
IndexedMesh NoisyLevel4() { return NoisySphere(4, 0.05, 21); }
// Symmetric: many edges share one priority exactly, so the tie order decides.
IndexedMesh SymmetricTorus() { return TorusGrid(24, 8, 2.0, 0.9); }
// Open sheets lifted by a height field; rows of cells alike give ties that
// the run works through and ends.
IndexedMesh Lifted(IndexedMesh m, double (*height)(double, double)) {
    for (int i = 0; i < m.positions.Size(); ++i) {
        const kzVec3d p = m.positions.GetAt(i);
        m.positions.SetAt(i, kzVec3d(p.x(), p.y(), height(p.x(), p.y())));
    }
    return m;
}
IndexedMesh Wave() {
    return Lifted(PlanarGrid(16, 16), [](double x, double y) { return 0.4 * std::sin(0.7 * x - 0.3 * y); });
}
IndexedMesh Saddle() {
    return Lifted(PlanarGrid(12, 12),
                  [](double x, double y) { return 0.05 * (x - 6) * (x - 6) - 0.03 * (y - 6) * (y - 6); });
}
IndexedMesh OpenTube() { return OpenCylinder(12, 6); }

INSTANTIATE_TEST_SUITE_P(Meshes, SameSwapsAsThePlainLoop,
                         ::testing::Values(SameSwapsCase{"noisy3", NoisyLevel3},
                                           SameSwapsCase{"noisy4", NoisyLevel4},
                                           SameSwapsCase{"torus", SymmetricTorus},
                                           SameSwapsCase{"wave", Wave},
                                           SameSwapsCase{"saddle", Saddle},
                                           SameSwapsCase{"tube", OpenTube}),
                         [](const ::testing::TestParamInfo<SameSwapsCase>& info) {
                             return std::string(info.param.name);
                         });


