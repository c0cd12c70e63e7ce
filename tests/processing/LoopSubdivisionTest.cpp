// Loop subdivision of the model in place, through the factory's command
// 0x4000001, checked against an oracle computed from the indexed mesh alone.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SubdivisionTestUtil.h"
#include "platform/Debug.h"
#include "processing/IASubCommand.h"
#include "support/BrepInvariants.h"

using namespace subdivtest;
namespace meshes = testsupport::meshes;

namespace {

testsupport::BrepCheckOptions Oriented(bool trianglesOnly = true) {
    testsupport::BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = trianglesOnly;
    return options;
}

TEST(LoopSubdivision, TetrahedronGivesTenVerticesTwentyFourEdgesSixteenFaces) {
    Workbench bench(meshes::Tetrahedron());
    CBrepSolid* model = bench.model;
    const std::string out = bench.Run(cmd::kSubLoop);

    EXPECT_EQ(bench.Model(), model) << "refined in place";
    EXPECT_EQ(model->GetVertexList().Size(), 10);
    EXPECT_EQ(model->GetEdgeList().Size(), 24);
    EXPECT_EQ(model->GetFaceList().Size(), 16);
    EXPECT_EQ(EulerCharacteristic(model), 2);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, model, Oriented()));
    EXPECT_TRUE(testsupport::ManagerIsValid(bench.manager));
    EXPECT_EQ(out, "") << "a closed mesh prints nothing";
}

// Every old vertex at its vertex point, every new vertex at the edge point of
// the edge it split (new vertex k belongs to edge k of the unrefined list),
// the counts of one step, and one "boudary!" per border vertex and edge.
struct OracleCase {
    std::string name;
    std::function<IndexedMesh()> make;
};
void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

class LoopMasks : public ::testing::TestWithParam<OracleCase> {};

TEST_P(LoopMasks, PlaceEveryVertexByTheLoopRules) {
    IndexedMesh mesh = GetParam().make();
    const MeshOracle oracle(mesh);
    Workbench bench(mesh);
    CBrepSolid* model = bench.model;
    const int v0 = model->GetVertexList().Size();
    const int e0 = model->GetEdgeList().Size();
    const int f0 = model->GetFaceList().Size();
    const auto ends = EdgeEnds(model);

    const std::string out = bench.Run(cmd::kSubLoop);

    ASSERT_EQ(model->GetVertexList().Size(), v0 + e0);
    EXPECT_EQ(model->GetEdgeList().Size(), 2 * e0 + 3 * f0);
    EXPECT_EQ(model->GetFaceList().Size(), 4 * f0);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, model, Oriented()));
    const auto positions = Positions(model);
    int borderVertices = 0;
    for (int v = 0; v < v0; ++v) {
        borderVertices += oracle.IsBorderVertex(v) ? 1 : 0;
        EXPECT_TRUE(Near(positions[v], oracle.VertexPoint(v))) << "vertex " << v;
    }
    for (int e = 0; e < e0; ++e) {
        EXPECT_TRUE(Near(positions[v0 + e], oracle.EdgePoint(ends[e].first, ends[e].second)))
            << "edge " << e;
    }
    EXPECT_EQ(CountOf(out, "boudary!\n"), borderVertices + oracle.BorderEdgeCount());
    EXPECT_EQ(CountOf(out, "\n"), borderVertices + oracle.BorderEdgeCount()) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, LoopMasks,
    ::testing::Values(OracleCase{"TetrahedronValence3", meshes::Tetrahedron},
                      OracleCase{"OctahedronValence4", meshes::Octahedron},
                      OracleCase{"IcosahedronValence5", meshes::Icosahedron},
                      OracleCase{"TorusValence6", [] { return meshes::TorusGrid(6, 4); }},
                      OracleCase{"NoisySphere", [] { return meshes::NoisySphere(1, 0.2, 11); }},
                      OracleCase{"PlanarGridBorder", [] { return meshes::PlanarGrid(3, 2); }},
                      OracleCase{"DiscFanBorderAroundValence5", [] { return meshes::DiscFan(5); }},
                      OracleCase{"OpenCylinderTwoBorders",
                                 [] { return meshes::OpenCylinder(5, 2); }}),
    [](const ::testing::TestParamInfo<OracleCase>& info) { return info.param.name; });

