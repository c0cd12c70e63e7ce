// B-rep elements: mates, the rotation around a vertex, valence, normals and
// the consistency report.

#include <algorithm>
#include <cmath>

#include "ModelTestUtil.h"
#include "model/MANBrepElementManager.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"

using testsupport::IndexedMesh;

namespace {

// Takes the mesh by value and runs BuildSolid inside Captured, so whatever the build prints stays
// out of the test output. Returns the solid BuildSolid gave back.
CBrepSolid* Build(CMANBrepElementManager& m, IndexedMesh mesh) {
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    return s;
}

// Records every half-edge RotateAroundVertex hands to the callback. The callback returns false at
// every step, and the tests below expect the walk to cover the whole rotation.
std::vector<CBrepHalfEdge*> Rotation(CBrepHalfEdge* start) {
    std::vector<CBrepHalfEdge*> seen;
    brep::RotateAroundVertex(start, [&](CBrepHalfEdge* h) {
        seen.push_back(h);
        return false;
    });
    return seen;
}

// Half-edges of the solid leaving vertex v.
std::vector<CBrepHalfEdge*> Outgoing(CBrepSolid* s, CBrepVertex* v) {
    // Scans only the first loop of each face, following m_Next until it is back at the start. It
    // keeps the half-edges whose m_Vertex is v, and it needs every scanned ring to close.
    std::vector<CBrepHalfEdge*> out;
    for (int f = 0; f < s->m_FaceList.Size(); ++f) {
        CBrepHalfEdge* first = s->m_FaceList.GetAt(f)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        do {
            if (h->m_Vertex == v) out.push_back(h);
            h = h->m_Next;
        } while (h != first);
    }
    return out;
}

// Compares each component within an absolute tolerance, 1e-12 by default.
bool Near(const kzVec3d& a, double x, double y, double z, double tol = 1e-12) {
    return std::fabs(a.x() - x) < tol && std::fabs(a.y() - y) < tol && std::fabs(a.z() - z) < tol;
}

}  // namespace

// Two triangles share one edge. The mates of the shared edge's half-edges point at each other, and
// three ways of having no mate each behave differently.
TEST(BrepElements, MateOfBorderAndForeignHalfEdges) {
    CMANBrepElementManager m;
    IndexedMesh mesh;
    // The corners come from the bits of i: i = 0..3 gives (0,0), (1,0), (0,1) and (1,1). The faces
    // use 1-based indices, so both triangles hold positions 1 and 3.
    for (int i = 0; i < 4; ++i) mesh.AddPosition(i & 1, i >> 1, 0);
    mesh.AddFace({1, 2, 3});
    mesh.AddFace({1, 3, 4});
    CBrepSolid* s = Build(m, mesh);
    CBrepFace* f0 = s->m_FaceList.GetAt(0);
    CBrepFace* f1 = s->m_FaceList.GetAt(1);
    CBrepHalfEdge* h31 = HalfEdgeOf(s, f0, 2, 0);
    CBrepHalfEdge* h13 = HalfEdgeOf(s, f1, 0, 2);
    EXPECT_EQ(h31->GetMate(), h13);
    EXPECT_EQ(h13->GetMate(), h31);

    // A border half-edge's edge has no second half-edge, so GetMate returns null and prints
    // nothing.
    CBrepHalfEdge* border = HalfEdgeOf(s, f0, 0, 1);
    std::string out = Captured([&] { EXPECT_EQ(border->GetMate(), nullptr); });
    EXPECT_EQ(out, "") << "a border mate is null without a word";

    // A half-edge its edge does not list.
    CBrepHalfEdge* stray = m.CreateHalfEdge();
    // The stray half-edge points at an edge whose two listed half-edges are others. GetMate
    // returns null and prints the border line.
    stray->m_Edge = h31->m_Edge;
    out = Captured([&] { EXPECT_EQ(stray->GetMate(), nullptr); });
    EXPECT_EQ(out, "Border exist..\n");

    testsupport::AssertRecorder asserts;
    // A half-edge with no edge at all gives null and one assert.
    CBrepHalfEdge* lone = m.CreateHalfEdge();
    EXPECT_EQ(lone->GetMate(), nullptr);
    EXPECT_EQ(asserts.Count(), 1);
}

