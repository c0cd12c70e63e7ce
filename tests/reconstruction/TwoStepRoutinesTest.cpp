// The two-step command's routines one by one: the triangle and segment
// tests, the collapse and the splits, the face-point insertion, the swap
// variants, the error statistics and move tests, the polygon corners, the
// smoothing and the one-call refinement.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "processing/MeshSwapRoutines.h"
#include "support/ConsoleCapture.h"
#include "TwoStepFixture.h"

using testsupport::BrepIsValid;
using testsupport::CountOf;
using testsupport::IndexedMesh;
using twosteptest::ClosedTriangles;
using twosteptest::Session;
using namespace testsupport::meshes;

namespace {

double Distance(const kzVec3d& p, const kzVec3d& q) { return (p - q).Length(); }

// The unit triangle of the z = 0 plane as a one-face model.
IndexedMesh UnitTriangle() {
    IndexedMesh m;
    m.AddPosition(0, 0, 0);
    m.AddPosition(1, 0, 0);
    m.AddPosition(0, 1, 0);
    m.AddFace({1, 2, 3});
    return m;
}

// The icosahedron's face as the model holds it, with its unit normal.
CBrepFace* Face(Session& s, int i) { return s.solid->GetFaceList().GetAt(i); }

CDSList<kzVec3d> One(const kzVec3d& p) {
    CDSList<kzVec3d> list;
    list.Add(p);
    return list;
}

const double kDegree = std::acos(-1.0) / 180.0;

// p turned about the line through e0 and e1 by angle, keeping its distance
// to the line; a positive angle turns it towards the side where toward lies.
kzVec3d Hinge(const kzVec3d& p, const kzVec3d& e0, const kzVec3d& e1, const kzVec3d& toward,
              double angle) {
    kzVec3d axis = e1 - e0;
    axis.Normalize();
    const kzVec3d foot = e0 + (p - e0).Dot(axis) * axis;
    kzVec3d r = p - foot;
    const double length = r.Length();
    r.Normalize();
    kzVec3d s = toward - e0;
    s = s - s.Dot(axis) * axis - s.Dot(r) * r;
    s.Normalize();
    return foot + length * (std::cos(angle) * r + std::sin(angle) * s);
}

// The half-edges leaving v, in ring order from v's own half-edge.
std::vector<CBrepHalfEdge*> Ring(CBrepVertex* v) {
    std::vector<CBrepHalfEdge*> ring;
    CBrepHalfEdge* h = v->GetHalfEdge();
    do {
        ring.push_back(h);
        h = h->GetMate()->GetNext();
    } while (h != v->GetHalfEdge());
    return ring;
}

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h->GetLoop()->GetFace(); }

}  // namespace

// ---- Triangle and segment tests --------------------------------------------

TEST(TwoStepTriangleTests, PointInTriangleUsesTheFinerToleranceAndGivesTheDoubledArea) {
    Session s;
    const kzVec3d t[3] = {kzVec3d(0, 0, 0), kzVec3d(2, 0, 0), kzVec3d(0, 2, 0)};
    double edges[3];
    kzVec3d w;
    double area = 0.0;
    EXPECT_TRUE(s.command.IsPointInTriangle(kzVec3d(0.5, 0.5, 0), t, edges, w, area));
    EXPECT_DOUBLE_EQ(area, 4.0);
    EXPECT_DOUBLE_EQ(w.y(), 0.25);
    EXPECT_DOUBLE_EQ(edges[2], 0.5);  // to the line through corners 0 and 1
    // Outside one edge by d adds 2 d |edge| = 4 d of doubled area.
    EXPECT_TRUE(s.command.IsPointInTriangle(kzVec3d(1, -2e-6, 0), t, edges, w, area));
    EXPECT_FALSE(s.command.IsPointInTriangle(kzVec3d(1, -5e-6, 0), t, edges, w, area));
}

