// Solid builders, input validation, material binding, normalisation, copy
// and the edge searches.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "ModelTestUtil.h"
#include "model/MANBrepElementManager.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "support/BrepInvariants.h"
#include "support/FlippedMeshes.h"
#include "support/TestMeshes.h"

using testsupport::IndexedMesh;

namespace {

// The bits of i give the unit-square corners: i = 0 (0,0), 1 (1,0), 2 (0,1), 3 (1,1). Corners are
// numbered from 1, so {1,2,3} and {1,3,4} split the square along the diagonal from (0,0) to (1,1),
// which is their only shared side.
IndexedMesh TwoTriangles() {
    IndexedMesh mesh;
    for (int i = 0; i < 4; ++i) mesh.AddPosition(i & 1, i >> 1, 0);
    mesh.AddFace({1, 2, 3});
    mesh.AddFace({1, 3, 4});
    return mesh;
}

// Position of the half-edge's start vertex in the solid's vertex list.
int Index(CBrepSolid* s, CBrepHalfEdge* h) { return s->m_VertexList.Find(h->m_Vertex); }

}  // namespace

TEST(SolidBuilder, TwoTrianglesShareOneEdge) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    CBrepSolid* s = nullptr;
    const std::string out =
        Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    ASSERT_NE(s, nullptr);
    // The builder prints one line with the half-edge count: 3 + 3 corners give 6.
    EXPECT_EQ(out, "Number of halfedge: 6\n");
    EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, true}));
    EXPECT_EQ(s->m_VertexList.Size(), 4);
    EXPECT_EQ(s->m_FaceList.Size(), 2);
    EXPECT_EQ(m.GetHalfEdgeList().Size(), 6);
    // Six half-edges with one pair sharing the diagonal leave 4 border edges, for 5 edges in all.
    ASSERT_EQ(s->m_EdgeList.Size(), 5);

    // Creation order fixes the IDs: solid, vertices, then per face its face,
    // loop and half-edges, then the edges of the edge pass.
    EXPECT_EQ(s->GetID(), 0xE0000000u);
    // Face 1 is the second face made, so its ID ends in 1. Its first half-edge is 0x20000003
    // because face 0 used 0x20000000 to 0x20000002.
    EXPECT_EQ(s->m_FaceList.GetAt(1)->GetID(), 0xC0000001u);
    EXPECT_EQ(s->m_FaceList.GetAt(1)->m_LoopList.GetAt(0)->GetID(), 0xA0000001u);
    EXPECT_EQ(s->m_FaceList.GetAt(1)->m_LoopList.GetAt(0)->m_FirstHalfEdge->GetID(), 0x20000003u);
    // Ring indices start at 0, so corners 1, 2, 3 read 0, 1, 2.
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(1)), (std::vector<int>{0, 2, 3}));

    // Edge 1-3 is the third edge made: first the 3->1 of face 1, then 1->3.
    CBrepEdge* shared = s->m_EdgeList.GetAt(2);
    EXPECT_EQ(shared->GetID(), 0x80000002u);
    // HalfEdge1 is the half-edge met first, face 0's 2->0, and HalfEdge2 is the later one, face
    // 1's 0->2.
    EXPECT_EQ(shared->m_HalfEdge1, HalfEdgeOf(s, s->m_FaceList.GetAt(0), 2, 0));
    EXPECT_EQ(shared->m_HalfEdge2, HalfEdgeOf(s, s->m_FaceList.GetAt(1), 0, 2));
    int borders = 0;
    for (int i = 0; i < 5; ++i) borders += s->m_EdgeList.GetAt(i)->m_HalfEdge2 == nullptr;
    EXPECT_EQ(borders, 4);
    // Each vertex keeps the last half-edge made that leaves it.
    EXPECT_EQ(s->m_VertexList.GetAt(0)->m_HalfEdge, HalfEdgeOf(s, s->m_FaceList.GetAt(1), 0, 2));
}

// Reversing keeps each ring's first corner and runs the rest backwards, e.g. {1,2,3} becomes 0, 2,
// 1 as indices.
TEST(SolidBuilder, ReverseKeepsFirstCornerAndTurnsTheRing) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, true); });
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(0)), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(1)), (std::vector<int>{0, 3, 2}));
    EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, true}));

    IndexedMesh quad;
    for (int i = 0; i < 4; ++i) quad.AddPosition(i & 1, i >> 1, 0);
    quad.AddFace({1, 2, 4, 3});
    // The quad {1,2,4,3} is 0, 1, 3, 2 as indices; kept at 0 and walked backwards, it gives 0, 2,
    // 3, 1.
    Captured([&] { s = m.BuildSolid(quad.positions, quad.corners, quad.cornersPerFace, true); });
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(0)), (std::vector<int>{0, 2, 3, 1}));
}

TEST(SolidBuilder, ClosedSolidsPairEveryHalfEdge) {
    // All three meshes are closed, so every edge must end up with a second half-edge.
    for (IndexedMesh mesh : {testsupport::Tetrahedron(), testsupport::CubeQuads(), testsupport::meshes::TorusGrid(7, 4)}) {
        CMANBrepElementManager m;
        CBrepSolid* s = nullptr;
        Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
        EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, false}));
        for (int i = 0; i < s->m_EdgeList.Size(); ++i) EXPECT_NE(s->m_EdgeList.GetAt(i)->m_HalfEdge2, nullptr);
    }
}

