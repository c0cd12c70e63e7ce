// The Euler operators on small solids: the rings each operator leaves (later
// commands rely on where rings start and which half-edge goes where), the
// solid's lists kept in step, and the invariant checker after every step.
//
// PlanarGrid(2, 2) vertex indices:   6 7 8      PlanarGrid(1, 1):   2 3
//                                    3 4 5                          0 1
//                                    0 1 2
// Its faces: (0 1 4) (0 4 3) (1 2 5) (1 5 4) (3 4 7) (3 7 6) (4 5 8) (4 8 7).

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "model/ACTEuler.h"
#include "EulerTestUtil.h"

using eulertest::Count;
using eulertest::Counts;
using eulertest::Model;
using eulertest::Ring;

namespace {

// A single counter-clockwise unit square in z = 0, as one 4-corner face using 1-based corner
// indices.
testsupport::IndexedMesh Quad() {
    testsupport::IndexedMesh mesh;
    mesh.AddPosition(0, 0, 0);
    mesh.AddPosition(1, 0, 0);
    mesh.AddPosition(1, 1, 0);
    mesh.AddPosition(0, 1, 0);
    mesh.AddFace({1, 2, 3, 4});
    return mesh;
}

// Takes the mesh by value and stores the solid in md.solid, where Count and Valid look for it.
void Build(Model& md, testsupport::IndexedMesh mesh) {
    md.solid = md.m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
}

// The ring rotated to start at its smallest ID, to compare rings whose start
// is not specified.
std::vector<uint32_t> Cyclic(std::vector<uint32_t> ids) {
    // Rotates so the smallest ID comes first, for example {7, 3, 5} becomes {3, 5, 7}. On an empty
    // vector min_element returns end and the rotate changes nothing.
    std::rotate(ids.begin(), std::min_element(ids.begin(), ids.end()), ids.end());
    return ids;
}

// IDs made by the sequence Mvfs, MevInFace, MevInFace.
struct Strip {
    uint32_t s = 0, f = 0, v0 = 0, v1 = 0, v2 = 0;
};

// One face holding the chain v0 - v1 - v2 as two dangling edges. md.solid is set right after Mvfs,
// so the steps after it work on the new solid. The helper uses EXPECT, not ASSERT, so it always
// returns the IDs.
Strip MakeStrip(Model& md) {
    Strip t;
    EXPECT_TRUE(md.euler.Mvfs(t.s, t.f, t.v0, kzVec3d(0, 0, 0)));
    md.solid = md.m.GetSolid(t.s);
    EXPECT_TRUE(md.euler.MevInFace(t.s, t.f, t.v0, t.v1, kzVec3d(1, 0, 0)));
    EXPECT_TRUE(md.euler.MevInFace(t.s, t.f, t.v1, t.v2, kzVec3d(0, 1, 0)));
    return t;
}

}  // namespace

TEST(EulerMake, MvfsGivesOneVertexLoop) {
    Model md;
    uint32_t s = 0, f = 0, v = 0;
    ASSERT_TRUE(md.euler.Mvfs(s, f, v, kzVec3d(1, 2, 3)));
    md.solid = md.m.GetSolid(s);
    ASSERT_NE(md.solid, nullptr);
    // Counts read as vertices, edges, faces, loops, half-edges: one of each except edges, of which
    // there are none.
    EXPECT_EQ(Count(md.solid), (Counts{1, 0, 1, 1, 1}));
    CBrepVertex* vertex = md.m.GetVertex(v);
    CBrepHalfEdge* h = vertex->m_HalfEdge;
    ASSERT_NE(h, nullptr);
    // The only half-edge is its own next and previous. It has no edge and is its loop's first
    // half-edge.
    EXPECT_EQ(h->m_Next, h);
    EXPECT_EQ(h->m_Prev, h);
    EXPECT_EQ(h->m_Edge, nullptr);
    EXPECT_EQ(h->m_Loop, md.m.GetFace(f)->m_LoopList.GetAt(0));
    EXPECT_EQ(h->m_Loop->m_FirstHalfEdge, h);
    EXPECT_TRUE(vertex->m_Position == kzVec3d(1, 2, 3));
    EXPECT_TRUE(md.Valid());
}