TEST(TwoStepTriangleTests, SegmentCrossesTheFaceOnlyBetweenItsEnds) {
    Session s(UnitTriangle());
    CBrepFace* face = Face(s, 0);
    struct Case {
        kzVec3d a, b;
        bool crosses;
        const char* what;
    } cases[] = {
        {{0.2, 0.2, -1}, {0.2, 0.2, 1}, true, "through the inside"},
        {{0.2, 0.2, 1}, {0.2, 0.2, 0}, true, "ending on the face"},
        {{0.2, 0.2, 0}, {0.2, 0.2, 1}, false, "starting on the face"},
        {{0.2, 0.2, -1}, {0.2, 0.2, -0.5}, false, "stopping short"},
        {{0.9, 0.9, -1}, {0.9, 0.9, 1}, false, "beside the face"},
        {{0.2, 0.2, 1}, {0.4, 0.2, 1}, false, "parallel to it"},
        {{0.5, -2e-6, -1}, {0.5, -2e-6, 1}, true, "just outside, within the tolerance"},
        {{0.5, -1e-4, -1}, {0.5, -1e-4, 1}, false, "outside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.command.IsSegmentIntersectTriangle(c.a, c.b, face), c.crosses) << c.what;
}

// ---- Step 1 ------------------------------------------------------------------

// The face beyond the outer edge of vertex 0's first ring face is folded over
// that face until their normals enclose 150 or 170 degrees; the move then
// turns the ring face 20 degrees further towards the fold or away from it.
// Only past 160 degrees does the move fold the surface, and the vertex stays
// where it was whatever the answer.
TEST(TwoStepStep1, AMoveFoldsTheSurfaceOnlyPast160DegreesAgainstTheOuterFace) {
    struct Case {
        double normals, turn;
        bool fold;
    } cases[] = {{150, 0, false}, {150, 20, true}, {150, -20, false}, {170, 0, true}};
    for (const Case& c : cases) {
        Session s;
        CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
        CBrepHalfEdge* h = v->GetHalfEdge();
        const kzVec3d V = v->GetPosition();
        const kzVec3d U0 = h->GetNext()->GetVertex()->GetPosition();
        const kzVec3d U1 = h->GetPrev()->GetVertex()->GetPosition();
        CBrepVertex* far = h->GetNext()->GetMate()->GetPrev()->GetVertex();
        // Normals enclosing x degrees: the two faces open 180 - x degrees.
        far->SetPosition(Hinge(V, U0, U1, far->GetPosition(), (180 - c.normals) * kDegree));
        const kzVec3d p = Hinge(V, U0, U1, far->GetPosition(), c.turn * kDegree);
        EXPECT_EQ(s.command.TestNormalFold(v, p), c.fold) << c.normals << " " << c.turn;
        EXPECT_TRUE(v->GetPosition() == V);
    }
}

// Vertex 0 and its neighbour j have no points of their own. S lies on their
// edge, nearer to j; T lies on the edge from j to a vertex k that is no
// neighbour of vertex 0. Vertex 0 comes first in the list and takes S,
// although S is nearer to j; j then takes T, its next free point.
TEST(TwoStepStep1, APointNearSeveralVerticesGoesToTheFirstInListOrder) {
    Session s(Icosphere(1));
    s.command.SetSolid(s.solid);
    CDSList<CBrepVertex*>& vertices = s.solid->GetVertexList();
    CBrepVertex* first = vertices.GetAt(0);
    CBrepVertex* j = first->GetHalfEdge()->GetNext()->GetVertex();
    CBrepVertex* k = nullptr;
    for (CBrepHalfEdge* h : Ring(j)) {
        CBrepVertex* w = h->GetNext()->GetVertex();
        if (!k && w != first && !s.manager.GetEdgeByVertices(first->GetID(), w->GetID())) k = w;
    }
    ASSERT_NE(k, nullptr);
    CDSList<kzVec3d> cloud;
    for (int i = 0; i < vertices.Size(); ++i)
        if (vertices.GetAt(i) != first && vertices.GetAt(i) != j) cloud.Add(vertices.GetAt(i)->GetPosition());
    const kzVec3d J = j->GetPosition();
    const int S = cloud.Size(), T = S + 1;
    cloud.Add(J + 0.4 * (first->GetPosition() - J));
    cloud.Add(J + 0.45 * (k->GetPosition() - J));
    s.command.SetPoints(cloud);

    const std::string out = s.Quietly([&] { s.command.RefineInitMesh(); });
    EXPECT_EQ(CountOf(out, "There still exsits error points..."), 0);
    EXPECT_EQ(s.command.GetPointOwner().GetAt(S), static_cast<int>(first->GetID()));
    EXPECT_EQ(s.command.GetPointOwner().GetAt(T), static_cast<int>(j->GetID()));
    EXPECT_EQ(s.command.GetVertexPointMap().at(first->GetID()), S);
    EXPECT_EQ(s.command.GetVertexPointMap().at(j->GetID()), T);
}

// ---- Collapse and splits ----------------------------------------------------

TEST(TwoStepCollapse, RemovesTheVertexIntoItsNeighbourOrRefusesWithoutHarm) {
    Session s(Icosphere(1));
    s.command.SetSolid(s.solid);
    CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
    CBrepEdge* e = v->GetHalfEdge()->GetEdge();
    CBrepVertex* w = v->GetHalfEdge()->GetNext()->GetVertex();
    const kzVec3d kept = w->GetPosition();
    const int V = s.V(), E = s.E(), F = s.F();

    // v is not an end of an edge between two others.
    CBrepEdge* far = s.solid->GetVertexList().GetAt(30)->GetHalfEdge()->GetEdge();
    ASSERT_TRUE(far->GetHalfEdge1()->GetVertex() != v && far->GetHalfEdge2()->GetVertex() != v);
    const std::string refused = s.Quietly([&] { EXPECT_FALSE(s.command.CollapseEdge(far, v)); });
    EXPECT_EQ(CountOf(refused, "CollapseEdge error !!! "), 1);
    EXPECT_EQ(s.V(), V);
    const std::string out = s.Quietly([&] { EXPECT_TRUE(s.command.CollapseEdge(e, v)); });
    EXPECT_EQ(CountOf(out, "One edge clipped.."), 1);
    EXPECT_EQ(s.V(), V - 1);
    EXPECT_EQ(s.E(), E - 3);
    EXPECT_EQ(s.F(), F - 2);
    EXPECT_EQ(w->GetPosition().x(), kept.x());
    EXPECT_EQ(s.manager.GetVertexList().GetAt(0), nullptr);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));

    // On a tetrahedron every collapse would fold two faces onto each other.
    Session t(Tetrahedron());
    t.command.SetSolid(t.solid);
    CBrepVertex* u = t.solid->GetVertexList().GetAt(0);
    EXPECT_FALSE(t.command.CollapseEdge(u->GetHalfEdge()->GetEdge(), u));
    EXPECT_EQ(t.V(), 4);
    EXPECT_TRUE(BrepIsValid(t.manager, t.solid, ClosedTriangles()));
}