// On models whose every side lies in at most two faces running opposite
// ways, edges follow a plain map of vertex pairs: one edge per unordered
// pair, made when the pair is first met, its first half-edge the first met
// and its second the other; IDs in creation order, each vertex keeping the
// last half-edge made from it, and no console line but the count. Open
// models, a vertex where two fans meet and vertex numbers that jump about
// included, built forwards and backwards.
TEST(SolidBuilder, ValidModelsPairAsFirstMetAndSecondMet) {
    // Position i of the shuffled mesh takes old position (i * 37) % n; because 37 is prime, this
    // is one-to-one unless n is a multiple of 37.
    IndexedMesh torus = testsupport::meshes::TorusGrid(10, 6);
    IndexedMesh scrambled;
    const int n = torus.positions.Size();
    for (int i = 0; i < n; ++i) scrambled.positions.Add(torus.positions.GetAt((i * 37) % n));
    // Inverts that shuffle with 1-based numbers: old corner c maps to the i whose (i * 37) % n
    // equals c - 1, plus one. With n = 60, old corner 38 gives i = 1 and new number 2.
    auto renumbered = [n](int corner) {  // the new number of old position corner
        for (int i = 0; i < n; ++i)
            if ((i * 37) % n == corner - 1) return i + 1;
        return 0;
    };
    for (int c = 0; c < torus.corners.Size(); ++c) scrambled.corners.Add(renumbered(torus.corners.GetAt(c)));
    scrambled.cornersPerFace = torus.cornersPerFace;
    // Two positions and the face {1,5,6} add a second fan whose only contact with the first is
    // vertex 1.
    IndexedMesh bowtie = testsupport::Fan(2, false);  // two fans meeting at vertex 1
    bowtie.AddPosition(-1, 0.5, 0);
    bowtie.AddPosition(-1, -0.5, 0);
    bowtie.AddFace({1, 5, 6});
    const std::pair<const char*, IndexedMesh> cases[] = {
        {"scrambled torus", scrambled},
        {"tetrahedron", testsupport::Tetrahedron()},
        {"quad cube", testsupport::CubeQuads()},
        {"open grid", testsupport::meshes::PlanarGrid(4, 3)},
        {"open cylinder", testsupport::meshes::OpenCylinder(6, 2)},
        {"open fan", testsupport::Fan(5, false)},
        {"bowtie", bowtie},
    };
    for (const auto& c : cases) {
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(c.first) + (reverse ? " reversed" : ""));
            IndexedMesh mesh = c.second;
            CMANBrepElementManager m;
            CBrepSolid* s = nullptr;
            const std::string out =
                Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, reverse); });
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(out, "Number of halfedge: " + std::to_string(mesh.corners.Size()) + "\n");
            ASSERT_EQ(s->m_FaceList.Size(), mesh.cornersPerFace.Size());

            // The expected edges are rebuilt from the half-edges in build order. edgeOf maps each
            // unordered pair of vertex indices to an edge number; first and second hold the
            // half-edges that should become HalfEdge1 and HalfEdge2; lastFrom holds the last
            // half-edge made from each vertex.
            std::map<std::pair<int, int>, int> edgeOf;
            std::vector<CBrepHalfEdge*> first, second;
            std::vector<CBrepHalfEdge*> lastFrom(s->m_VertexList.Size(), nullptr);
            // Half-edge IDs run on across faces, so a face's first half-edge ID equals the number
            // of corners in the faces before it.
            uint32_t halfEdgeID = 0x20000000u;
            for (int f = 0; f < s->m_FaceList.Size(); ++f) {
                CBrepFace* face = s->m_FaceList.GetAt(f);
                EXPECT_EQ(face->GetID(), 0xC0000000u | f);
                CBrepHalfEdge* h0 = face->m_LoopList.GetAt(0)->m_FirstHalfEdge;
                // Half-edges are made in corner order: the ring's first, then
                // (forwards) the following ones or (backwards) the ones before.
                CBrepHalfEdge* h = h0;
                // When reversed, walking m_Prev visits the half-edges in the order they were made,
                // so along this walk IDs increase by one and lastFrom ends with the most recent
                // half-edge from each vertex.
                do {
                    EXPECT_EQ(h->GetID(), halfEdgeID++);
                    lastFrom[Index(s, h)] = h;
                    h = reverse ? h->m_Prev : h->m_Next;
                } while (h != h0);
                // The first walk ends back at h0, so this second walk covers the ring's sides in
                // ring order.
                do {
                    const int a = Index(s, h), b = Index(s, h->m_Next);
                    // Sorting the pair lets a->b and b->a meet on one key, e.g. sides 2->0 and
                    // 0->2 both key (0,2).
                    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                    auto it = edgeOf.find(key);
                    if (it == edgeOf.end()) {
                        it = edgeOf.emplace(key, static_cast<int>(first.size())).first;
                        first.push_back(h);
                        second.push_back(nullptr);
                    } else {
                        // A third half-edge on one pair means the model is outside the case this
                        // test covers, so the check stops here.
                        ASSERT_EQ(second[it->second], nullptr) << "not a valid model";
                        second[it->second] = h;
                    }
                    ASSERT_EQ(h->m_Edge, s->m_EdgeList.GetAt(it->second)) << "face " << f;
                    h = h->m_Next;
                } while (h != h0);
            }
            ASSERT_EQ(s->m_EdgeList.Size(), static_cast<int>(first.size()));
            for (int e = 0; e < s->m_EdgeList.Size(); ++e) {
                // Edges are numbered in creation order, so edge e's ID is 0x80000000 | e.
                EXPECT_EQ(s->m_EdgeList.GetAt(e)->GetID(), 0x80000000u | e);
                EXPECT_EQ(s->m_EdgeList.GetAt(e)->m_HalfEdge1, first[e]) << e;
                EXPECT_EQ(s->m_EdgeList.GetAt(e)->m_HalfEdge2, second[e]) << e;
            }
            for (int v = 0; v < s->m_VertexList.Size(); ++v)
                EXPECT_EQ(s->m_VertexList.GetAt(v)->m_HalfEdge, lastFrom[v]) << v;
            EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, false}));
        }
    }
}