// The sequence the reconstruction commands use for a seed triangle.
TEST(EulerMake, TriangleFromMvfsTwoMevInFaceAndMefByVertices) {
    Model md;
    uint32_t s = 0, f = 0, v0 = 0, v1 = 0, v2 = 0;
    ASSERT_TRUE(md.euler.Mvfs(s, f, v0, kzVec3d(0, 0, 0)));
    md.solid = md.m.GetSolid(s);

    ASSERT_TRUE(md.euler.MevInFace(s, f, v0, v1, kzVec3d(1, 0, 0)));
    EXPECT_TRUE(md.Valid());
    // One edge gives two half-edges, v0 -> v1 and back, in the one loop.
    EXPECT_EQ(md.Corners(f), (std::vector<uint32_t>{v0, v1}));

    // Both new half-edges stand before the face's half-edge leaving v1.
    ASSERT_TRUE(md.euler.MevInFace(s, f, v1, v2, kzVec3d(0, 1, 0)));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(md.Corners(f), (std::vector<uint32_t>{v0, v1, v2, v1}));

    uint32_t nf = 0;
    // Joining v0 and v2 across the face closes the triangle and splits the face in two. strict
    // adds opposite mates and triangles-only to the checks.
    ASSERT_TRUE(md.euler.MefByVertices(s, f, nf, v0, v2));
    testsupport::BrepCheckOptions strict;
    strict.oppositeMates = true;
    strict.trianglesOnly = true;
    EXPECT_TRUE(testsupport::ManagerIsValid(md.m, strict));
    // 3 - 3 + 2 = 2.
    EXPECT_EQ(Count(md.solid), (Counts{3, 3, 2, 2, 6}));
    // Every edge now has both half-edges, so no border is left.
    for (int i = 0; i < md.solid->m_EdgeList.Size(); ++i) {
        EXPECT_NE(md.solid->m_EdgeList.GetAt(i)->m_HalfEdge2, nullptr) << i;
    }
    // The given face keeps its ID and now starts at the half-edge leaving
    // B; the new face starts at A's and closes with the new half-edge B->A.
    EXPECT_EQ(md.solid->m_FaceList.GetAt(0)->GetID(), f);
    EXPECT_EQ(md.solid->m_FaceList.GetAt(1)->GetID(), nf);
    EXPECT_EQ(md.Corners(f), (std::vector<uint32_t>{v2, v1, v0}));
    EXPECT_EQ(md.Corners(nf), (std::vector<uint32_t>{v0, v1, v2}));
    CBrepHalfEdge* closing = md.m.GetFace(nf)->m_LoopList.GetAt(0)->m_FirstHalfEdge->m_Prev;
    // The closing half-edge belongs to the third edge in the list, the one MefByVertices added,
    // and it is that edge's first half-edge.
    EXPECT_EQ(closing->m_Edge, md.solid->m_EdgeList.GetAt(2));
    EXPECT_EQ(closing->m_Edge->m_HalfEdge1, closing);
}

struct SplitCase {
    const char* name;
    int a, b;          // PlanarGrid(1, 1) vertex indices of the edge
    bool border;
};

class EulerSplitEdge : public ::testing::TestWithParam<SplitCase> {};