TEST(LoopSubdivision, BorderEdgePointsAreExactMiddles) {
    Workbench bench(meshes::PlanarGrid(2, 2));
    CBrepSolid* model = bench.model;
    const int v0 = model->GetVertexList().Size();
    const auto ends = EdgeEnds(model);
    std::vector<bool> border;
    for (int e = 0; e < model->GetEdgeList().Size(); ++e)
        border.push_back(model->GetEdgeList().GetAt(e)->GetHalfEdge2() == nullptr);
    const auto before = Positions(model);
    bench.Run(cmd::kSubLoop);
    const auto after = Positions(model);
    for (size_t e = 0; e < ends.size(); ++e) {
        if (!border[e]) continue;
        const kzVec3d mid = (before[ends[e].first] + before[ends[e].second]) / 2.0;
        EXPECT_EQ(after[v0 + e].x(), mid.x());
        EXPECT_EQ(after[v0 + e].y(), mid.y());
        EXPECT_EQ(after[v0 + e].z(), mid.z());
    }
}

// The first face becomes the corner triangle at its first corner and three
// faces follow: the corner triangles at the second and third corner, then
// the middle triangle.
TEST(LoopSubdivision, TriangleSplitsIntoCornersThenMiddleInFaceOrder) {
    Workbench bench(meshes::Tetrahedron());
    CBrepSolid* model = bench.model;
    const auto ends = EdgeEnds(model);
    bench.Run(cmd::kSubLoop);
    IndexedMesh result = meshes::ToIndexedMesh(model);
    // Face 1 of the tetrahedron is (1, 2, 3); new vertex of the edge {a, b}:
    auto mid = [&](int a, int b) {
        for (size_t e = 0; e < ends.size(); ++e) {
            if ((ends[e].first == a && ends[e].second == b) || (ends[e].first == b && ends[e].second == a))
                return static_cast<int>(4 + e + 1);
        }
        return -1;
    };
    const int v0 = 1, v1 = 2, v2 = 3;
    const int m01 = mid(0, 1), m12 = mid(1, 2), m20 = mid(2, 0);
    const std::vector<std::vector<int>> expected = {
        {m20, v0, m01}, {m01, v1, m12}, {m12, v2, m20}, {m20, m01, m12}};
    const std::vector<int> faceIndex = {0, 4, 5, 6};  // the old face, then the first three appended
    for (int k = 0; k < 4; ++k) {
        std::vector<int> ring;
        for (int c = 0; c < 3; ++c) ring.push_back(result.corners.GetAt(3 * faceIndex[k] + c));
        EXPECT_EQ(ring, expected[k]) << "face " << faceIndex[k];
    }
}

TEST(LoopSubdivision, QuadGivesFourCornerTrianglesAndAMiddleQuad) {
    Workbench bench(meshes::QuadCube());
    CBrepSolid* model = bench.model;
    bench.Run(cmd::kSubLoop);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, model, Oriented(false)));
    ASSERT_EQ(model->GetFaceList().Size(), 30);
    EXPECT_EQ(model->GetVertexList().Size(), 8 + 12);
    IndexedMesh result = meshes::ToIndexedMesh(model);
    // Per old quad: the old face and its first three appended faces are corner
    // triangles, the fourth appended face is the middle quad of edge vertices.
    int triangles = 0, quads = 0;
    for (int f = 0; f < result.cornersPerFace.Size(); ++f) {
        triangles += result.cornersPerFace.GetAt(f) == 3 ? 1 : 0;
        quads += result.cornersPerFace.GetAt(f) == 4 ? 1 : 0;
    }
    EXPECT_EQ(triangles, 24);
    EXPECT_EQ(quads, 6);
    EXPECT_EQ(result.cornersPerFace.GetAt(0), 3);
    const int middle = 6 + 3;  // after the first quad's three appended corner triangles
    ASSERT_EQ(result.cornersPerFace.GetAt(middle), 4);
    int at = 0;
    for (int f = 0; f < middle; ++f) at += result.cornersPerFace.GetAt(f);
    for (int c = 0; c < 4; ++c) EXPECT_GT(result.corners.GetAt(at + c), 8) << "an edge vertex";
}