namespace {

bool OnBorder(CBrepVertex* v) {
    return brep::RotateAroundVertex(v->GetHalfEdge(), [](CBrepHalfEdge*) { return false; }) ==
           brep::RotationEnd::kBorder;
}

// Each face's corners by vertex ID, in list order.
std::string Corners(CBrepSolid* solid) {
    std::string out;
    for (int i = 0; i < solid->GetFaceList().Size(); ++i) {
        CBrepHalfEdge* first = solid->GetFaceList().GetAt(i)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        do {
            out += std::to_string(h->GetVertex()->GetID()) + ' ';
            h = h->GetNext();
        } while (h != first);
        out += '\n';
    }
    return out;
}

// An edge of v that passes CanCollapseEdge (the faces around it are there
// and the link condition holds), or null.
CBrepEdge* CollapsibleEdgeAt(CBrepSolid* solid, CBrepVertex* v) {
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i) {
        CBrepEdge* e = solid->GetEdgeList().GetAt(i);
        CBrepHalfEdge* h2 = e->GetHalfEdge2();
        if ((e->GetHalfEdge1()->GetVertex() == v || (h2 && h2->GetVertex() == v)) && meshops::CanCollapseEdge(e))
            return e;
    }
    return nullptr;
}

}  // namespace

// An edge whose faces and link condition allow the collapse can still not
// take away a vertex on the border (the vertex kill finds no way round it,
// and the merged faces would stay as quadrilaterals) or a vertex with a
// second fan (its half-edges would start at the killed vertex).
TEST(TwoStepCollapse, VertexOnTheBorderOrWithTwoFansStays) {
    struct Case {
        const char* what;
        IndexedMesh mesh;
        bool border;  // else the vertex with two fans, vertex 0
    };
    const Case cases[] = {{"border", OpenIcosahedron(), true},
                          {"two fans", IcosahedraSharingAVertex(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(c.mesh);
        s.command.SetSolid(s.solid);
        CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
        for (int i = 0; c.border && !OnBorder(v); ++i) v = s.solid->GetVertexList().GetAt(i);
        CBrepEdge* e = CollapsibleEdgeAt(s.solid, v);
        ASSERT_NE(e, nullptr);
        const std::string before = Corners(s.solid);
        const int V = s.V(), E = s.E();
        EXPECT_FALSE(s.command.CollapseEdge(e, v));
        EXPECT_EQ(Corners(s.solid), before);
        EXPECT_EQ(s.V(), V);
        EXPECT_EQ(s.E(), E);
        testsupport::BrepCheckOptions options = ClosedTriangles();
        EXPECT_TRUE(BrepIsValid(s.manager, s.solid, options));
    }
    // Step 1 on the shared vertex's model, every vertex without a point of
    // its own: every collapse it makes keeps the model sound.
    Session s(IcosahedraSharingAVertex());
    s.command.SetSolid(s.solid);
    s.command.SetPoints(One(kzVec3d(50, 50, 50)));
    s.Quietly([&] { s.command.RefineInitMesh(); });
    EXPECT_LT(s.V(), 23);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

// An inner vertex beside the border goes into its border neighbour.
TEST(TwoStepCollapse, InnerVertexGoesIntoItsBorderNeighbour) {
    Session s(OpenIcosahedron());
    s.command.SetSolid(s.solid);
    CBrepVertex* border = s.solid->GetVertexList().GetAt(0);
    for (int i = 0; !OnBorder(border); ++i) border = s.solid->GetVertexList().GetAt(i);
    CBrepEdge* e = CollapsibleEdgeAt(s.solid, border);
    ASSERT_NE(e, nullptr);
    CBrepVertex* inner = e->GetHalfEdge1()->GetVertex() == border ? e->GetHalfEdge2()->GetVertex()
                                                                  : e->GetHalfEdge1()->GetVertex();
    const int V = s.V(), F = s.F();
    const std::string out = s.Quietly([&] { EXPECT_TRUE(s.command.CollapseEdge(e, inner)); });
    EXPECT_EQ(CountOf(out, "One edge clipped.."), 1);
    EXPECT_EQ(s.V(), V - 1);
    EXPECT_EQ(s.F(), F - 2);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

TEST(TwoStepSplitEdge, MakesFourTrianglesAroundTheNewVertex) {
    Session s;
    s.command.SetSolid(s.solid);
    CBrepHalfEdge* h = s.solid->GetVertexList().GetAt(0)->GetHalfEdge();
    const kzVec3d mid =
        (h->GetVertex()->GetPosition() + h->GetNext()->GetVertex()->GetPosition()) / 2.0;
    unsigned int id = 0;
    s.Quietly([&] { EXPECT_TRUE(s.command.SplitEdge(h, mid, id)); });
    EXPECT_EQ(s.V(), 13);
    EXPECT_EQ(s.E(), 33);
    EXPECT_EQ(s.F(), 22);
    CBrepVertex* n = s.manager.GetVertexList().GetAt(id);
    EXPECT_EQ(Distance(n->GetPosition(), mid), 0.0);
    EXPECT_EQ(n->ComputeValence(), 4);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

// ---- Foot points and insertion ------------------------------------------------

// Over the icosahedron: point 0 above face 0 (0, 11, 5) right next to its
// edge with face 1 (0, 5, 1), point 1 above face 1's centroid, point 2 in
// the plane of face 10 (no distance: never a foot point).
namespace {
CDSList<kzVec3d> EdgeAndNeighbourCloud(Session& s) {
    CBrepFace* f0 = Face(s, 0);
    const CDSList<kzVec3d>& p = s.Mesh().positions;
    const kzVec3d mid = (p.GetAt(0) + p.GetAt(5)) / 2.0;
    kzVec3d inward = f0->ComputeCentroid() - mid;
    inward.Normalize();
    CDSList<kzVec3d> cloud;
    cloud.Add(mid + 1e-5 * inward + 0.05 * f0->ComputeNormal());
    cloud.Add(twosteptest::Pushed(Face(s, 1)->ComputeCentroid()));
    cloud.Add(Face(s, 10)->ComputeCentroid());
    return cloud;
}

// A closed model with a dimple: the rim A, B, A', B' at z = 1 around the
// dimple's bottom D, below it the apex E. The model is its own half turn
// about the z axis (A to A', B to B'), so dimple faces 0 and 2, and 1 and 3,
// give the same quotients to the last bit; 0 and 2 are the narrower pair.
IndexedMesh Dimple() {
    IndexedMesh m;
    m.AddPosition(0, 0, 0.5);      // D
    m.AddPosition(1, 0.2, 1);      // A
    m.AddPosition(0.2, 0.6, 1);    // B
    m.AddPosition(-1, -0.2, 1);    // A'
    m.AddPosition(-0.2, -0.6, 1);  // B'
    m.AddPosition(0, 0, -1);       // E
    for (const auto& f : {std::initializer_list<int>{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2},
                          {6, 3, 2}, {6, 4, 3}, {6, 5, 4}, {6, 2, 5}})
        m.AddFace(f);
    return m;
}

}  // namespace

// Above the dimple's bottom p projects into all four dimple faces. The
// narrower pair has the smaller doubled area over distance (1.31 against
// 2.13) and of the two the one met first around D wins, although another
// face is met before both.
TEST(TwoStepFootPoint, SmallestAreaOverDistanceWinsAndTheFaceMetFirstBreaksATie) {
    Session s(Dimple());
    ASSERT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
    s.command.SetSolid(s.solid);
    CDSList<CBrepFace*>& faces = s.solid->GetFaceList();
    CBrepFace* expected = nullptr;
    const std::vector<CBrepHalfEdge*> ring = Ring(s.solid->GetVertexList().GetAt(0));
    for (CBrepHalfEdge* h : ring)
        if (!expected && (FaceOf(h) == faces.GetAt(0) || FaceOf(h) == faces.GetAt(2))) expected = FaceOf(h);
    ASSERT_NE(FaceOf(ring[0]), expected);

    const kzVec3d p(0, 0, 1.2);
    const int nearest[1] = {0};
    kzVec3d foot;
    double quotient = 0.0, edges[3];
    EXPECT_EQ(s.command.FindFootPoint(s.solid, p, nearest, nullptr, 1, foot, quotient, edges), expected);
    const kzVec3d n = expected->ComputeNormal();
    EXPECT_NEAR((p - foot).Cross(n).Length(), 0.0, 1e-12);  // straight down the normal
    EXPECT_NEAR((foot - expected->ComputeCentroid()).Dot(n), 0.0, 1e-12);
}

// A thin wedge: the faces on the edge e0-e1 open 0.1 apart towards a and b.
// Seen from p above the upper face, the lower face is as large and farther
// (its quotient the smaller), but the way back from its foot point to p
// crosses the upper face: the upper face is the foot face.
TEST(TwoStepFootPoint, FaceWhoseWayBackCrossesANearbyFaceIsPassedOver) {
    IndexedMesh wedge;
    wedge.AddPosition(0, 0, 0);       // e0
    wedge.AddPosition(2, 0, 0);       // e1
    wedge.AddPosition(1, 1, 0.05);    // a
    wedge.AddPosition(1, 1, -0.05);   // b
    wedge.AddFace({1, 2, 3});  // upper
    wedge.AddFace({2, 1, 4});  // lower
    wedge.AddFace({1, 3, 4});
    wedge.AddFace({2, 4, 3});
    Session s(wedge);
    ASSERT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
    s.command.SetSolid(s.solid);
    const kzVec3d p(1, 0.4, 0.5);
    const int nearest[1] = {0};
    kzVec3d foot;
    double quotient = 0.0, edges[3];
    CBrepFace* face = nullptr;
    const std::string out = s.Quietly(
        [&] { face = s.command.FindFootPoint(s.solid, p, nearest, nullptr, 1, foot, quotient, edges); });
    EXPECT_EQ(face, Face(s, 0));
    EXPECT_EQ(CountOf(out, "Intersect the face!!!"), 1);
}

// Four cloud points above face 0, as (distance from the centroid, height):
// (0.01, 1), (0.2, 0.04), (0.05, 0.1) twice. The product of the two
// distances decides, not either alone: the third point wins, and its twin
// after it does not take its place.
TEST(TwoStepFacePoints, ProductOfTheTwoDistancesChoosesAndTheEarlierKeepsATie) {
    Session s;
    s.command.SetSolid(s.solid);
    CBrepFace* f = Face(s, 0);
    const kzVec3d c = f->ComputeCentroid(), n = f->ComputeNormal();
    kzVec3d u = f->GetLoopList().GetAt(0)->GetFirstHalfEdge()->GetVertex()->GetPosition() - c;
    u.Normalize();
    const double points[4][2] = {{0.01, 1.0}, {0.2, 0.04}, {0.05, 0.1}, {0.05, 0.1}};
    CDSList<kzVec3d> cloud;
    for (const auto& rh : points) cloud.Add(c + rh[0] * u + rh[1] * n);
    s.command.SetPoints(cloud);
    s.view.m_ProjectedPoints.SetSize(4);
    s.Quietly([&] {
        s.command.CalculateFootPoints(s.solid);
        s.command.SelectFacePoints(s.solid);
    });
    ASSERT_EQ(f->GetPointList().Size(), 4);
    const int chosen = f->GetMark();
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(s.command.GetFootPointSource().GetAt(chosen), 2);
    EXPECT_LT(Distance(s.view.m_ProjectedPoints.GetAt(2), c + 0.05 * u), 1e-12);
}

// A foot point in the corner at corner 2 of face 0: its weights for
// corners 0 and 1 are both below 1e-4. Corner 0's is looked at first, so
// the edge opposite corner 0 (from corner 1 to corner 2) is split.
TEST(TwoStepSubdivide, WeightOfCornerZeroIsLookedAtFirst) {
    Session s;
    s.command.SetSolid(s.solid);
    CBrepFace* f = Face(s, 0);
    CBrepHalfEdge* h0 = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h1 = h0->GetNext();
    const kzVec3d C0 = h0->GetVertex()->GetPosition(), C1 = h1->GetVertex()->GetPosition();
    const kzVec3d C2 = h1->GetNext()->GetVertex()->GetPosition();
    CBrepVertex* beyond12 = h1->GetMate()->GetPrev()->GetVertex();  // across corner 1 - corner 2
    CBrepVertex* beyond20 = h1->GetNext()->GetMate()->GetPrev()->GetVertex();
    const kzVec3d x = C2 + 5e-5 * (C0 - C2) + 5e-5 * (C1 - C2);
    s.command.SetPoints(One(x + 0.05 * f->ComputeNormal()));
    const std::string out = s.Quietly([&] {
        s.command.CalculateFootPoints(s.solid);
        s.command.SelectFacePoints(s.solid);
        s.command.SubdivideByFacePoints(s.solid);
    });
    EXPECT_EQ(CountOf(out, "Edge collapse ok..."), 1);
    ASSERT_EQ(s.V(), 13);
    const unsigned int id = static_cast<unsigned int>(s.command.GetPointOwner().GetAt(0));
    EXPECT_NE(s.manager.GetEdgeByVertices(id, beyond12->GetID()), nullptr);
    EXPECT_EQ(s.manager.GetEdgeByVertices(id, beyond20->GetID()), nullptr);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

// Point 0 goes onto the edge of faces 0 and 1; face 1 then gives up its own
// point for this step.
TEST(TwoStepSubdivide, PointNearAnEdgeSplitsItAndTheNeighbourWaits) {
    Session s;
    s.command.SetSolid(s.solid);
    s.command.SetPoints(EdgeAndNeighbourCloud(s));

    const std::string out = s.Quietly([&] {
        s.command.CalculateFootPoints(s.solid);
        s.command.SelectFacePoints(s.solid);
        s.command.SubdivideByFacePoints(s.solid);
    });
    EXPECT_NE(out.find("There are 1points cannot find projection point.."), std::string::npos);
    EXPECT_EQ(CountOf(out, "Edge collapse ok..."), 1);
    EXPECT_EQ(s.V(), 13);
    EXPECT_EQ(s.E(), 33);
    EXPECT_EQ(s.F(), 22);
    const CDSList<int>& owner = s.command.GetPointOwner();
    EXPECT_GE(owner.GetAt(0), 0);
    EXPECT_EQ(owner.GetAt(1), -1);
    EXPECT_EQ(s.command.GetVertexPointMap().size(), 1u);
    for (int i = 0; i < s.F(); ++i) EXPECT_EQ(Face(s, i)->GetMark(), -1);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));

    // Next time round the waiting point is inserted; the owned one is not
    // projected again.
    s.Quietly([&] {
        s.command.CalculateFootPoints(s.solid);
        s.command.SelectFacePoints(s.solid);
        s.command.SubdivideByFacePoints(s.solid);
    });
    EXPECT_EQ(s.command.GetFootPointSource().Size(), 1);
    EXPECT_GE(owner.GetAt(1), 0);
    EXPECT_EQ(s.V(), 14);
}

TEST(TwoStepProjectAndSubdivide, PutsEachNewVertexOnItsCloudPoint) {
    Session s;
    s.command.SetSolid(s.solid);
    CDSList<kzVec3d> cloud;
    for (int f = 0; f < 20; ++f) cloud.Add(twosteptest::Pushed(Face(s, f)->ComputeCentroid()));
    s.command.SetPoints(cloud);
    s.Quietly([&] { s.command.ProjectAndSubdivide(s.solid); });
    EXPECT_EQ(s.V(), 32);
    EXPECT_EQ(s.F(), 60);
    EXPECT_EQ(s.Boxes().size(), 1u);  // the projection's time
    EXPECT_TRUE(s.command.GetVertexPointMap().empty());
    for (int i = 0; i < 20; ++i) {
        const int id = s.command.GetPointOwner().GetAt(i);
        ASSERT_GE(id, 12);
        EXPECT_EQ(Distance(s.manager.GetVertexList().GetAt(id)->GetPosition(), cloud.GetAt(i)), 0.0);
    }
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
    EXPECT_FALSE(s.command.CheckSplats(kzVec3d(), kzVec3d(1, 1, 1)));
}

// Face 1, split along its edge by face 0's point earlier in the pass, holds
// only half of what its foot point was found on: it inserts nothing, even
// where the way back from that point is free (off the cut, near corner 0).
TEST(TwoStepProjectAndSubdivide, FaceSplitEarlierInThePassWaits) {
    Session s;
    s.command.SetSolid(s.solid);
    CDSList<kzVec3d> cloud = EdgeAndNeighbourCloud(s);
    const CDSList<kzVec3d>& p = s.Mesh().positions;
    cloud.SetAt(1, twosteptest::Pushed(0.6 * p.GetAt(0) + 0.2 * p.GetAt(5) + 0.2 * p.GetAt(1)));
    s.command.SetPoints(cloud);
    const std::string out = s.Quietly([&] { s.command.ProjectAndSubdivide(s.solid); });
    EXPECT_EQ(CountOf(out, "Edge collapse ok..."), 1);
    EXPECT_EQ(s.V(), 13);
    EXPECT_EQ(s.F(), 22);
    const int id = s.command.GetPointOwner().GetAt(0);
    ASSERT_GE(id, 12);
    EXPECT_EQ(Distance(s.manager.GetVertexList().GetAt(id)->GetPosition(), cloud.GetAt(0)), 0.0);
    EXPECT_EQ(s.command.GetPointOwner().GetAt(1), -1);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

// ---- Swap variants -------------------------------------------------------------

TEST(TwoStepSwaps, FoldRepairSwapsAnEdgeWhoseFaceIsFoldedOverItsNeighbour) {
    Session s(PlanarGrid(4, 4));
    s.command.SetSolid(s.solid);
    CBrepEdge* e = s.manager.GetEdgeByVertices(6, 12);  // (1, 1) - (2, 2)
    meshops::EdgeQuad quad;
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    // d lifted over f1: f2 lies folded back onto f1.
    quad.d->SetPosition(quad.f1->ComputeCentroid() + kzVec3d(0, 0, 0.05));
    const std::string out = s.Quietly([&] { s.command.SwapEdgesByAngle(s.solid); });
    EXPECT_NE(out.find("The total number of edges swapped: 1\n"), std::string::npos);
    EXPECT_EQ(s.manager.GetEdgeByVertices(quad.a->GetID(), quad.b->GetID()), nullptr);
    EXPECT_NE(s.manager.GetEdgeByVertices(quad.c->GetID(), quad.d->GetID()), nullptr);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));

    // A flat grid has no fold: every inner edge is looked at, none swapped;
    // border edges have no quad and are passed over.
    Session flat(PlanarGrid(3, 3));
    flat.command.SetSolid(flat.solid);
    const std::string lines = flat.Quietly([&] { flat.command.SwapEdgesByAngle(flat.solid); });
    EXPECT_EQ(CountOf(lines, "swapped"), 0);
    EXPECT_EQ(CountOf(lines, "Current edge number: "), flat.E() - 12);
}

// The combined test on an inner edge a-b of the flat grid sheared by 0.3,
// whose swap gains 2.4 in shape, with the quad bent so that one rule decides.
TEST(TwoStepSwaps, EachFoldAndProjectionRuleOfTheCombinedTestDecidesItsOwnQuad) {
    struct Case {
        double shear, towardB, za, zb, zd;
        bool swap;
        const char* what;
    } cases[] = {
        {0.3, 0, 0, 0, 0, true, "flat: the shape gain"},
        {0.3, 0, 1, 3, 0, false, "new triangles folded past 120 degrees, b above (a, d, c)"},
        {0.3, 0, 0.5, 0.5, 0, true, "new triangles folded less: the gain decides"},
        {0.3, 0.75, 0, 2e-5, -2e-5, false,
         "a moved into (b, c, d), tipped by hairs so that no fold rule applies: the projection"},
        {0.3, 0, -1.5, -1.5, 0, true, "no gain, but the old faces fold past 120 degrees, a and b below"},
        {0.3, 0, -1, -1, 0, false, "no gain, the old faces fold less"},
    };
    for (const Case& c : cases) {
        IndexedMesh grid = PlanarGrid(4, 4);
        for (int i = 0; i < grid.positions.Size(); ++i) {
            const kzVec3d p = grid.positions.GetAt(i);
            grid.positions.SetAt(i, kzVec3d(p.x() + c.shear * p.y(), p.y(), 0));
        }
        Session s(grid);
        CBrepEdge* e = s.manager.GetEdgeByVertices(6, 12);  // (1, 1) - (2, 2)
        meshops::EdgeQuad quad;
        ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
        const kzVec3d a = quad.a->GetPosition(), b = quad.b->GetPosition();
        quad.a->SetPosition(a + c.towardB * (b - a) + kzVec3d(0, 0, c.za));
        quad.b->SetPosition(b + kzVec3d(0, 0, c.zb));
        quad.d->SetPosition(quad.d->GetPosition() + kzVec3d(0, 0, c.zd));
        EXPECT_EQ(s.command.NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2()), c.swap) << c.what;
    }
}

TEST(TwoStepSwaps, PriorityLoopStopsAtItsThresholdAndKeepsTheModel) {
    Session s(NoisySphere(2, 0.15, 7));
    s.command.SetSolid(s.solid);
    const int E = s.E();
    const std::string out = s.Quietly([&] { s.command.swapEdgesByStack(); });
    EXPECT_NE(out.find("After initializeEdgeStack...\nSize of edge stack: " + std::to_string(E)),
              std::string::npos);
    EXPECT_GT(CountOf(out, "The current max value: "), 0);
    EXPECT_EQ(CountOf(out, "The current max value: ") * 13, CountOf(out, "Edges for update: "));
    const CEdgePriorityStack& stack = s.command.GetEdgeStack();
    ASSERT_FALSE(stack.IsEmpty());
    EXPECT_LE(stack.Top().key, static_cast<double>(0.001f));
    EXPECT_EQ(s.E(), E);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

// ---- Error statistics and move tests ------------------------------------------------

TEST(TwoStepErrors, MeasuresDistancesToTheFootPointOrTheNearestVertex) {
    Session s;
    s.command.SetSolid(s.solid);
    CBrepFace* f0 = Face(s, 0);
    CDSList<kzVec3d> cloud;
    cloud.Add(f0->ComputeCentroid() + 0.1 * f0->ComputeNormal());   // foot point 0.1 away
    cloud.Add(1.2 * s.solid->GetVertexList().GetAt(3)->GetPosition());  // beyond a corner: 0.2
    s.command.SetPoints(cloud);
    double total = 0, maximum = 0, average = 0;
    const std::string out = s.Quietly([&] { s.command.ComputeErrors(s.solid, total, maximum, average); });
    EXPECT_NEAR(total, 0.3, 1e-12);
    EXPECT_NEAR(maximum, 0.2, 1e-12);
    EXPECT_NEAR(average, 0.15, 1e-12);
    EXPECT_NE(out.find("Max Error =  0.2\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "*****************************************\n"), 2);
}

TEST(TwoStepMoveTests, KeepNeighboursOnTheirSideAndTheWayFreeOfFaces) {
    Session s;
    s.command.SetSolid(s.solid);
    s.command.SetPoints(s.Mesh().positions);
    for (int i = 0; i < 12; ++i) s.command.VertexPointMap()[i] = i;
    CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
    const kzVec3d p = v->GetPosition();
    const kzVec3d u = s.solid->GetVertexList().GetAt(5)->GetPosition();  // a neighbour
    EXPECT_TRUE(s.command.PassMoveTests(v, 1.05 * p));
    std::string out = s.Quietly([&] { EXPECT_FALSE(s.command.PassMoveTests(v, p + 3.0 * (u - p))); });
    EXPECT_EQ(CountOf(out, "Cannot pass test 1..."), 1);
    // Neighbours without cloud points take no part in test 1; the way
    // through the model to the far side crosses faces.
    s.command.VertexPointMap().clear();
    out = s.Quietly([&] { EXPECT_FALSE(s.command.PassMoveTests(v, -1.0 * p)); });
    EXPECT_EQ(CountOf(out, "cannot pass test 2..."), 1);
}

TEST(TwoStepCorners, FindTheSharpestAndFlattestCornerOfTheClosedPolygon) {
    Session s;
    auto polygon = [](std::initializer_list<kzVec3d> points) {
        CDSList<kzVec3d> list;
        for (const kzVec3d& p : points) list.Add(p);
        return list;
    };
    struct Case {
        CDSList<kzVec3d> points;
        int min[3], max[3];
        const char* what;
    } cases[] = {
        // The sharpest corner is point 0: the closing corner counts too.
        {polygon({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}}), {2, 0, 1}, {0, 1, 2}, "thin triangle"},
        // Equal angles: the corner looked at first stays.
        {polygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}), {0, 1, 2}, {0, 1, 2}, "rectangle"},
        // A straight corner (point 1) is the flattest, never the sharpest.
        {polygon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}), {1, 2, 3}, {0, 1, 2}, "straight"},
        // Too few corners: the output stays as the caller set it.
        {polygon({{0, 0, 0}, {1, 0, 0}}), {-1, -1, -1}, {-1, -1, -1}, "two points"},
    };
    for (Case& c : cases) {
        int min[3] = {-1, -1, -1}, max[3] = {-1, -1, -1};
        s.command.FindMinAngleCorner(c.points, min);
        s.command.FindMaxAngleCorner(c.points, max);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(min[k], c.min[k]) << c.what;
            EXPECT_EQ(max[k], c.max[k]) << c.what;
        }
    }
}