// In PlanarGrid(1, 1), edge 0-3 is the diagonal two triangles share, and 0-1 lies on the border
// with one half-edge.
TEST_P(EulerSplitEdge, InsertsVertexAfterEachHalfEdge) {
    const SplitCase& c = GetParam();
    Model md(testsupport::meshes::PlanarGrid(1, 1));
    CBrepEdge* e = md.m.GetEdgeByVertices(md.V(c.a), md.V(c.b));
    ASSERT_NE(e, nullptr);
    // h1 fixes the direction: a is h1's start and b is the vertex after it.
    CBrepHalfEdge* h1 = e->m_HalfEdge1;
    CBrepHalfEdge* h2 = e->m_HalfEdge2;
    ASSERT_EQ(h2 == nullptr, c.border);
    const uint32_t a = h1->m_Vertex->GetID();
    const uint32_t b = h1->m_Next->m_Vertex->GetID();
    const Counts before = Count(md.solid);
    // The first half-edge of every face is recorded, so the test can check that the split moves no
    // ring's start.
    std::vector<CBrepHalfEdge*> firsts;
    for (int i = 0; i < md.solid->m_FaceList.Size(); ++i)
        firsts.push_back(md.solid->m_FaceList.GetAt(i)->m_LoopList.GetAt(0)->m_FirstHalfEdge);

    uint32_t mid = 0;
    ASSERT_TRUE(md.euler.SplitEdge(md.SolidId(), md.FaceOf(h1)->GetID(), a, b, mid, kzVec3d(0.5, 0.5, 0)));
    EXPECT_TRUE(md.Valid());

    Counts after = Count(md.solid);
    EXPECT_EQ(after.vertices, before.vertices + 1);
    EXPECT_EQ(after.edges, before.edges + 1);
    EXPECT_EQ(after.faces, before.faces);
    // A border edge gets one new half-edge; an interior edge gets one on each side.
    EXPECT_EQ(after.halfEdges, before.halfEdges + (c.border ? 1 : 2));
    // Vertices and edges both go up by one, so V - E + F stays the same.
    EXPECT_EQ(after.Characteristic(), before.Characteristic());

    CBrepVertex* m = md.m.GetVertex(mid);
    // Both the new vertex and the new edge are appended at the ends of the solid's lists.
    EXPECT_EQ(md.solid->m_VertexList.GetAt(after.vertices - 1), m);
    EXPECT_TRUE(m->m_Position == kzVec3d(0.5, 0.5, 0));
    CBrepEdge* ne = md.solid->m_EdgeList.GetAt(after.edges - 1);
    // The first half-edge keeps a, now runs to m and belongs to the new edge.
    EXPECT_EQ(h1->m_Vertex->GetID(), a);
    EXPECT_EQ(h1->m_Next->m_Vertex, m);
    EXPECT_EQ(ne->m_HalfEdge1, h1);
    EXPECT_EQ(h1->m_Edge, ne);
    // The half-edge after it runs m -> b and stays with the old edge.
    EXPECT_EQ(e->m_HalfEdge1, h1->m_Next);
    EXPECT_EQ(h1->m_Next->m_Next->m_Vertex->GetID(), b);
    EXPECT_EQ(m->m_HalfEdge, h1->m_Next);
    EXPECT_EQ(e->m_HalfEdge2, h2);
    if (c.border) {
        EXPECT_EQ(ne->m_HalfEdge2, nullptr);
    } else {
        // On the other side, h2 now ends at m, and the half-edge after it runs m -> a and belongs
        // to the new edge.
        EXPECT_EQ(h2->m_Next->m_Vertex, m);
        EXPECT_EQ(ne->m_HalfEdge2, h2->m_Next);
        EXPECT_EQ(h2->m_Next->m_Next->m_Vertex->GetID(), a);
    }
    for (int i = 0; i < md.solid->m_FaceList.Size(); ++i) {
        CBrepLoop* loop = md.solid->m_FaceList.GetAt(i)->m_LoopList.GetAt(0);
        EXPECT_EQ(loop->m_FirstHalfEdge, firsts[i]) << "face " << i;
        const bool touched = loop == h1->m_Loop || (h2 && loop == h2->m_Loop);
        // Each face the edge borders grows from 3 corners to 4. Every other face stays a triangle.
        EXPECT_EQ(Ring(loop).size(), touched ? 4u : 3u) << "face " << i;
    }
}