// Edge points come from the unrefined mesh only: shuffling the edge list
// changes the order of the new vertices, not where they are.
TEST(LoopSubdivision, SameResultWhateverTheEdgeListOrder) {
    Workbench plain(meshes::NoisySphere(1, 0.3, 5));
    Workbench shuffled(meshes::NoisySphere(1, 0.3, 5));
    CDSList<CBrepEdge*>& edges = shuffled.model->GetEdgeList();
    CDSList<CBrepEdge*> reordered;
    for (int i = edges.Size() - 1; i >= 0; i -= 2) reordered.Add(edges.GetAt(i));
    for (int i = edges.Size() - 2; i >= 0; i -= 2) reordered.Add(edges.GetAt(i));
    ASSERT_EQ(reordered.Size(), edges.Size());
    edges = reordered;

    plain.Run(cmd::kSubLoop);
    shuffled.Run(cmd::kSubLoop);
    const auto a = Sorted(Positions(plain.model));
    const auto b = Sorted(Positions(shuffled.model));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(Near(a[i], b[i])) << i;
    EXPECT_TRUE(testsupport::BrepIsValid(shuffled.manager, shuffled.model, Oriented()));
}

TEST(LoopSubdivision, EachRunLeavesAHiddenCopyOfTheUnrefinedModel) {
    IndexedMesh mesh = meshes::Tetrahedron();
    Workbench bench(mesh);
    CBrepSolid* model = bench.model;
    bench.Run(cmd::kSubLoop);
    bench.Run(cmd::kSubLoop);

    ASSERT_EQ(bench.scene.GetRoot()->GetChildren().Size(), 3);
    EXPECT_EQ(bench.Leaf(0)->GetSolid(), model);
    EXPECT_TRUE(model->IsVisible());
    EXPECT_EQ(model->GetFaceList().Size(), 64);
    const int copyFaces[] = {4, 16};
    for (int i = 1; i <= 2; ++i) {
        CBrepSolid* copy = bench.Leaf(i)->GetSolid();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, model);
        EXPECT_FALSE(copy->IsVisible());
        EXPECT_FALSE(bench.Leaf(i)->IsVisible()) << "its edges are not drawn either";
        EXPECT_EQ(bench.Leaf(i)->GetParent(), bench.scene.GetRoot());
        EXPECT_EQ(copy->GetFaceList().Size(), copyFaces[i - 1]);
    }
    // The first copy is the model as loaded.
    IndexedMesh first = meshes::ToIndexedMesh(bench.Leaf(1)->GetSolid());
    for (int i = 0; i < mesh.positions.Size(); ++i)
        EXPECT_TRUE(Near(first.positions.GetAt(i), mesh.positions.GetAt(i)));
    EXPECT_TRUE(testsupport::ManagerIsValid(bench.manager));
}

// On the textured square of LoadTexturedSquare.
TEST(LoopSubdivision, NewCornersTakeTheMiddleOfTheirEdgesTextureCoordinates) {
    Workbench bench;
    LoadTexturedSquare(bench);
    bench.Run(cmd::kSubLoop);
    ASSERT_EQ(bench.model->GetFaceList().Size(), 8);
    ExpectSquareTexCoords(bench.model);
}