// ---- Smoothing ---------------------------------------------------------------------

// Targets at the ring centroids of the icosahedron: the umbrella term has
// them as its one solution, so disturbed vertices go back.
TEST(TwoStepSmoothing, MovesDisturbedVerticesBackToTheUmbrellaSolution) {
    Session s;
    s.command.SetSolid(s.solid);
    CDSList<CBrepVertex*>& vertices = s.solid->GetVertexList();
    CDSList<kzVec3d> targets, truth;
    for (int i = 0; i < vertices.Size(); ++i) {
        kzVec3d sum;
        int n = 0;
        brep::RotateAroundVertex(vertices.GetAt(i)->GetHalfEdge(), [&](CBrepHalfEdge* h) {
            sum += h->GetNext()->GetVertex()->GetPosition();
            ++n;
            return false;
        });
        targets.Add(sum / n);
        truth.Add(vertices.GetAt(i)->GetPosition());
    }
    s.command.SetPoints(targets);
    for (int i = 0; i < vertices.Size(); ++i) s.command.VertexPointMap()[vertices.GetAt(i)->GetID()] = i;
    testsupport::SeededRandom random(11);
    for (int i = 0; i < vertices.Size(); ++i)
        vertices.GetAt(i)->SetPosition(truth.GetAt(i) +
                                       0.05 * kzVec3d(random.Next(), random.Next(), random.Next()));
    const std::string out = s.Quietly([&] { s.command.SmoothByCGM(); });
    EXPECT_EQ(CountOf(out, "Init CGM ok...\n"), 1);
    EXPECT_EQ(CountOf(out, "Iteration Step = "), 3);
    for (int i = 0; i < vertices.Size(); ++i)
        EXPECT_LT(Distance(vertices.GetAt(i)->GetPosition(), truth.GetAt(i)), 1e-5) << i;
}

