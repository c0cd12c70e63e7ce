// "Optimize 2": zero-length edges collapse when the model stays a closed
// manifold, and only then; and the face collapse that no menu reaches.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/IARefineMeshCommand.h"
#include "processing/MeshChecks.h"
#include "processing/MeshSwapRoutines.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"
#include "RefineFixture.h"

using refinetest::Fingerprint;
using refinetest::Model;
using testsupport::BrepCheckOptions;
using testsupport::BrepIsValid;
using testsupport::IndexedMesh;
using testsupport::ManagerIsValid;
using namespace testsupport::meshes;

namespace {

BrepCheckOptions ClosedTriangles() {
    BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = true;
    return options;
}

void Optimize2(Model& model) {
    CIARefineMeshCommand command;
    command.SetElementManager(&model.manager);
    command.SetSceneManager(&model.scene);
    command.SetMode(2);
    ::testing::internal::CaptureStdout();
    command.Execute();
    ::testing::internal::GetCapturedStdout();
}

// Moves the second end of edge i onto the first, plus the offset.
void MakeZeroLength(Model& model, int i, kzVec3d offset = kzVec3d(0, 0, 0)) {
    CBrepHalfEdge* h = model.Edge(i)->GetHalfEdge1();
    h->GetNext()->GetVertex()->SetPosition(h->GetVertex()->GetPosition() + offset);
}

// Equator E1 E2 E3 and poles N, S: the equator edges' ends share a third
// neighbour besides the two poles.
IndexedMesh Bipyramid() {
    IndexedMesh m;
    m.AddPosition(1, 0, 0);
    m.AddPosition(-0.5, 0.866, 0);
    m.AddPosition(-0.5, -0.866, 0);
    m.AddPosition(0, 0, 1);
    m.AddPosition(0, 0, -1);
    m.AddFace({1, 2, 4});
    m.AddFace({2, 3, 4});
    m.AddFace({3, 1, 4});
    m.AddFace({2, 1, 5});
    m.AddFace({3, 2, 5});
    m.AddFace({1, 3, 5});
    return m;
}

}  // namespace

struct CollapseCase {
    const char* name;
    kzVec3d offset;
};

void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class ZeroLengthCollapse : public ::testing::TestWithParam<CollapseCase> {};

// Ends within 1e-10 in every coordinate are one point: b merges into a, a
// keeps its own position, f1 and f2 stay, the faces across (d, b) and (b, c)
// go.
TEST_P(ZeroLengthCollapse, RemovesOneVertexThreeEdgesTwoFaces) {
    Model model(Icosahedron());
    MakeZeroLength(model, 4, GetParam().offset);
    CBrepEdge* e = model.Edge(4);
    meshops::EdgeQuad quad;
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    const kzVec3d a = quad.a->GetPosition();
    const uint32_t aId = quad.a->GetID(), bId = quad.b->GetID();
    const uint32_t f1 = quad.f1->GetID(), f2 = quad.f2->GetID();
    const uint32_t acrossDB = meshops::FaceAcross(quad.h2->GetPrev())->GetID();
    const uint32_t acrossBC = meshops::FaceAcross(quad.h1->GetNext())->GetID();
    const int v = model.V(), edges = model.E(), f = model.F();

    Optimize2(model);
    EXPECT_EQ(model.V(), v - 1);
    EXPECT_EQ(model.E(), edges - 3);
    EXPECT_EQ(model.F(), f - 2);
    EXPECT_NE(model.manager.FindFace(f1), nullptr);
    EXPECT_NE(model.manager.FindFace(f2), nullptr);
    EXPECT_EQ(model.manager.FindFace(acrossDB), nullptr);
    EXPECT_EQ(model.manager.FindFace(acrossBC), nullptr);
    EXPECT_EQ(model.manager.FindVertex(bId), nullptr);
    ASSERT_NE(model.manager.FindVertex(aId), nullptr);
    const kzVec3d kept = model.manager.FindVertex(aId)->GetPosition();
    EXPECT_EQ(kept.x(), a.x());
    EXPECT_EQ(kept.y(), a.y());
    EXPECT_EQ(kept.z(), a.z());
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
    EXPECT_TRUE(ManagerIsValid(model.manager, ClosedTriangles()));
    EXPECT_TRUE(meshops::CheckSelfIntersection(model.solid));
}

