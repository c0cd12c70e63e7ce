// The shared test meshes must be what their names promise: the later
// commands' tests rely on the counts, the borders and the orientation.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"

using namespace testsupport;

namespace {

// Expected counts for one mesh. borderEdges counts edges that have no second half-edge. closed
// turns on the orientation check through the signed volume.
struct MeshCase {
    std::string name;
    std::function<IndexedMesh()> make;
    int vertices, edges, faces, borderEdges;
    bool closed;
};

// Lets gtest print a parameter as its name instead of raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

// An edge whose second half-edge is null belongs to one face only, so it lies on the border.
int CountBorderEdges(CBrepSolid* solid) {
    int n = 0;
    for (int i = 0; i < solid->GetEdgeList().Size(); ++i) {
        if (!solid->GetEdgeList().GetAt(i)->GetHalfEdge2()) ++n;
    }
    return n;
}

class TestMeshLibrary : public ::testing::TestWithParam<MeshCase> {};

TEST_P(TestMeshLibrary, BuildsValidOrientedModelWithTheStatedCounts) {
    const MeshCase& c = GetParam();
    IndexedMesh mesh = c.make();
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    ::testing::internal::CaptureStdout();
    CBrepSolid* solid = meshes::LoadModel(manager, scene, mesh);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(solid, nullptr);

    BrepCheckOptions options;
    // Also requires the two half-edges of each edge to be opposite mates.
    options.oppositeMates = true;
    EXPECT_TRUE(BrepIsValid(manager, solid, options));
    EXPECT_EQ(solid->GetVertexList().Size(), c.vertices);
    EXPECT_EQ(solid->GetEdgeList().Size(), c.edges);
    EXPECT_EQ(solid->GetFaceList().Size(), c.faces);
    EXPECT_EQ(CountBorderEdges(solid), c.borderEdges);

    // Loading adds exactly one leaf, and that leaf holds the returned solid.
    ASSERT_EQ(scene.GetRoot()->GetChildren().Size(), 1);
    EXPECT_EQ(static_cast<CSceneLeaf*>(scene.GetRoot()->GetChildren().GetAt(0))->GetSolid(), solid);

    if (c.closed) {
        EXPECT_GT(meshes::SignedVolume(mesh), 0.0) << "faces point inwards";
    }
    // Every face of the mesh read back from the solid is the face given.
    IndexedMesh back = meshes::ToIndexedMesh(solid);
    // Compares the corner counts first. The loop stops at the shorter list, so a mismatch cannot
    // index past either list.
    EXPECT_EQ(back.corners.Size(), mesh.corners.Size());
    for (int i = 0; i < mesh.corners.Size() && i < back.corners.Size(); ++i)
        ASSERT_EQ(back.corners.GetAt(i), mesh.corners.GetAt(i)) << "corner " << i;
}

// Each case name is also the test name, so names must be unique identifiers. Worked counts:
// PlanarGrid(3, 2) has 4x3 = 12 vertices and 12 triangles. Its 23 edges are 9 horizontal, 8
// vertical and 6 diagonals, and 2(3+2) = 10 of them lie on the border. DiscFan(5) has a centre
// plus 5 rim vertices and 5 rim edges. TorusGrid gives 40 - 120 + 80 = 0, and the spheres give V -
// E + F = 2. QuadCube keeps its 6 quads.
INSTANTIATE_TEST_SUITE_P(
    All, TestMeshLibrary,
    ::testing::Values(
        MeshCase{"Tetrahedron", meshes::Tetrahedron, 4, 6, 4, 0, true},
        MeshCase{"Octahedron", meshes::Octahedron, 6, 12, 8, 0, true},
        MeshCase{"Icosahedron", meshes::Icosahedron, 12, 30, 20, 0, true},
        MeshCase{"Icosphere2", [] { return meshes::Icosphere(2); }, 162, 480, 320, 0, true},
        MeshCase{"TorusGrid", [] { return meshes::TorusGrid(8, 5); }, 40, 120, 80, 0, true},
        MeshCase{"PlanarGrid", [] { return meshes::PlanarGrid(3, 2); }, 12, 23, 12, 10, false},
        MeshCase{"OpenCylinder", [] { return meshes::OpenCylinder(6, 2); }, 18, 42, 24, 12, false},
        MeshCase{"DiscFan", [] { return meshes::DiscFan(5); }, 6, 10, 5, 5, false},
        MeshCase{"QuadCube", meshes::QuadCube, 8, 12, 6, 0, true},
        MeshCase{"NoisySphere", [] { return meshes::NoisySphere(1, 0.1, 7); }, 42, 120, 80, 0,
                 true}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

TEST(TestMeshLibrary, IcosphereVerticesLieOnTheUnitSphere) {
    // Every subdivided vertex is projected back onto the unit sphere, to within 1e-12.
    IndexedMesh m = meshes::Icosphere(3);
    for (int i = 0; i < m.positions.Size(); ++i)
        ASSERT_NEAR(m.positions.GetAt(i).Length(), 1.0, 1e-12) << "vertex " << i;
}

// The same seed must give bit-identical radii. With amplitude 0.2 every radius stays in [0.8,
// 1.2]. Another seed must move at least one vertex by more than 1e-9.
TEST(TestMeshLibrary, NoisySphereIsReproducibleAndBoundedBySeed) {
    IndexedMesh a = meshes::NoisySphere(2, 0.2, 42);
    IndexedMesh b = meshes::NoisySphere(2, 0.2, 42);
    IndexedMesh c = meshes::NoisySphere(2, 0.2, 43);
    bool differs = false;
    for (int i = 0; i < a.positions.Size(); ++i) {
        const double r = a.positions.GetAt(i).Length();
        EXPECT_GE(r, 0.8);
        EXPECT_LE(r, 1.2);
        EXPECT_EQ(r, b.positions.GetAt(i).Length());
        if (std::fabs(r - c.positions.GetAt(i).Length()) > 1e-9) differs = true;
    }
    EXPECT_TRUE(differs);
}

}  // namespace