TEST(TwoStepSmoothing, VertexWithoutACloudPointNearAnyTermKeepsItsPlace) {
    Session s(Icosphere(1));
    s.command.SetSolid(s.solid);
    s.command.SetPoints(One(kzVec3d(0, 0, 0)));
    s.command.VertexPointMap()[0] = 0;  // one term: vertex 0's neighbours
    CBrepVertex* far = s.solid->GetVertexList().GetAt(3);  // not near vertex 0
    const kzVec3d before = far->GetPosition();
    s.Quietly([&] { s.command.SmoothByCGM(); });
    EXPECT_EQ(Distance(far->GetPosition(), before), 0.0);
}

TEST(TwoStepVertexUpdate, NoFoldOnAConvexModelWhateverTheTarget) {
    Session s;
    CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
    for (const kzVec3d& d : {kzVec3d(0, 0, 0), kzVec3d(5, 5, 5), -2.0 * v->GetPosition()})
        EXPECT_EQ(s.command.TestVertexUpdate(v, d), nullptr);
}

// Around vertex 0 the face beyond the outer edge of its third ring face is
// folded over that face (normals 150 degrees apart, past the limit of 120).
// A target on the far side of that folded face's plane is blocked there; the
// answer is the edge to the neighbour nearest the target from the third
// ring face on (never one before it), or nothing when every neighbour is 100
// or more away. The side is measured from the folded face itself, so moving
// model and target together changes nothing.
TEST(TwoStepVertexUpdate, FoldBlocksATargetOnItsSideAndGivesTheNearestEdgeFromThere) {
    for (const kzVec3d& offset : {kzVec3d(0, 0, 0), kzVec3d(0, 0, -50), kzVec3d(40, -30, 20)}) {
        Session s;
        CDSList<CBrepVertex*>& vertices = s.solid->GetVertexList();
        for (int i = 0; i < vertices.Size(); ++i)
            vertices.GetAt(i)->SetPosition(vertices.GetAt(i)->GetPosition() + offset);
        CBrepVertex* v = vertices.GetAt(0);
        const std::vector<CBrepHalfEdge*> ring = Ring(v);
        ASSERT_EQ(ring.size(), 5u);
        CBrepHalfEdge* h = ring[2];
        const kzVec3d U0 = h->GetNext()->GetVertex()->GetPosition();
        const kzVec3d U1 = h->GetPrev()->GetVertex()->GetPosition();
        CBrepVertex* far = h->GetNext()->GetMate()->GetPrev()->GetVertex();
        far->SetPosition(Hinge(v->GetPosition(), U0, U1, far->GetPosition(), 30 * kDegree));
        // The folded face (U1, U0, far) and the side its normal points to.
        kzVec3d n = (U0 - U1).Cross(far->GetPosition() - U1);
        n.Normalize();
        auto side = [&](const kzVec3d& d) { return (d - far->GetPosition()).Dot(n); };
        auto neighbour = [&](int j) { return ring[j]->GetNext()->GetVertex()->GetPosition(); };

        // Next to neighbour 0, a little towards neighbour 4: of neighbours 2
        // to 4, neighbour 4 is the nearest.
        const kzVec3d near0 = neighbour(0) + 0.2 * (neighbour(4) - neighbour(0));
        ASSERT_GT(side(near0), 0.0);
        std::string out;
        CBrepEdge* edge = nullptr;
        out = s.Quietly([&] { edge = s.command.TestVertexUpdate(v, near0); });
        EXPECT_EQ(edge, ring[4]->GetEdge()) << offset.z();
        EXPECT_EQ(CountOf(out, "cannot update this vertex..."), 1);

        const kzVec3d away = far->GetPosition() + 150.0 * n;
        out = s.Quietly([&] { edge = s.command.TestVertexUpdate(v, away); });
        EXPECT_EQ(edge, nullptr);
        EXPECT_EQ(CountOf(out, "cannot update this vertex..."), 1);

        const kzVec3d below = near0 - (side(near0) + 0.01) * n;
        out = s.Quietly([&] { edge = s.command.TestVertexUpdate(v, below); });
        EXPECT_EQ(edge, nullptr);
        EXPECT_EQ(out, "");
    }
}