// For interior vertices, valence equals the number of outgoing half-edges. For border vertices it
// is one more, because an open fan has one more neighbour than outgoing half-edges: a border
// vertex in a fan of two has 2 outgoing half-edges and 3 neighbours.
TEST(BrepElements, RotationVisitsEveryOutgoingHalfEdgeOnce) {
    struct Case {
        const char* name;
        IndexedMesh mesh;
        int vertex;  // index in the solid
        int visits;
        int valence;
    };
    std::vector<Case> cases = {
        {"interior vertex of six triangles", testsupport::Fan(6, true), 0, 6, 6},
        {"border vertex of a fan of two", testsupport::Fan(2, false), 0, 2, 3},
        {"rim vertex between two fan triangles", testsupport::Fan(2, false), 2, 2, 3},
        {"end of an open fan", testsupport::Fan(2, false), 1, 1, 2},
        {"corner of a single triangle", testsupport::Fan(1, false), 0, 1, 2},
        {"torus vertex", testsupport::meshes::TorusGrid(6, 5), 7, 6, 6},
        {"grid corner with two triangles", testsupport::meshes::PlanarGrid(2, 2), 0, 2, 3},
        {"grid border vertex", testsupport::meshes::PlanarGrid(2, 2), 1, 3, 4},
        {"grid interior vertex", testsupport::meshes::PlanarGrid(2, 2), 4, 6, 6},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        CBrepSolid* s = Build(m, c.mesh);
        ASSERT_TRUE(testsupport::BrepIsValid(m, s, {true, true}));
        // The vertex normal adds up the faces' stored m_Normal, as the cancelling-faces test below
        // shows, so the face normals are filled in first.
        s->UpdateNormals();
        CBrepVertex* v = s->m_VertexList.GetAt(c.vertex);
        const std::vector<CBrepHalfEdge*> outgoing = Outgoing(s, v);
        ASSERT_EQ(static_cast<int>(outgoing.size()), c.visits);
        // From whichever outgoing half-edge the walk starts, it sees all of
        // them once and yields the same valence and normal.
        std::vector<kzVec3d> normals;
        for (CBrepHalfEdge* start : outgoing) {
            // ComputeValence and ComputeNormal start from the vertex's own half-edge, so setting
            // it here tests every possible start.
            v->m_HalfEdge = start;
            std::vector<CBrepHalfEdge*> seen = Rotation(start);
            EXPECT_EQ(seen.size(), outgoing.size());
            for (CBrepHalfEdge* h : outgoing) EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 1);
            EXPECT_EQ(v->ComputeValence(), c.valence);
            // GetValence returns the value ComputeValence just stored.
            EXPECT_EQ(v->GetValence(), c.valence);
            normals.push_back(v->ComputeNormal());
        }
        // The check is exact ==, so the normal must come out bit for bit the same whichever
        // half-edge the walk starts from.
        for (const kzVec3d& n : normals) EXPECT_TRUE(n == normals.front());
    }
}

// Face 0 is (0,0,0), (1,0,0), (2,0,0), (1,1,0). Its first three corners are collinear, so their
// cross product is zero and the normal stays zero. Face 1 is (0,0,0), (3,0,0), (0,2,0): the cross
// product is (0,0,6), which normalises to (0,0,1).
TEST(BrepElements, FaceNormalUsesFirstThreeCornersOnly) {
    CMANBrepElementManager m;
    IndexedMesh mesh;
    mesh.AddPosition(0, 0, 0);
    mesh.AddPosition(1, 0, 0);
    mesh.AddPosition(2, 0, 0);
    mesh.AddPosition(1, 1, 0);
    mesh.AddPosition(0, 0, 0);
    mesh.AddPosition(3, 0, 0);
    mesh.AddPosition(0, 2, 0);
    mesh.AddFace({1, 2, 3, 4});  // first three collinear, the fourth is not
    mesh.AddFace({5, 6, 7});
    CBrepSolid* s = Build(m, mesh);
    EXPECT_TRUE(Near(s->m_FaceList.GetAt(0)->ComputeNormal(), 0, 0, 0));
    EXPECT_TRUE(Near(s->m_FaceList.GetAt(1)->ComputeNormal(), 0, 0, 1)) << "unit length, right-hand rule";
    // ComputeNormal also stores its result, which GetNormal then returns.
    EXPECT_TRUE(Near(s->m_FaceList.GetAt(1)->GetNormal(), 0, 0, 1)) << "stored";
    // The centroid averages all four corners, not just three: x = (0+1+2+1)/4 = 1 and y =
    // (0+0+0+1)/4 = 0.25.
    EXPECT_TRUE(Near(s->m_FaceList.GetAt(0)->ComputeCentroid(), 1, 0.25, 0));
}