// The fifth position is named by no corner, yet it still becomes vertex 4, with no outgoing
// half-edge.
TEST(SolidBuilder, UnusedPositionBecomesIsolatedVertex) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    mesh.AddPosition(7, 7, 7);
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    ASSERT_EQ(s->m_VertexList.Size(), 5);
    EXPECT_EQ(s->m_VertexList.GetAt(4)->m_HalfEdge, nullptr);
    EXPECT_TRUE(s->m_VertexList.GetAt(4)->GetPosition() == kzVec3d(7, 7, 7));
}

TEST(SolidBuilder, ThirdFaceOnAnEdgeGetsABorderEdgeOfItsOwn) {
    CMANBrepElementManager m;
    IndexedMesh mesh;
    // The points (i, i², 0) are all distinct. Faces {1,2,3} and {2,1,4} pair on side 1-2; {2,1,5}
    // also runs 2->1, but that edge already has two half-edges, so it is reported with indices 0,1
    // and gets an edge of its own.
    for (int i = 0; i < 5; ++i) mesh.AddPosition(i, i * i, 0);
    mesh.AddFace({1, 2, 3});
    mesh.AddFace({2, 1, 4});
    mesh.AddFace({2, 1, 5});
    CBrepSolid* s = nullptr;
    const std::string out =
        Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    EXPECT_EQ(out, "Number of halfedge: 9\nEdge has already two halfedges: 0,1\n");
    // Counted by face: 3 edges, then 2 new ones, then 3 new ones including the reported side, for
    // 8.
    ASSERT_EQ(s->m_EdgeList.Size(), 8);
    CBrepEdge* e = s->m_EdgeList.GetAt(0);
    EXPECT_EQ(e->m_HalfEdge1, HalfEdgeOf(s, s->m_FaceList.GetAt(0), 0, 1));
    EXPECT_EQ(e->m_HalfEdge2, HalfEdgeOf(s, s->m_FaceList.GetAt(1), 1, 0));
    // The third face's side made the sixth edge, a border.
    CBrepHalfEdge* third = HalfEdgeOf(s, s->m_FaceList.GetAt(2), 1, 0);
    EXPECT_EQ(third->m_Edge, s->m_EdgeList.GetAt(5));
    EXPECT_EQ(third->m_Edge->m_HalfEdge1, third);
    EXPECT_EQ(third->m_Edge->m_HalfEdge2, nullptr);
    EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, true}));
}

// Face sets a surface cannot carry as written. Half-edges pair only with one
// running the other way, a side left over gets a border edge of its own
// (seams of disagreeing orientation are cut, no face is flipped), faces that
// name a vertex twice are left out, each kind reported; every other face is
// built, and the solid is sound: every half-edge listed by its edge, mates
// opposite, every turn around a vertex ends.
TEST(SolidBuilder, ImperfectFaceSetsBuildSoundSolids) {
    namespace flipped = testsupport::flipped;
    const IndexedMesh tetra = testsupport::Tetrahedron();
    IndexedMesh fin;
    // fin puts four faces on side 1-2, alternating direction, over the distinct points (i, i², i %
    // 2).
    for (int i = 0; i < 6; ++i) fin.AddPosition(i, i * i, i % 2);
    for (std::vector<int> face : {std::vector<int>{1, 2, 3}, {2, 1, 4}, {1, 2, 5}, {2, 1, 6}})
        fin = flipped::Plus(fin, {face});
    // These three fragments are matched byte for byte against the builder's console text.
    const std::string same = "边的两条半边同向: ";
    const std::string third = "Edge has already two halfedges: ";
    const std::string repeats = " 没有接上: 它多次用到同一个顶点\n";
    struct Case {
        const char* name;
        IndexedMesh mesh;
        int faces, edges;
        std::string out;
    };
    // Expected counts per case. Flipping one tetrahedron face makes its three sides run the same
    // way as their neighbours: three same-way reports and three extra edges, 6 + 3 = 9. A repeated
    // face finds its three sides already paired: three third-half-edge reports, again 9. The fin
    // gives two pairs on side 1-2 with one report, for 10 edges. A face that reuses a vertex is
    // reported by index before the half-edge count line and is not built, leaving the
    // tetrahedron's 4 faces and 6 edges.
    const Case cases[] = {
        {"one face flipped", flipped::FlipFace(tetra, 0), 4, 9,
         "Number of halfedge: 12\n" + same + "0,1\n" + same + "1,2\n" + same + "2,0\n"},
        {"a face repeated", flipped::Plus(tetra, {{1, 2, 4}}), 5, 9,
         "Number of halfedge: 15\n" + third + "1,0\n" + third + "1,3\n" + third + "3,0\n"},
        {"a face repeated reversed", flipped::Plus(tetra, {{1, 4, 2}}), 5, 9,
         "Number of halfedge: 15\n" + third + "3,0\n" + third + "1,3\n" + third + "1,0\n"},
        {"four faces on one side: two pairs", fin, 4, 10, "Number of halfedge: 12\n" + third + "0,1\n"},
        {"f 1 1 1", flipped::Plus(tetra, {{1, 1, 1}}), 4, 6, "面 4" + repeats + "Number of halfedge: 12\n"},
        {"a quad a b a c first", flipped::WithFaces(tetra, {{1, 2, 1, 3}, {1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}),
         4, 6, "面 0" + repeats + "Number of halfedge: 12\n"},
        {"Moebius strip", flipped::MoebiusStrip(8), 16, 33, "Number of halfedge: 48\n" + same + "0,8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        IndexedMesh mesh = c.mesh;
        CBrepSolid* s = nullptr;
        const std::string out =
            Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(s->m_FaceList.Size(), c.faces);
        EXPECT_EQ(s->m_EdgeList.Size(), c.edges);
        EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, false}));
        EXPECT_EQ(flipped::RotationFaults(s), "");
    }

    // Many seams: each cut once, the reports held to a hundred.
    IndexedMesh mesh = flipped::SomeFlipped(testsupport::meshes::Icosphere(2), 0.3, 11);
    // Icosphere(2) has 320 triangles and 480 edges when built whole; each same-way seam adds one
    // edge, which gives the 480 + seams expected below.
    const int seams = flipped::SameWayEdges(mesh);
    ASSERT_GT(seams, 100);
    CMANBrepElementManager m;
    CBrepSolid* s = nullptr;
    const std::string out =
        Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    // Only the first 100 seams get a line of their own; the rest are summed in a single line
    // carrying seams - 100.
    EXPECT_EQ(CountOf(out, same), 100);
    EXPECT_NE(out.find("……另有 " + std::to_string(seams - 100) + " 条\n"), std::string::npos) << out;
    EXPECT_EQ(s->m_FaceList.Size(), 320);
    EXPECT_EQ(s->m_EdgeList.Size(), 480 + seams);
    EXPECT_TRUE(testsupport::BrepIsValid(m, s, {true, true}));
    EXPECT_EQ(flipped::RotationFaults(s), "");
}