INSTANTIATE_TEST_SUITE_P(Offsets, ZeroLengthCollapse,
                         ::testing::Values(CollapseCase{"exact", kzVec3d(0, 0, 0)},
                                           CollapseCase{"within_1e_10", kzVec3d(1e-11, -1e-11, 1e-11)}),
                         [](const ::testing::TestParamInfo<CollapseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ZeroLengthCollapse, ModelWithoutZeroLengthEdgesIsLeftAsItWas) {
    Model model(NoisySphere(2, 0.1, 3));
    const std::string before = Fingerprint(model.manager, model.solid);
    Optimize2(model);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
}

TEST(ZeroLengthCollapse, OffsetOfOneTenBillionthIsNotZero) {
    Model model(Icosahedron());
    MakeZeroLength(model, 4, kzVec3d(1e-10, 0, 0));
    const int v = model.V();
    Optimize2(model);
    EXPECT_EQ(model.V(), v);
}

struct RefusedCase {
    const char* name;
    IndexedMesh (*make)();
    int edge;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ZeroLengthRefused : public ::testing::TestWithParam<RefusedCase> {};

// Where merging b into a would not leave a closed manifold (or the Euler
// operators would read faces that are not there) nothing changes.
TEST_P(ZeroLengthRefused, LeavesTheModelAsItWas) {
    Model model(GetParam().make());
    MakeZeroLength(model, GetParam().edge);
    const std::string before = Fingerprint(model.manager, model.solid);
    CBrepEdge* e = model.Edge(GetParam().edge);
    ASSERT_TRUE(e->GetHalfEdge1()->GetVertex()->GetPosition() ==
                e->GetHalfEdge1()->GetNext()->GetVertex()->GetPosition());
    EXPECT_FALSE(CIARefineMeshCommand::CanCollapseEdge(e));
    Optimize2(model);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid));
}