TEST(BrepElements, VertexNormalOfCancellingFacesStaysZero) {
    CMANBrepElementManager m;
    CBrepSolid* s = Build(m, testsupport::Fan(2, false));
    // Vertex 0 belongs to both fan triangles. With opposite face normals the sum is zero, and
    // normalising it must give neither NaN nor an assert.
    s->m_FaceList.GetAt(0)->m_Normal = kzVec3d(0, 0, 1);
    s->m_FaceList.GetAt(1)->m_Normal = kzVec3d(0, 0, -1);
    testsupport::AssertRecorder asserts;
    kzVec3d n = s->m_VertexList.GetAt(0)->ComputeNormal();
    EXPECT_FALSE(std::isnan(n.x()) || std::isnan(n.y()) || std::isnan(n.z()));
    EXPECT_TRUE(Near(n, 0, 0, 0));
    EXPECT_TRUE(Near(s->m_VertexList.GetAt(0)->GetNormal(), 0, 0, 0));
    EXPECT_EQ(asserts.Count(), 0);
}

// UpdateNormals gives the same bits when run twice, and it leaves a vertex that no face uses with
// the normal it already had.
TEST(BrepElements, UpdateNormalsIsStableAndSkipsIsolatedVertices) {
    CMANBrepElementManager m;
    IndexedMesh mesh = testsupport::Tetrahedron();
    mesh.AddPosition(5, 5, 5);  // used by no face
    CBrepSolid* s = Build(m, mesh);
    // Index 4 is the position added after the tetrahedron's four.
    CBrepVertex* isolated = s->m_VertexList.GetAt(4);
    isolated->m_Normal = kzVec3d(0, 1, 0);
    s->UpdateNormals();
    std::vector<kzVec3d> first;
    for (int i = 0; i < s->m_VertexList.Size(); ++i) first.push_back(s->m_VertexList.GetAt(i)->GetNormal());
    s->UpdateNormals();
    for (int i = 0; i < s->m_VertexList.Size(); ++i) {
        // Each component is compared with exact equality, so the second pass must repeat the first
        // bit for bit.
        EXPECT_EQ(s->m_VertexList.GetAt(i)->GetNormal().x(), first[i].x());
        EXPECT_EQ(s->m_VertexList.GetAt(i)->GetNormal().y(), first[i].y());
        EXPECT_EQ(s->m_VertexList.GetAt(i)->GetNormal().z(), first[i].z());
    }
    EXPECT_TRUE(Near(isolated->GetNormal(), 0, 1, 0));
    const double d = 1.0 / std::sqrt(3.0);
    // Corner (0, 0, 0) sees the three axis faces: normal along -(1, 1, 1).
    EXPECT_TRUE(Near(s->m_VertexList.GetAt(0)->GetNormal(), -d, -d, -d, 1e-12));
}