// A file repeating one face millions of times must not cost millions of
// faces: once the faces have more corners than their vertices can carry as a
// surface (six per vertex), a face whose every side already lies between two
// earlier faces is left out with a report. Faces with a side left, however
// non-manifold, are built as before, and so is everything below that count.
TEST(SolidBuilder, RepeatedFaceWithEverySideTakenIsLeftOut) {
    // attached is the number of faces built. The faces left out are expected to be the leftOut
    // consecutive input faces that start at index firstLeftOut.
    struct Case {
        const char* name;
        IndexedMesh mesh;
        int attached;
        int firstLeftOut;
        int leftOut;
    };
    IndexedMesh tetraThrice = testsupport::Tetrahedron();
    IndexedMesh tetraAndOne = testsupport::Tetrahedron();
    // tetraThrice adds two copies of four faces to the tetrahedron: 12 faces and 36 corners over 4
    // vertices, more than 6 × 4 = 24, so the eight extra faces are left out. tetraAndOne has 15
    // corners and is built whole.
    for (int copy = 0; copy < 2; ++copy)
        for (int f = 0; f < 4; ++f) tetraThrice.AddFace({1 + f, 1 + (f + 1) % 4, 1 + (f + 2) % 4});
    tetraAndOne.AddFace({1, 2, 3});
    // thrice has 9 faces and 27 corners over 4 vertices, again more than 24. Faces 0 and 1 pair
    // all three sides, so the six copies at indices 2 to 7 are left out, while face 8 is built.
    IndexedMesh thrice;
    for (int i = 0; i < 4; ++i) thrice.AddPosition(i & 1, i >> 1, 0);
    thrice.AddFace({1, 2, 3});
    thrice.AddFace({1, 3, 2});
    for (int i = 0; i < 6; ++i) thrice.AddFace({1, 2, 3});
    thrice.AddFace({2, 1, 4});  // side 1-2 is taken, the other two are new
    // point has 6 + 20 = 26 corners over 4 vertices. The case expects the first two one-corner
    // faces (indices 2 and 3) to be built and the other 18 to be left out.
    IndexedMesh point = TwoTriangles();
    for (int i = 0; i < 20; ++i) point.AddFace({4});
    const Case cases[] = {
        {"a closed solid with its faces twice again", tetraThrice, 4, 4, 8},
        {"one triangle eight times, then one with sides left", thrice, 3, 2, 6},
        {"a one-corner face twenty times", point, 4, 4, 18},
        {"a closed solid with one face again: few corners, built as written", tetraAndOne, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        IndexedMesh mesh = c.mesh;
        CBrepSolid* s = nullptr;
        const std::string out =
            Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_FaceList.Size(), c.attached);
        // Nothing is made for a face left out, so no ID is spent on it.
        EXPECT_EQ(m.GetFaceList().Size(), c.attached);
        EXPECT_EQ(CountOf(out, "没有接上"), c.leftOut) << out;
        for (int f = c.firstLeftOut; f < c.firstLeftOut + c.leftOut; ++f)
            EXPECT_NE(out.find("面 " + std::to_string(f) + " 没有接上"), std::string::npos) << out;
    }

    // The material groups follow the faces that were made.
    CMANBrepElementManager m;
    // thrice is built again, with a group per input face: faces 0 and 8 in group 1 (A), faces 1 to
    // 7 in group 2 (B). Only faces 0, 1 and 8 are built, so the third built face must carry face
    // 8's ring 1, 0, 3 and material A; groups are thus read by input face, not by built face.
    CMANMaterialManager& lib = m.GetMaterialManager();
    CMaterial* a = lib.CreateMaterial();
    a->SetName("A");
    lib.CreateMaterial()->SetName("B");
    IndexedMesh mesh = thrice;
    CDSList<int> groups;
    for (int g : {1, 1, 2, 2, 2, 2, 2, 2, 1}) groups.Add(g);
    std::map<int, std::string> names = {{1, "A"}, {2, "B"}};
    CDSList<kzVec2f> noTex;
    CDSList<int> noTexIndices;
    CBrepSolid* s = nullptr;
    Captured([&] {
        s = m.BuildSolidWithMaterials(mesh.positions, mesh.corners, mesh.cornersPerFace, noTex, noTexIndices,
                                      groups, names, false);
    });
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_FaceList.Size(), 3);
    EXPECT_EQ(RingIndices(s, s->m_FaceList.GetAt(2)), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(s->m_FaceList.GetAt(2)->m_Material, a);
}