TEST(LoopSubdivision, WithoutAModelNothingChanges) {
    Workbench empty;
    EXPECT_EQ(empty.Run(cmd::kSubLoop), "");
    EXPECT_EQ(empty.scene.GetRoot()->GetChildren().Size(), 0);
    EXPECT_EQ(empty.manager.GetSolidList().Size(), 0);

    Workbench leafWithoutSolid;
    CSceneLeaf* leaf = leafWithoutSolid.scene.CreateLeaf();
    leafWithoutSolid.scene.GetRoot()->AddChild(leaf);
    leafWithoutSolid.Run(cmd::kSubLoop);
    EXPECT_EQ(leafWithoutSolid.scene.GetRoot()->GetChildren().Size(), 1);
    EXPECT_EQ(leafWithoutSolid.manager.GetSolidList().Size(), 0);
}

// An OBJ vertex that no face uses has no half-edge: it keeps its place and
// the rest is refined as usual.
TEST(LoopSubdivision, VertexWithoutHalfEdgeKeepsItsPlace) {
    IndexedMesh mesh = meshes::Tetrahedron();
    mesh.AddPosition(5, 6, 7);
    Workbench bench(mesh);
    CBrepSolid* model = bench.model;
    ASSERT_EQ(model->GetVertexList().GetAt(4)->GetHalfEdge(), nullptr);
    bench.Run(cmd::kSubLoop);
    EXPECT_EQ(model->GetVertexList().Size(), 5 + 6);
    EXPECT_EQ(model->GetFaceList().Size(), 16);
    EXPECT_TRUE(Near(model->GetVertexList().GetAt(4)->GetPosition(), kzVec3d(5, 6, 7), 0));
    const MeshOracle oracle(mesh);
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(Near(model->GetVertexList().GetAt(v)->GetPosition(), oracle.VertexPoint(v)));
}

// One face turned the other way: the builder cuts the model along the three
// sides where the orientations disagree, so the step splits 12 + 3 edges and
// leaves a sound model, its seams still open.
TEST(LoopSubdivision, InconsistentlyOrientedInputFinishes) {
    IndexedMesh mesh = meshes::Octahedron();
    const int b = mesh.corners.GetAt(1), c = mesh.corners.GetAt(2);
    mesh.corners.SetAt(1, c);
    mesh.corners.SetAt(2, b);
    Workbench bench(mesh);
    bench.Run(cmd::kSubLoop);
    EXPECT_EQ(bench.model->GetVertexList().Size(), 6 + 15);
    EXPECT_EQ(bench.model->GetFaceList().Size(), 32);
    EXPECT_TRUE(testsupport::BrepIsValid(bench.manager, bench.model, {true, true}));
}

// A mate record pointing at the wrong half-edge can turn the walk around a
// vertex into a cycle that never comes back to its start: here the walk from
// o1 runs o1, o2, o3, o2, o3, ... The walk gives up after as many steps as
// the solid has half-edges and reports the fan as unusable.
TEST(LoopSubdivision, WalkAroundABrokenFanEnds) {
    Workbench bench(meshes::Tetrahedron());
    CBrepVertex* v = bench.model->GetVertexList().GetAt(0);
    CBrepHalfEdge* o1 = v->GetHalfEdge();
    CBrepHalfEdge* o2 = o1->GetMate()->GetNext();
    CBrepHalfEdge* o3 = o2->GetMate()->GetNext();
    ASSERT_EQ(o3->GetMate()->GetNext(), o1);
    CBrepEdge* e3 = o3->GetEdge();
    (e3->GetHalfEdge1() == o3 ? e3->GetHalfEdge2() : e3->GetHalfEdge1()) = o1->GetMate();
    ASSERT_EQ(o3->GetMate()->GetNext(), o2);

    const CIASubCommand::VertexFan fan = CIASubCommand::WalkVertexFan(v, 12);
    EXPECT_FALSE(fan.valid);
}

}  // namespace