// CheckConsistency returns whether V - E + F equals 2, and prints one line for each problem it
// finds. The triangle gives 3 - 3 + 1 = 1 and fails. The tetrahedron gives 4 - 6 + 4 = 2 and the
// cube 8 - 12 + 6 = 2, so both pass. Every quad face counts once as a next error and once as a Pre
// error. The totals are 3, 12 and 24 half-edges.
TEST(BrepElements, ConsistencyReportOfSmallSolids) {
    struct Case {
        const char* name;
        IndexedMesh mesh;
        bool euler;
        int boundary, loopErrors, isolated;
        const char* sizes;
        int total;
    };
    std::vector<Case> cases = {
        {"single triangle", testsupport::Fan(1, false), false, 3, 0, 0,
         "m_VertexList.SIZE(): 3\nm_FaceList.Size(): 1\nm_EdgeList.Size(): 3\n", 3},
        {"tetrahedron", testsupport::Tetrahedron(), true, 0, 0, 0,
         "m_VertexList.SIZE(): 4\nm_FaceList.Size(): 4\nm_EdgeList.Size(): 6\n", 12},
        {"cube of quads", testsupport::CubeQuads(), true, 0, 6, 0,
         "m_VertexList.SIZE(): 8\nm_FaceList.Size(): 6\nm_EdgeList.Size(): 12\n", 24},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        CBrepSolid* s = Build(m, c.mesh);
        bool result = false;
        const std::string out = Captured([&] { result = s->CheckConsistency(); });
        EXPECT_EQ(result, c.euler);
        EXPECT_EQ(CountOf(out, "boundary edge: "), c.boundary);
        EXPECT_EQ(CountOf(out, "loop error(next): "), c.loopErrors);
        EXPECT_EQ(CountOf(out, "loop error(Pre): "), c.loopErrors);
        EXPECT_NE(out.find(c.sizes), std::string::npos) << out;
        EXPECT_NE(out.find("total halfedge number: " + std::to_string(c.total) + "\n"), std::string::npos) << out;
        int flagged = 0;
        // The IsBoundary flags CheckConsistency sets must match the printed boundary lines one for
        // one. Each bool adds 0 or 1.
        for (int i = 0; i < s->m_EdgeList.Size(); ++i) flagged += s->m_EdgeList.GetAt(i)->IsBoundary();
        EXPECT_EQ(flagged, c.boundary);
    }
}

// IDs are printed as unsigned decimals.
TEST(BrepElements, ConsistencyReportNamesIdsAndSurvivesBrokenRings) {
    CMANBrepElementManager m;
    IndexedMesh mesh = testsupport::Fan(1, false);
    mesh.AddPosition(9, 9, 9);
    CBrepSolid* s = Build(m, mesh);
    std::string out = Captured([&] { s->CheckConsistency(); });
    // Edge IDs print unsigned, the first edge as 0x80000000.
    EXPECT_NE(out.find("boundary edge: 2147483648\n"), std::string::npos) << out;
    // The extra position is used by no face. It is the fourth vertex, and since the vertex tag is
    // 0 its ID is 3.
    EXPECT_NE(out.find("isolated point: 3\n"), std::string::npos) << out;

    // Flags stay set; a cut ring is reported, not followed.
    s->m_EdgeList.GetAt(0)->m_HalfEdge2 = s->m_EdgeList.GetAt(0)->m_HalfEdge1;
    CBrepHalfEdge* h = s->m_FaceList.GetAt(0)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    h->m_Next->m_Next = nullptr;
    h->m_Edge = nullptr;
    out = Captured([&] { s->CheckConsistency(); });
    // The flag from the first run is not reset by the second.
    EXPECT_TRUE(s->m_EdgeList.GetAt(0)->IsBoundary());
    EXPECT_NE(out.find("null edge:" + std::to_string(h->GetID()) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("null hafedge: "), std::string::npos) << out;
}

TEST(BrepElements, SetMaterialReachesEveryFace) {
    CMANBrepElementManager m;
    CBrepSolid* s = Build(m, testsupport::Tetrahedron());
    CMaterial* mat = m.GetMaterialManager().CreateMaterial();
    // One call sets the material on the solid and on each of its faces.
    s->SetMaterial(mat);
    EXPECT_EQ(s->m_Material, mat);
    for (int i = 0; i < s->m_FaceList.Size(); ++i) EXPECT_EQ(s->m_FaceList.GetAt(i)->m_Material, mat);
}

// Default state of new elements: face mark -1, an empty point list and no material; the solid
// visible; every edge flag false and midpoint number 0.
TEST(BrepElements, FreshElementsAreUnlinked) {
    CMANBrepElementManager m;
    CBrepFace* f = m.CreateFace();
    CBrepSolid* s = m.CreateSolid();
    CBrepEdge* e = m.CreateEdge();
    EXPECT_EQ(f->GetMark(), -1);
    EXPECT_EQ(f->GetPointList().Size(), 0);
    EXPECT_EQ(f->m_Material, nullptr);
    EXPECT_TRUE(s->IsVisible());
    EXPECT_FALSE(e->m_SplitMark || e->m_Marked || e->IsBoundary());
    EXPECT_EQ(e->m_MidpointNumber, 0);
}