TEST(SolidBuilder, OneCornerFaceIsReportedAndKeyedOnItsVertex) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    mesh.AddFace({2});
    CBrepSolid* s = nullptr;
    const std::string out =
        Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    // The one-corner face is the third face, index 2, and is reported with an error line; its
    // single half-edge still gets an edge, with itself as HalfEdge1.
    EXPECT_NE(out.find("face id: 2\nerror\n"), std::string::npos) << out;
    CBrepHalfEdge* h = s->m_FaceList.GetAt(2)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    ASSERT_NE(h->m_Edge, nullptr);
    EXPECT_EQ(h->m_Edge->m_HalfEdge1, h);
}

TEST(SolidBuilder, BadCornerDataBuildsNothing) {
    struct Case {
        const char* name;
        std::vector<int> corners;
        std::vector<int> counts;
        std::vector<int> texIndices;  // empty: no texture coordinates
    };
    // Each case must fail the input checks: the builder returns null, prints the cannot-build line
    // and leaves the manager's solid, vertex and half-edge lists empty.
    const std::vector<Case> cases = {
        {"corner index 0", {1, 2, 0}, {3}, {}},
        {"negative corner index", {1, -1, 2}, {3}, {}},
        {"corner index beyond the positions", {1, 2, 5}, {3}, {}},
        {"faces use more corners than listed", {1, 2, 3}, {3, 3}, {}},
        {"face without corners", {1, 2, 3}, {0, 3}, {}},
        {"texture indices on only some corners", {1, 2, 3}, {3}, {1, 2}},
        {"negative texture index", {1, 2, 3}, {3}, {1, -1, 2}},
        {"texture index beyond the list", {1, 2, 3}, {3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        IndexedMesh mesh = TwoTriangles();
        CDSList<int> corners, counts, texIndices;
        for (int x : c.corners) corners.Add(x);
        for (int x : c.counts) counts.Add(x);
        for (int x : c.texIndices) texIndices.Add(x);
        CDSList<kzVec2f> texCoords;
        // Only two texture coordinates are listed, so texture index 3 lies beyond the list, while
        // 2 would be the last valid one.
        texCoords.Add(kzVec2f(0, 0));
        texCoords.Add(kzVec2f(1, 0));
        // s starts non-null, so a null result shows that the call really returned null.
        CBrepSolid* s = reinterpret_cast<CBrepSolid*>(1);
        std::string out = Captured([&] {
            if (c.texIndices.empty()) s = m.BuildSolid(mesh.positions, corners, counts, false);
            else s = m.BuildSolidWithTexCoords(mesh.positions, corners, counts, texCoords, texIndices, false);
        });
        EXPECT_EQ(s, nullptr);
        EXPECT_NE(out.find("无法建立实体: "), std::string::npos) << out;
        EXPECT_EQ(m.GetSolidList().Size() + m.GetVertexList().Size() + m.GetHalfEdgeList().Size(), 0);
    }
}

TEST(SolidBuilder, TexturedBuildCarriesCornerCoordinates) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    CDSList<kzVec2f> texCoords;
    // Entry k is (0.25k, 1 − 0.25k): (0,1), (0.25,0.75), (0.5,0.5), (0.75,0.25). Texture indices
    // count from 1, so index 4 means (0.75,0.25).
    for (int i = 0; i < 4; ++i) texCoords.Add(kzVec2f(0.25f * i, 1.0f - 0.25f * i));
    CDSList<int> texIndices;
    for (int t : {4, 0, 2, 1, 2, 3}) texIndices.Add(t);  // 0: that corner has none
    CBrepSolid* s = nullptr;
    const std::string out = Captured([&] {
        s = m.BuildSolidWithTexCoords(mesh.positions, mesh.corners, mesh.cornersPerFace, texCoords, texIndices,
                                      false);
    });
    // The builder prints the number of coordinates (4) and the number of corner indices (6).
    EXPECT_EQ(out, "texcoord number: 4\ntexcoord index number: 6\n");
    // Corner 4 overall is face 1's first corner: texture coordinate 1.
    CBrepHalfEdge* h = s->m_FaceList.GetAt(1)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    EXPECT_EQ(h->m_TexCoord.x, 0.0f);
    EXPECT_EQ(h->m_TexCoord.y, 1.0f);
    EXPECT_EQ(h->m_Next->m_TexCoord.x, 0.25f);
    // Face 0's first corner has index 4, so x is 0.75; its second has index 0 and gets (0,0).
    EXPECT_EQ(s->m_FaceList.GetAt(0)->m_LoopList.GetAt(0)->m_FirstHalfEdge->m_TexCoord.x, 0.75f);
    const kzVec2f none = s->m_FaceList.GetAt(0)->m_LoopList.GetAt(0)->m_FirstHalfEdge->m_Next->m_TexCoord;
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_TRUE(testsupport::BrepIsValid(m, s));
}

TEST(SolidBuilder, GroupsBindToMaterialsByName) {
    CMANBrepElementManager m;
    CMANMaterialManager& lib = m.GetMaterialManager();
    CMaterial* other = lib.CreateMaterial();
    other->SetName("Other");
    CMaterial* a = lib.CreateMaterial();
    a->SetName("A");
    CMaterial* b = lib.CreateMaterial();
    b->SetName("B");
    CMaterial* a2 = lib.CreateMaterial();
    a2->SetName("A");  // the last material of a name wins

    IndexedMesh mesh = testsupport::Fan(6, false);
    CDSList<int> groups;
    // Face 0 is in group 0, which has no name, and gets the default material. Groups named A
    // resolve to a2, B to b, and the name Nowhere, which no material has, ends up with other, the
    // first material in the library.
    for (int g : {0, 1, 1, 2, 3, 4}) groups.Add(g);
    std::map<int, std::string> names = {{1, "A"}, {2, "B"}, {3, "A"}, {4, "Nowhere"}};
    CDSList<kzVec2f> noTex;
    CDSList<int> noTexIndices;
    CBrepSolid* s = nullptr;
    Captured([&] {
        s = m.BuildSolidWithMaterials(mesh.positions, mesh.corners, mesh.cornersPerFace, noTex, noTexIndices,
                                      groups, names, false);
    });
    ASSERT_NE(s, nullptr);
    const std::vector<CMaterial*> expected = {lib.GetDefaultMaterial(), a2, a2, b, a2, other};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(s->m_FaceList.GetAt(f)->m_Material, expected[f]) << "face " << f;
}

TEST(SolidBuilder, UnmatchedGroupWithoutMaterialsGetsTheDefault) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    CDSList<int> groups;
    groups.Add(1);
    groups.Add(0);
    std::map<int, std::string> names = {{1, "Missing"}};
    CDSList<kzVec2f> noTex;
    CDSList<int> noTexIndices;
    CBrepSolid* s = nullptr;
    Captured([&] {
        s = m.BuildSolidWithMaterials(mesh.positions, mesh.corners, mesh.cornersPerFace, noTex, noTexIndices,
                                      groups, names, false);
    });
    // With no materials in the library, an unmatched group name falls to the default material.
    EXPECT_EQ(s->m_FaceList.GetAt(0)->m_Material, m.GetMaterialManager().GetDefaultMaterial());

    // A short group list is reported; the faces it misses count as ungrouped.
    groups.RemoveAll();
    testsupport::AssertRecorder asserts;
    Captured([&] {
        s = m.BuildSolidWithMaterials(mesh.positions, mesh.corners, mesh.cornersPerFace, noTex, noTexIndices,
                                      groups, names, false);
    });
    EXPECT_EQ(asserts.Count(), 1);
    EXPECT_EQ(s->m_FaceList.GetAt(1)->m_Material, m.GetMaterialManager().GetDefaultMaterial());
}