IndexedMesh Grid() { return PlanarGrid(3, 3); }
IndexedMesh Tetra() { return Tetrahedron(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroLengthRefused,
    ::testing::Values(
        // Both faces across (d, b) and (b, c) are the same face.
        RefusedCase{"tetrahedron", Tetra, 0},
        // The ends share a third neighbour (the link condition fails).
        RefusedCase{"bipyramid_equator", Bipyramid, 0},
        // A border edge, and an inner edge whose quad reaches the border.
        RefusedCase{"border_edge", Grid, 0},
        RefusedCase{"beside_the_border", Grid, 1}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

namespace {

bool OnBorder(CBrepVertex* v) {
    return brep::RotateAroundVertex(v->GetHalfEdge(), [](CBrepHalfEdge*) { return false; }) ==
           brep::RotationEnd::kBorder;
}

}  // namespace

// Edges whose faces and link condition allow the collapse, but whose end b,
// the vertex that goes, lies on the border (the vertex kill would find no
// way round it after both faces were merged) or has a second fan (whose
// half-edges would keep starting at it): nothing changes.
TEST(ZeroLengthCollapse, EndOnTheBorderOrWithTwoFansStays) {
    struct Case {
        const char* what;
        IndexedMesh (*make)();
        bool (*goes)(CBrepVertex* b, CBrepSolid* solid);
    };
    const Case cases[] = {
        {"border", OpenIcosahedron, [](CBrepVertex* b, CBrepSolid*) { return OnBorder(b); }},
        {"two fans", IcosahedraSharingAVertex,
         [](CBrepVertex* b, CBrepSolid* solid) { return b == solid->GetVertexList().GetAt(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model model(c.make());
        int edge = -1;
        for (int i = 0; i < model.E() && edge < 0; ++i) {
            CBrepEdge* e = model.Edge(i);
            if (CIARefineMeshCommand::CanCollapseEdge(e) && c.goes(e->GetHalfEdge2()->GetVertex(), model.solid))
                edge = i;
        }
        ASSERT_GE(edge, 0);
        MakeZeroLength(model, edge);
        const std::string before = Fingerprint(model.manager, model.solid);
        Optimize2(model);
        EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
        BrepCheckOptions options = ClosedTriangles();
        EXPECT_TRUE(BrepIsValid(model.manager, model.solid, options));
    }
}

// Each collapse takes three entries out of the edge list; the pass goes on
// with the next index, so a zero-length edge that moved into the place just
// examined waits for the next run.
TEST(ZeroLengthCollapse, NeighbourInTheListIsCollapsedByTheNextRun) {
    Model model(Icosphere(2));
    // Two consecutive edges of the list, far enough apart to both collapse.
    int first = -1;
    for (int i = 0; i + 1 < model.E() && first < 0; ++i) {
        meshops::EdgeQuad p, q;
        meshops::GetEdgeQuad(model.Edge(i), p);
        meshops::GetEdgeQuad(model.Edge(i + 1), q);
        CBrepVertex* pv[4] = {p.a, p.b, p.c, p.d};
        CBrepVertex* qv[4] = {q.a, q.b, q.c, q.d};
        bool apart = true;
        for (CBrepVertex* x : pv) {
            for (CBrepVertex* y : qv) apart = apart && x != y && !meshops::AreJoined(x, y);
        }
        if (apart) first = i;
    }
    ASSERT_GE(first, 0);
    MakeZeroLength(model, first);
    MakeZeroLength(model, first + 1);
    const int v = model.V();
    Optimize2(model);
    EXPECT_EQ(model.V(), v - 1);
    Optimize2(model);
    EXPECT_EQ(model.V(), v - 2);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
}

TEST(CollapseFace, FillsTheHoleWithAFanAroundTheCentroid) {
    Model model(Icosphere(1));
    CBrepFace* face = model.solid->GetFaceList().GetAt(10);
    const kzVec3d centre = face->ComputeCentroid();
    // The faces that touch a corner, and the vertices around them.
    std::vector<CBrepVertex*> corners;
    std::vector<CBrepFace*> touched;
    std::vector<CBrepVertex*> ring;
    auto add = [](auto& list, auto* x) {
        for (auto* y : list) {
            if (y == x) return;
        }
        list.push_back(x);
    };
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h = first;
    do {
        corners.push_back(h->GetVertex());
        h = h->GetNext();
    } while (h != first);
    for (CBrepVertex* c : corners) {
        brep::RotateAroundVertex(c->GetHalfEdge(), [&](CBrepHalfEdge* g) {
            add(touched, g->GetLoop()->GetFace());
            CBrepVertex* w = g->GetNext()->GetVertex();
            if (w != corners[0] && w != corners[1] && w != corners[2]) add(ring, w);
            return false;
        });
    }
    const int v = model.V(), f = model.F();
    CIARefineMeshCommand command;
    command.SetElementManager(&model.manager);
    command.SetSolid(model.solid);
    command.CollapseFace(face);

    EXPECT_EQ(model.V(), v - 2);
    EXPECT_EQ(model.F(), f - static_cast<int>(touched.size()) + static_cast<int>(ring.size()));
    EXPECT_EQ(model.V() - model.E() + model.F(), 2);
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, ClosedTriangles()));
    EXPECT_TRUE(ManagerIsValid(model.manager, ClosedTriangles()));
    CBrepVertex* created = model.solid->GetVertexList().GetAt(model.V() - 1);
    EXPECT_TRUE(created->GetPosition() == centre);
    EXPECT_EQ(created->ComputeValence(), static_cast<int>(ring.size()));
    for (CBrepVertex* r : ring) EXPECT_TRUE(meshops::AreJoined(created, r));
}

TEST(CollapseFace, NeedsAClosedMeshAroundTheCorners) {
    Model model(PlanarGrid(2, 2));
    const std::string before = Fingerprint(model.manager, model.solid);
    CIARefineMeshCommand command;
    command.SetElementManager(&model.manager);
    command.SetSolid(model.solid);
    command.CollapseFace(model.solid->GetFaceList().GetAt(0));
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
}