// The name generator turns each case's name into the test suffix, so names must be letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Edges, EulerSplitEdge,
                         ::testing::Values(SplitCase{"inside", 0, 3, false}, SplitCase{"border", 0, 1, true}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The quad starts as {4,4,1,1,4}. The new edge 2 - 0 adds one edge, one face, one loop and two
// half-edges, and V - E + F stays 1.
TEST(EulerMake, LMefOnQuadGivesTwoTriangles) {
    Model md(Quad());
    const uint32_t quad = md.solid->m_FaceList.GetAt(0)->GetID();
    CBrepHalfEdge* h1 = md.HalfEdge(md.V(0), md.V(1));
    CBrepHalfEdge* h2 = md.HalfEdge(md.V(2), md.V(3));
    uint32_t nf = 0;
    ASSERT_TRUE(md.euler.LMef(md.solid, h1, h2, nf));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(Count(md.solid), (Counts{4, 5, 2, 2, 6}));
    // The new face holds h1 and the corner after it, closed by 2 -> 0.
    CBrepFace* f = md.m.GetFace(nf);
    EXPECT_EQ(f->m_LoopList.GetAt(0)->m_FirstHalfEdge, h1);
    EXPECT_EQ(md.Corners(nf), (std::vector<uint32_t>{md.V(0), md.V(1), md.V(2)}));
    EXPECT_EQ(md.Corners(quad), (std::vector<uint32_t>{md.V(2), md.V(3), md.V(0)}));
    EXPECT_EQ(f->m_Solid, md.solid);
    EXPECT_EQ(f->m_Material, nullptr);
    EXPECT_EQ(md.solid->m_FaceList.GetAt(1), f);
}

// With h2 the successor of h1's mate, the new vertex splits h1's edge.
TEST(EulerMake, LMevWithMateSuccessorSplitsEdge) {
    Model md(testsupport::meshes::PlanarGrid(1, 1));
    // h1 runs 0 -> 3, and h2 is the half-edge after h1's mate, so it leaves vertex 0 in the other
    // triangle.
    CBrepHalfEdge* h1 = md.HalfEdge(md.V(0), md.V(3));
    CBrepHalfEdge* h2 = h1->GetMate()->m_Next;
    uint32_t n = 0;
    ASSERT_TRUE(md.euler.LMev(md.solid, h1, h2, n, kzVec3d(0.5, 0.5, 0)));
    EXPECT_TRUE(md.Valid());
    // One vertex, one edge and two half-edges more than the grid's {4,5,2,2,6}. The diagonal is
    // replaced by two halves, each with both directions.
    EXPECT_EQ(Count(md.solid), (Counts{5, 6, 2, 2, 8}));
    EXPECT_NE(md.HalfEdge(md.V(0), n), nullptr);
    EXPECT_NE(md.HalfEdge(n, md.V(3)), nullptr);
    EXPECT_NE(md.HalfEdge(md.V(3), n), nullptr);
    EXPECT_NE(md.HalfEdge(n, md.V(0)), nullptr);
    EXPECT_EQ(md.HalfEdge(md.V(0), md.V(3)), nullptr);
}

// kept is the face holding 3 -> 0 and killed the face holding 0 -> 3. Removing the diagonal leaves
// one four-corner face that takes the kept face's ID.
TEST(EulerKill, KefMergesTwoTrianglesIntoQuad) {
    Model md(testsupport::meshes::PlanarGrid(1, 1));
    const uint32_t kept = md.FaceId(md.V(3), md.V(0));
    const uint32_t killed = md.FaceId(md.V(0), md.V(3));
    ASSERT_TRUE(md.euler.Kef(md.SolidId(), kept, md.V(3), md.V(0)));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(Count(md.solid), (Counts{4, 4, 1, 1, 4}));
    EXPECT_EQ(md.solid->m_FaceList.GetAt(0)->GetID(), kept);
    EXPECT_EQ(md.m.FindFace(killed), nullptr);
    // Where the ring starts is not specified, so the ring is rotated to its smallest ID before
    // comparing.
    EXPECT_EQ(Cyclic(md.Corners(kept)), (std::vector<uint32_t>{md.V(0), md.V(1), md.V(3), md.V(2)}));
}

// Before: 9 vertices, 16 edges, 8 faces and 24 half-edges. Kev removes the centre vertex 4 and
// edge 0-4: two half-edges go, and V - E + F stays 1.
TEST(EulerKill, KevLeavesTwoCornerFaces) {
    Model md(testsupport::meshes::PlanarGrid(2, 2));
    std::vector<CBrepVertex*> vertices;
    std::vector<uint32_t> v;  // IDs by fixture index: the list shifts below
    for (int i = 0; i < md.solid->m_VertexList.Size(); ++i) {
        vertices.push_back(md.solid->m_VertexList.GetAt(i));
        v.push_back(md.V(i));
    }
    const uint32_t f0 = md.FaceId(v[0], v[1]);  // (0 1 4)
    const uint32_t f1 = md.FaceId(v[0], v[4]);  // (0 4 3)

    ASSERT_TRUE(md.euler.Kev(md.SolidId(), f1, v[0], v[4]));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(Count(md.solid), (Counts{8, 15, 8, 8, 22}));
    EXPECT_EQ(md.m.FindVertex(v[4]), nullptr);
    // The vertex list loses the centre and keeps its order.
    vertices.erase(vertices.begin() + 4);
    ASSERT_EQ(md.solid->m_VertexList.Size(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(md.solid->m_VertexList.GetAt(i), vertices[i]) << i;
    // (0 1 4) loses 4 and becomes the two-corner ring (0 1); (0 4 3) becomes (0 3).
    EXPECT_EQ(Cyclic(md.Corners(f0)), (std::vector<uint32_t>{v[0], v[1]}));
    EXPECT_EQ(Cyclic(md.Corners(f1)), (std::vector<uint32_t>{v[0], v[3]}));
    // The centre's other half-edges now leave vertex 0.
    for (int to : {1, 3, 5, 7, 8}) EXPECT_NE(md.HalfEdge(v[0], v[to]), nullptr) << to;
}

// Ring operators where AddHalfEdge reuses a one-vertex loop's half-edge with
// another start vertex: the reused loop's vertex must get a half-edge that
// still leaves it.
TEST(EulerRing, MekrOnOneVertexLoopsKeepsEveryVertexHalfEdge) {
    Model md;
    uint32_t s = 0, f = 0, v0 = 0, v1 = 0;
    ASSERT_TRUE(md.euler.Mvfs(s, f, v0, kzVec3d(0, 0, 0)));
    md.solid = md.m.GetSolid(s);
    ASSERT_TRUE(md.euler.MevInFace(s, f, v0, v1, kzVec3d(1, 0, 0)));

    // Killing the dangling edge leaves two one-vertex loops in the face.
    ASSERT_TRUE(md.euler.Kemr(s, f, v0, v1));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(Count(md.solid), (Counts{2, 0, 1, 2, 2}));
    EXPECT_EQ(md.Corners(f, 0), std::vector<uint32_t>{v0});
    EXPECT_EQ(md.Corners(f, 1), std::vector<uint32_t>{v1});

    // Both loops' half-edges are reused.
    ASSERT_TRUE(md.euler.Mekr(s, f, v0, v0, v1, v1));
    EXPECT_TRUE(md.Valid());
    // One edge again, the two loops merged into one, and no new half-edge.
    EXPECT_EQ(Count(md.solid), (Counts{2, 1, 1, 1, 2}));
    EXPECT_EQ(md.Vertex(v0)->m_HalfEdge->m_Vertex, md.Vertex(v0));
    EXPECT_EQ(md.Vertex(v1)->m_HalfEdge->m_Vertex, md.Vertex(v1));
}

// Joins a one-vertex loop to a triangle's ring, with the arguments given in both orders. Tracing
// the setup: the triangle is {3,3,2,2,6}, MevInFace makes it {4,4,2,2,8}, and Kemr makes it
// {4,3,2,3,7}. Mekr must then restore {4,4,2,2,8}.
TEST(EulerRing, MekrJoinsOneVertexLoopToRing) {
    for (bool ringFirst : {true, false}) {
        SCOPED_TRACE(ringFirst ? "one-vertex loop second" : "one-vertex loop first");
        Model md;
        Strip t = MakeStrip(md);
        uint32_t nf = 0, v3 = 0;
        ASSERT_TRUE(md.euler.MefByVertices(t.s, t.f, nf, t.v0, t.v2));
        ASSERT_TRUE(md.euler.MevInFace(t.s, t.f, t.v0, v3, kzVec3d(0.2, 0.2, 0)));
        ASSERT_TRUE(md.euler.Kemr(t.s, t.f, t.v0, v3));
        EXPECT_TRUE(md.Valid());
        const Counts holed = Count(md.solid);
        EXPECT_EQ(holed, (Counts{4, 3, 2, 3, 7}));

        const bool joined = ringFirst ? md.euler.Mekr(t.s, t.f, t.v0, t.v2, v3, v3)
                                      : md.euler.Mekr(t.s, t.f, v3, v3, t.v0, t.v2);
        ASSERT_TRUE(joined);
        EXPECT_TRUE(md.Valid());
        EXPECT_EQ(Count(md.solid), (Counts{4, 4, 2, 2, 8}));
        EXPECT_EQ(md.Vertex(v3)->m_HalfEdge->m_Vertex, md.Vertex(v3));
        EXPECT_EQ(md.Vertex(t.v0)->m_HalfEdge->m_Vertex, md.Vertex(t.v0));
    }
}

// After Kemr, v1's one-vertex loop is the face's second loop. Mfkrh moves that same loop object
// into a new face, and Kfmrh moves it back.
TEST(EulerRing, MfkrhMakesFaceOfInnerLoopAndKfmrhTakesItBack) {
    Model md;
    uint32_t s = 0, f = 0, v0 = 0, v1 = 0;
    ASSERT_TRUE(md.euler.Mvfs(s, f, v0, kzVec3d(0, 0, 0)));
    md.solid = md.m.GetSolid(s);
    ASSERT_TRUE(md.euler.MevInFace(s, f, v0, v1, kzVec3d(1, 0, 0)));
    ASSERT_TRUE(md.euler.Kemr(s, f, v0, v1));
    CBrepLoop* inner = md.m.GetFace(f)->m_LoopList.GetAt(1);

    uint32_t nf = 0;
    ASSERT_TRUE(md.euler.Mfkrh(s, f, nf, v1, v1));
    EXPECT_TRUE(md.Valid());
    CBrepFace* made = md.m.GetFace(nf);
    EXPECT_EQ(made->m_Solid, md.solid);
    EXPECT_EQ(md.solid->m_FaceList.GetAt(1), made);
    ASSERT_EQ(made->m_LoopList.Size(), 1);
    EXPECT_EQ(made->m_LoopList.GetAt(0), inner);
    EXPECT_EQ(inner->m_Face, made);
    // The old face keeps only its outer loop.
    EXPECT_EQ(md.m.GetFace(f)->m_LoopList.Size(), 1);

    ASSERT_TRUE(md.euler.Kfmrh(s, f, nf));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(md.m.FindFace(nf), nullptr);
    // The loop object comes back as the face's second loop, and its m_Face points at the face
    // again.
    EXPECT_EQ(md.m.GetFace(f)->m_LoopList.GetAt(1), inner);
    EXPECT_EQ(inner->m_Face, md.m.GetFace(f));
}

// The face killed by LKef may hold inner loops: they must not be left
// pointing at the deleted face.
TEST(EulerKill, KefMovesInnerLoopsOfKilledFace) {
    // v3's one-vertex loop is placed in nf, the face that Kef removes below.
    Model md;
    Strip t = MakeStrip(md);
    uint32_t nf = 0, v3 = 0;
    ASSERT_TRUE(md.euler.MefByVertices(t.s, t.f, nf, t.v0, t.v2));
    ASSERT_TRUE(md.euler.MevInFace(t.s, nf, t.v0, v3, kzVec3d(0.2, 0.2, 0)));
    ASSERT_TRUE(md.euler.Kemr(t.s, nf, t.v0, v3));
    CBrepLoop* inner = md.m.GetFace(nf)->m_LoopList.GetAt(1);

    // f's half-edge v1 -> v0 has its mate in nf, which is killed.
    ASSERT_TRUE(md.euler.Kef(t.s, t.f, t.v1, t.v0));
    EXPECT_TRUE(md.Valid());
    EXPECT_EQ(md.m.FindFace(nf), nullptr);
    CBrepFace* f = md.m.GetFace(t.f);
    ASSERT_EQ(f->m_LoopList.Size(), 2);
    EXPECT_EQ(f->m_LoopList.GetAt(1), inner);
    EXPECT_EQ(inner->m_Face, f);
    // Traced: the triangle {3,3,2,2,6}, then MevInFace {4,4,2,2,8}, then Kemr {4,3,2,3,7}. Kef
    // then takes away one edge, one face, one loop and two half-edges.
    EXPECT_EQ(Count(md.solid), (Counts{4, 2, 1, 2, 5}));
}

// Kvfs deletes the solid but leaves its face and vertex in the manager.
TEST(EulerKill, KvfsDeletesOnlyTheSolid) {
    Model md;
    uint32_t s = 0, f = 0, v = 0;
    ASSERT_TRUE(md.euler.Mvfs(s, f, v, kzVec3d(0, 0, 0)));
    ASSERT_TRUE(md.euler.Kvfs(s));
    EXPECT_EQ(md.m.FindSolid(s), nullptr);
    EXPECT_NE(md.m.FindFace(f), nullptr);
    EXPECT_NE(md.m.FindVertex(v), nullptr);
}

// Every operator followed by its inverse: the counts, the Euler
// characteristic and the faces' corners come back.
struct InverseCase {
    const char* name;
    std::function<void(Model&)> setup;
    // op writes the IDs it makes or finds into scratch, and undo reads them there.
    std::function<bool(Model&, uint32_t*)> op;    // scratch: IDs handed to undo
    std::function<bool(Model&, uint32_t*)> undo;
    // False only for Mfkrh, which adds a face without adding an edge or a vertex, so V - E + F
    // changes.
    bool keepsCharacteristic;
};

TEST(EulerInverse, EachOperatorFollowedByItsInverse) {
    auto grid = [](Model& md) { Build(md, testsupport::meshes::PlanarGrid(2, 2)); };
    // Leaves one face with the dangling edge v0 - v1.
    auto dangling = [](Model& md) {
        uint32_t s = 0, f = 0, v0 = 0, v1 = 0;
        ASSERT_TRUE(md.euler.Mvfs(s, f, v0, kzVec3d(0, 0, 0)));
        md.solid = md.m.GetSolid(s);
        ASSERT_TRUE(md.euler.MevInFace(s, f, v0, v1, kzVec3d(1, 0, 0)));
    };
    // Adds a Kemr, which leaves v0 and v1 as two one-vertex loops of one face.
    auto ringed = [dangling](Model& md) {
        dangling(md);
        ASSERT_TRUE(md.euler.Kemr(md.SolidId(), md.solid->m_FaceList.GetAt(0)->GetID(), md.V(0), md.V(1)));
    };
    const std::vector<InverseCase> cases = {
        {"MevInFace then Kev", grid,
         [](Model& md, uint32_t* x) {
             // x[0] is the face holding 4 -> 5, and MevInFace writes the new vertex into x[1].
             x[0] = md.FaceId(md.V(4), md.V(5));
             return md.euler.MevInFace(md.SolidId(), x[0], md.V(4), x[1], kzVec3d(0.9, 0.9, 0));
         },
         [](Model& md, uint32_t* x) { return md.euler.Kev(md.SolidId(), x[0], md.V(4), x[1]); }, true},
        {"Mev across a fan then Kev", grid,
         [](Model& md, uint32_t* x) {
             x[0] = md.FaceId(md.V(4), md.V(5));
             x[1] = md.FaceId(md.V(4), md.V(3));
             // The two faces around vertex 4 go in x[0] and x[1], and the new vertex goes in x[2].
             // The undo looks its face up again after the op.
             return md.euler.Mev(md.SolidId(), x[0], x[1], md.V(4), md.V(5), md.V(3), x[2], kzVec3d(1.1, 0.9, 0));
         },
         [](Model& md, uint32_t* x) {
             return md.euler.Kev(md.SolidId(), md.FaceId(md.V(4), x[2]), md.V(4), x[2]);
         },
         true},
        {"LMev then LKev", grid,
         [](Model& md, uint32_t* x) {
             return md.euler.LMev(md.solid, md.HalfEdge(md.V(4), md.V(5)), md.HalfEdge(md.V(4), md.V(3)), x[0],
                                  kzVec3d(1.1, 0.9, 0));
         },
         [](Model& md, uint32_t*) {
             // New edges are appended, so the last edge in the list is the one LMev made.
             CBrepEdge* e = md.solid->m_EdgeList.GetAt(md.solid->m_EdgeList.Size() - 1);
             return md.euler.LKev(md.solid, e->m_HalfEdge1, e->m_HalfEdge2);
         },
         true},
        {"SplitEdge then Kev", grid,
         [](Model& md, uint32_t* x) {
             // x[0] is the face, x[1] and x[2] are the diagonal's ends in h's direction, and x[3]
             // receives the midpoint. Kev of a - mid removes the midpoint again.
             CBrepHalfEdge* h = md.m.GetEdgeByVertices(md.V(4), md.V(8))->m_HalfEdge1;
             x[0] = md.FaceOf(h)->GetID();
             x[1] = h->m_Vertex->GetID();
             x[2] = h->m_Next->m_Vertex->GetID();
             return md.euler.SplitEdge(md.SolidId(), x[0], x[1], x[2], x[3], kzVec3d(1.5, 1.5, 0));
         },
         [](Model& md, uint32_t* x) { return md.euler.Kev(md.SolidId(), x[0], x[1], x[3]); }, true},
        {"LMef then LKef of the new face", [](Model& md) { Build(md, Quad()); },
         [](Model& md, uint32_t* x) {
             return md.euler.LMef(md.solid, md.HalfEdge(md.V(3), md.V(0)), md.HalfEdge(md.V(1), md.V(2)), x[0]);
         },
         [](Model& md, uint32_t*) {
             CBrepEdge* e = md.solid->m_EdgeList.GetAt(md.solid->m_EdgeList.Size() - 1);
             // The new edge's two half-edges are passed in reverse order.
             return md.euler.LKef(md.solid, e->m_HalfEdge2, e->m_HalfEdge1);
         },
         true},
        {"Kemr then Mekr", dangling,
         [](Model& md, uint32_t*) {
             return md.euler.Kemr(md.SolidId(), md.solid->m_FaceList.GetAt(0)->GetID(), md.V(0), md.V(1));
         },
         [](Model& md, uint32_t*) {
             return md.euler.Mekr(md.SolidId(), md.solid->m_FaceList.GetAt(0)->GetID(), md.V(0), md.V(0), md.V(1),
                                  md.V(1));
         },
         true},
        {"Mfkrh then Kfmrh", ringed,
         [](Model& md, uint32_t* x) {
             x[0] = md.solid->m_FaceList.GetAt(0)->GetID();
             return md.euler.Mfkrh(md.SolidId(), x[0], x[1], md.V(1), md.V(1));
         },
         [](Model& md, uint32_t* x) { return md.euler.Kfmrh(md.SolidId(), x[0], x[1]); }, false},
    };

    // For every case: build, check, record counts and shape, run op, check that something changed,
    // run undo, and check that counts, characteristic and shape are all back.
    for (const InverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model md;
        c.setup(md);
        ASSERT_NE(md.solid, nullptr);
        ASSERT_TRUE(md.Valid());
        const Counts before = Count(md.solid);
        const auto shape = md.Shape();
        // Zeroed for each case, so no ID from one case reaches the next.
        uint32_t scratch[4] = {};

        ASSERT_TRUE(c.op(md, scratch));
        EXPECT_TRUE(md.Valid());
        const Counts changed = Count(md.solid);
        // The op must change at least one count. The Counts value is printed when this fails.
        EXPECT_FALSE(changed == before) << changed;
        if (c.keepsCharacteristic) {
            EXPECT_EQ(changed.Characteristic(), before.Characteristic());
        }

        ASSERT_TRUE(c.undo(md, scratch));
        EXPECT_TRUE(md.Valid());
        EXPECT_EQ(Count(md.solid), before);
        EXPECT_EQ(Count(md.solid).Characteristic(), before.Characteristic());
        // Shape holds each face's corners, so this check also catches a ring that was rebuilt with
        // different corners.
        EXPECT_EQ(md.Shape(), shape);
    }
}