TEST(SolidBuilder, DefaultMaterialBuilderCoversEveryFace) {
    CMANBrepElementManager m;
    IndexedMesh mesh = testsupport::CubeQuads();
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolidWithMaterial(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    for (int f = 0; f < s->m_FaceList.Size(); ++f)
        EXPECT_EQ(s->m_FaceList.GetAt(f)->m_Material, m.GetMaterialManager().GetDefaultMaterial());
}

TEST(SolidBuilder, TexturesAreMadePerImageAndGivenByFileName) {
    // A real picture file, so the image carries the name it was loaded from.
    const std::filesystem::path dir = std::filesystem::path(GEMSURF_TEST_OUTPUT_DIR) / "model";
    std::filesystem::create_directories(dir);
    // A 2 × 1 binary PPM: a header, then the six bytes of two RGB pixels.
    const std::string file = (dir / "checker.ppm").string();
    {
        std::ofstream ppm(file, std::ios::binary);
        ppm << "P6\n2 1\n255\n";
        ppm.write("\xff\x00\x00\x00\xff\x00", 6);
    }
    CMANBrepElementManager m;
    CMANMaterialManager& lib = m.GetMaterialManager();
    CMaterial* a = lib.CreateMaterial();
    a->SetName("A");
    CMaterial* b = lib.CreateMaterial();
    b->SetName("B");
    // LoadImage keeps the file's name, which the files map uses below to pair material A with this
    // image.
    CTextureImage* image = lib.LoadImage(file.c_str());
    CTextureImage* unnamed = lib.CreateImage();  // an image no material names

    IndexedMesh mesh = TwoTriangles();
    CDSList<int> groups;
    groups.Add(1);
    groups.Add(2);
    std::map<int, std::string> names = {{1, "A"}, {2, "B"}};
    // Only material A names a file, so B is left without a texture.
    std::map<std::string, std::string> files = {{"A", file}};
    CDSList<kzVec2f> noTex;
    CDSList<int> noTexIndices;
    CBrepSolid* s = nullptr;
    const std::string out = Captured([&] {
        s = m.BuildSolidWithTextures(mesh.positions, mesh.corners, mesh.cornersPerFace, noTex, noTexIndices,
                                     groups, names, files, false);
    });
    ASSERT_NE(s, nullptr);
    // The library gets one texture per image, in image order, even for the image no material
    // names.
    ASSERT_EQ(lib.GetTextureList().Size(), 2) << "one texture per image";
    CTexture* t0 = lib.GetTextureList().GetAt(0);
    EXPECT_EQ(t0->GetImage(), image);
    EXPECT_EQ(lib.GetTextureList().GetAt(1)->GetImage(), unnamed);
    EXPECT_EQ(a->GetTexture(), t0);
    EXPECT_EQ(b->GetTexture(), nullptr);
    EXPECT_EQ(s->m_FaceList.GetAt(0)->m_Material, a);
    EXPECT_EQ(s->m_FaceList.GetAt(1)->m_Material, b);
    // Each material-group comparison echoes both names.
    EXPECT_NE(out.find("A\nA\nA\nB\nB\nA\nB\nB\n"), std::string::npos) << out;
}

TEST(SolidBuilder, NormalizeCentresAndScalesLargestSideToTwo) {
    CMANBrepElementManager m;
    IndexedMesh mesh;
    mesh.AddPosition(0, 0, 0);
    mesh.AddPosition(4, 2, 1);
    mesh.AddPosition(1, 1, 1);
    mesh.AddFace({1, 2, 3});
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    float cx = 0, cy = 0, cz = 0;
    // The bounding box runs from (0,0,0) to (4,2,1), so its centre is (2,1,0.5), its largest side
    // is 4 and the scale is 2 / 4 = 0.5. Vertex (4,2,1) becomes ((4−2)·0.5, (2−1)·0.5,
    // (1−0.5)·0.5) = (1,0.5,0.25).
    EXPECT_EQ(m.NormalizeSolid(s, &cx, &cy, &cz), 0.5f);
    EXPECT_EQ(cx, 2.0f);
    EXPECT_EQ(cy, 1.0f);
    EXPECT_EQ(cz, 0.5f);
    EXPECT_TRUE(s->m_VertexList.GetAt(0)->GetPosition() == kzVec3d(-1, -0.5, -0.25));
    EXPECT_TRUE(s->m_VertexList.GetAt(1)->GetPosition() == kzVec3d(1, 0.5, 0.25));
    EXPECT_TRUE(s->m_VertexList.GetAt(2)->GetPosition() == kzVec3d(-0.5, 0, 0.25));
}

TEST(SolidBuilder, NormalizeRoundsThroughSinglePrecision) {
    CMANBrepElementManager m;
    CBrepSolid* s = m.CreateSolid();
    for (double x : {0.1, 2.1}) {
        CBrepVertex* v = m.CreateVertex();
        v->SetPosition(kzVec3d(x, 0, 0));
        s->m_VertexList.Add(v);
    }
    float cx, cy, cz;
    const float scale = m.NormalizeSolid(s, &cx, &cy, &cz);
    // The expectations repeat the float arithmetic, with 0.1 and 2.1 rounded to float first, so
    // exact equality holds only if the centre, scale and new coordinate are all computed in single
    // precision.
    const float lo = 0.1f, hi = 2.1f;
    const float c = (hi + lo) / 2.0f;
    EXPECT_EQ(cx, c);
    EXPECT_EQ(scale, 2.0f / (hi - lo));
    EXPECT_EQ(s->m_VertexList.GetAt(0)->GetPosition().x(), static_cast<double>((lo - c) * scale));
}

TEST(SolidBuilder, NormalizeLeavesEmptySolidAndOnlyMovesAPoint) {
    CMANBrepElementManager m;
    testsupport::AssertRecorder asserts;
    float cx = 9, cy = 9, cz = 9;
    CBrepSolid* empty = m.CreateSolid();
    // An empty solid gets scale 1 and stays empty.
    EXPECT_EQ(m.NormalizeSolid(empty, &cx, &cy, &cz), 1.0f);
    EXPECT_EQ(empty->m_VertexList.Size(), 0);

    CBrepSolid* point = m.CreateSolid();
    for (int i = 0; i < 3; ++i) {
        CBrepVertex* v = m.CreateVertex();
        v->SetPosition(kzVec3d(3, -2, 5));
        point->m_VertexList.Add(v);
    }
    // Three vertices at one point give a largest side of 0. The scale is then 1 instead of a
    // division by zero, the centre is the point itself and every vertex moves to the origin with
    // finite coordinates, all without an assert.
    EXPECT_EQ(m.NormalizeSolid(point, &cx, &cy, &cz), 1.0f);
    EXPECT_EQ(cx, 3.0f);
    EXPECT_EQ(cy, -2.0f);
    EXPECT_EQ(cz, 5.0f);
    for (int i = 0; i < 3; ++i) {
        const kzVec3d& p = point->m_VertexList.GetAt(i)->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
        EXPECT_TRUE(p == kzVec3d(0, 0, 0));
    }
    EXPECT_EQ(asserts.Count(), 0);
}

TEST(SolidBuilder, CopyRebuildsTheSameTopologyByIndex) {
    CMANBrepElementManager m;
    // A first solid shifts the manager's numbering, so vertex IDs and list
    // indices of the source differ.
    IndexedMesh filler = testsupport::Tetrahedron();
    IndexedMesh mesh = testsupport::meshes::PlanarGrid(3, 2);
    mesh.AddPosition(9, 9, 9);  // isolated
    CBrepSolid* src = nullptr;
    Captured([&] {
        m.BuildSolid(filler.positions, filler.corners, filler.cornersPerFace, false);
        src = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    });
    // Reordered source vertices: a copy must follow list order, not IDs.
    CBrepVertex* v0 = src->m_VertexList.GetAt(0);
    // Swapping list slots 0 and 5 takes the source vertices out of creation order.
    src->m_VertexList.SetAt(0, src->m_VertexList.GetAt(5));
    src->m_VertexList.SetAt(5, v0);

    CBrepSolid* dst = m.CreateSolid();
    const std::string out = Captured([&] { m.CopySolid(src, dst); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(testsupport::BrepIsValid(m, dst, {true, true}));
    EXPECT_TRUE(testsupport::ManagerIsValid(m));
    ASSERT_EQ(dst->m_VertexList.Size(), src->m_VertexList.Size());
    ASSERT_EQ(dst->m_FaceList.Size(), src->m_FaceList.Size());
    EXPECT_EQ(dst->m_EdgeList.Size(), src->m_EdgeList.Size());
    // Positions match index by index, but every copied vertex must be a new object.
    for (int i = 0; i < src->m_VertexList.Size(); ++i) {
        EXPECT_TRUE(dst->m_VertexList.GetAt(i)->GetPosition() == src->m_VertexList.GetAt(i)->GetPosition());
        EXPECT_NE(dst->m_VertexList.GetAt(i), src->m_VertexList.GetAt(i));
    }
    for (int f = 0; f < src->m_FaceList.Size(); ++f) {
        EXPECT_EQ(RingIndices(dst, dst->m_FaceList.GetAt(f)), RingIndices(src, src->m_FaceList.GetAt(f)));
        EXPECT_EQ(dst->m_FaceList.GetAt(f)->m_Solid, dst);
    }
    for (int e = 0; e < src->m_EdgeList.Size(); ++e) {
        CBrepEdge* a = src->m_EdgeList.GetAt(e);
        CBrepEdge* b = dst->m_EdgeList.GetAt(e);
        EXPECT_EQ(Index(dst, b->m_HalfEdge1), Index(src, a->m_HalfEdge1));
        EXPECT_EQ(b->m_HalfEdge2 == nullptr, a->m_HalfEdge2 == nullptr);
    }
    // The isolated vertex is still last in the list, and its copy also has no half-edge.
    EXPECT_EQ(dst->m_VertexList.GetAt(src->m_VertexList.Size() - 1)->m_HalfEdge, nullptr);
}

TEST(SolidBuilder, CopyKeepsInnerLoopsWithoutEdges) {
    CMANBrepElementManager m;
    IndexedMesh mesh = testsupport::Tetrahedron();
    CBrepSolid* src = nullptr;
    Captured([&] { src = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    // Give the first face a one-corner inner ring.
    CBrepLoop* inner = m.CreateLoop();
    CBrepHalfEdge* h = m.CreateHalfEdge();
    h->m_Prev = h->m_Next = h;
    h->m_Vertex = src->m_VertexList.GetAt(3);
    h->m_Loop = inner;
    inner->m_FirstHalfEdge = h;
    inner->m_Face = src->m_FaceList.GetAt(0);
    src->m_FaceList.GetAt(0)->m_LoopList.Add(inner);

    CBrepSolid* dst = m.CreateSolid();
    m.CopySolid(src, dst);
    CBrepFace* f = dst->m_FaceList.GetAt(0);
    ASSERT_EQ(f->m_LoopList.Size(), 2);
    CBrepHalfEdge* copied = f->m_LoopList.GetAt(1)->m_FirstHalfEdge;
    EXPECT_EQ(copied->m_Vertex, dst->m_VertexList.GetAt(3));
    EXPECT_EQ(copied->m_Next, copied);
    EXPECT_EQ(copied->m_Edge, nullptr);
    // The copy gives the inner ring no edge, so the count stays at the tetrahedron's 6.
    EXPECT_EQ(dst->m_EdgeList.Size(), 6);
}

TEST(SolidBuilder, EdgeByVerticesTurnsAroundTheStartVertex) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    // Positions 5 and 6 become isolated vertices 4 and 5. In this fresh manager the vertex IDs 0
    // to 5 match the list indices used below.
    mesh.AddPosition(5, 5, 5);
    mesh.AddPosition(6, 6, 6);
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    CBrepEdge* shared = s->m_EdgeList.GetAt(2);
    CBrepEdge* border34 = HalfEdgeOf(s, s->m_FaceList.GetAt(1), 2, 3)->m_Edge;

    struct Case {
        const char* name;
        uint32_t a, b;
        CBrepEdge* expected;
    };
    const std::vector<Case> cases = {
        {"interior edge from one end", 0, 2, shared},
        {"interior edge from the other end", 2, 0, shared},
        {"border edge from its half-edge's start", 2, 3, border34},
        // Vertex 4 only has the half-edge 4->1: the edge 3-4 is not seen from it.
        {"border edge from its half-edge's end", 3, 2, nullptr},
        {"no edge between the vertices", 1, 3, nullptr},
        {"a vertex ID and a face ID", 0, 0xC0000000u, nullptr},
        {"beyond the vertex list", 0, 99, nullptr},
        {"both vertices isolated", 4, 5, nullptr},
        {"first vertex isolated", 4, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // e starts non-null, so an expected null proves that the call returned null.
        CBrepEdge* e = reinterpret_cast<CBrepEdge*>(1);
        const std::string out = Captured([&] { e = m.GetEdgeByVertices(c.a, c.b); });
        EXPECT_EQ(e, c.expected);
        // A miss prints both IDs on two lines, while a hit prints nothing.
        if (!c.expected) {
            EXPECT_EQ(out, "V1 ID: " + std::to_string(c.a) + "\nV2 ID: " + std::to_string(c.b) + "\n");
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

TEST(SolidBuilder, FindEdgeInFaceEitherDirection) {
    CMANBrepElementManager m;
    IndexedMesh mesh = TwoTriangles();
    CBrepSolid* s = nullptr;
    Captured([&] { s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false); });
    CBrepFace* f0 = s->m_FaceList.GetAt(0);
    // Edge 2 is the diagonal between vertices 0 and 2 and is found from either end; 0-3 is not a
    // side of face 0.
    EXPECT_EQ(m.FindEdgeInFace(f0, 0, 2), s->m_EdgeList.GetAt(2));
    EXPECT_EQ(m.FindEdgeInFace(f0, 2, 0), s->m_EdgeList.GetAt(2));
    EXPECT_EQ(m.FindEdgeInFace(f0, 0, 3), nullptr);
    testsupport::AssertRecorder asserts;
    // A null face returns null and raises exactly one assert.
    EXPECT_EQ(m.FindEdgeInFace(nullptr, 0, 2), nullptr);
    EXPECT_EQ(asserts.Count(), 1);
}
