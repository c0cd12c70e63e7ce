// Foot points: the inside test, the candidate faces around the nearest
// vertices, which hit wins, open meshes and other faces than triangles, and
// the pass over a cloud.

#include <gtest/gtest.h>

#include <cmath>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "reconstruction/FootPointEngine.h"
#include "reconstruction/MeshRing.h"
#include "support/ConsoleCapture.h"
#include "support/TestMeshes.h"

using recon::FootPoint;
using recon::FootPointOptions;
using recon::HitRule;

namespace {

const kzVec3d kTriangle[3] = {kzVec3d(0, 0, 0), kzVec3d(2, 0, 0), kzVec3d(0, 2, 0)};

class FootPoints : public ::testing::Test {
protected:
    CBrepSolid* Load(testsupport::IndexedMesh mesh) {
        return testsupport::meshes::LoadModel(m_Manager, m_Scene, mesh);
    }
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
};

}  // namespace

TEST(ProjectToTriangle, EdgesCornersAndTheToleranceBand) {
    struct Case {
        kzVec3d q;
        double tolerance;
        bool inside;
    };
    const Case cases[] = {
        {kzVec3d(0.5, 0.5, 0), 1e-4, true},
        {kzVec3d(1, 0, 0), 1e-8, true},            // on an edge
        {kzVec3d(0, 2, 0), 1e-8, true},            // at a corner
        {kzVec3d(1, 1, 0), 1e-8, true},            // on the long edge
        {kzVec3d(1, -2e-5, 0), 1e-4, true},        // just outside, excess 8e-5
        {kzVec3d(1, -2e-5, 0), 1e-8, false},
        {kzVec3d(1, -1e-4, 0), 1e-4, false},       // excess 4e-4
        {kzVec3d(3, 3, 0), 1e-4, false},
    };
    for (const Case& c : cases) {
        kzVec3d weights;
        double edges[3];
        EXPECT_EQ(recon::ProjectToTriangle(c.q, kTriangle, c.tolerance, weights, edges), c.inside)
            << c.q.x() << " " << c.q.y();
    }
    kzVec3d weights;
    double edges[3];
    ASSERT_TRUE(recon::ProjectToTriangle(kzVec3d(0.5, 0.5, 0), kTriangle, 1e-8, weights, edges));
    EXPECT_DOUBLE_EQ(weights.x(), 0.5);
    EXPECT_DOUBLE_EQ(weights.y(), 0.25);
    EXPECT_DOUBLE_EQ(weights.z(), 0.25);
    EXPECT_DOUBLE_EQ(edges[0], std::sqrt(2.0) / 2);  // to the line x + y = 2
    EXPECT_DOUBLE_EQ(edges[1], 0.5);                 // to x = 0
    EXPECT_DOUBLE_EQ(edges[2], 0.5);                 // to y = 0
}

// A triangle without area contains nothing (its weights are not finite).
TEST(ProjectToTriangle, DegenerateTriangleAcceptsNothing) {
    const kzVec3d line[3] = {kzVec3d(0, 0, 0), kzVec3d(1, 0, 0), kzVec3d(2, 0, 0)};
    kzVec3d weights;
    double edges[3];
    EXPECT_FALSE(recon::ProjectToTriangle(kzVec3d(1, 0, 0), line, 1e-4, weights, edges));
}

// A point just behind the edge that two faces of a ridge share: its feet on
// both planes are inside their triangles. The first face in ring order takes
// it under the first-accepting rule; the signed-distance rule takes the face
// with the more negative distance, the flat one.
TEST_F(FootPoints, WhichHitWins) {
    testsupport::IndexedMesh mesh;
    mesh.AddPosition(0, 0, 0);
    mesh.AddPosition(1, 0, 0);
    mesh.AddPosition(0, 1, 0);
    mesh.AddPosition(0, -1, -0.2);  // the second face bends down
    mesh.AddFace({1, 2, 3});
    mesh.AddFace({1, 4, 2});
    CBrepSolid* solid = Load(mesh);
    ASSERT_NE(solid, nullptr);
    CBrepFace* flat = solid->GetFaceList().GetAt(0);
    CBrepFace* bent = solid->GetFaceList().GetAt(1);

    // The shared edge's end whose ring meets the bent face first.
    int nearest[1] = {0};
    std::vector<CBrepFace*> candidates = recon::CFootPointEngine::CandidateFaces(solid, nearest, 1);
    if (candidates[0] != bent) {
        nearest[0] = 1;
        candidates = recon::CFootPointEngine::CandidateFaces(solid, nearest, 1);
    }
    ASSERT_EQ(candidates.size(), 2u);
    ASSERT_EQ(candidates[0], bent);
    const kzVec3d p(0.5, 0.0, -0.05);
    const double sBent = (p - bent->ComputeCentroid()).Dot(bent->ComputeNormal());
    ASSERT_LT(p.z(), sBent);
    ASSERT_LT(sBent, 0.0);

    FootPoint hit = recon::CFootPointEngine(FootPointOptions()).FindAmong(solid, p, nearest, 1);
    EXPECT_EQ(hit.pFace, bent);
    EXPECT_DOUBLE_EQ(hit.signedDistance, sBent);

    FootPointOptions signedRule;
    signedRule.rule = HitRule::kSmallestSignedDistance;
    signedRule.tolerance = 1e-8;
    hit = recon::CFootPointEngine(signedRule).FindAmong(solid, p, nearest, 1);
    EXPECT_EQ(hit.pFace, flat);
    EXPECT_DOUBLE_EQ(hit.signedDistance, -0.05);
    EXPECT_NEAR(hit.weights.x() + hit.weights.y() + hit.weights.z(), 1.0, 1e-12);
}

// Above a shared edge and above a vertex of a grid the foot lies on the edge
// or at the corner, which counts as inside. (A point straight out from a
// convex corner has no foot on the faces around it: each plane's foot falls
// beyond the corner.)
TEST_F(FootPoints, FootOnAnEdgeAndAtACorner) {
    CBrepSolid* grid = Load(testsupport::meshes::PlanarGrid(2, 2));
    recon::CFootPointEngine strict(FootPointOptions{3, HitRule::kFirstAccepting, 1e-8});
    strict.Build(grid);
    for (const kzVec3d& p : {kzVec3d(1, 0.5, 0.3), kzVec3d(1, 1, -0.4), kzVec3d(2, 2, 0.1)}) {
        const FootPoint hit = strict.Find(p);
        ASSERT_NE(hit.pFace, nullptr);
        EXPECT_EQ((hit.foot - kzVec3d(p.x(), p.y(), 0)).Length(), 0.0);
        EXPECT_DOUBLE_EQ(hit.distance, std::fabs(p.z()));
    }
    CBrepSolid* octahedron = Load(testsupport::meshes::Octahedron());
    recon::CFootPointEngine engine;
    engine.Build(octahedron);
    EXPECT_EQ(engine.Find(kzVec3d(0, 0, 1.5)).pFace, nullptr);
}

// On open meshes the ring walks turn back at the border; quadrilaterals are
// no candidates.
TEST_F(FootPoints, OpenMeshesAndOtherFacesThanTriangles) {
    CBrepSolid* grid = Load(testsupport::meshes::PlanarGrid(3, 3));
    recon::CFootPointEngine engine;
    engine.Build(grid);
    for (const kzVec3d& p : {kzVec3d(0.1, 0.1, 0.3), kzVec3d(2.9, 0.05, -0.2), kzVec3d(1.5, 1.5, 1)}) {
        const FootPoint hit = engine.Find(p);
        ASSERT_NE(hit.pFace, nullptr);
        EXPECT_NEAR((hit.foot - kzVec3d(p.x(), p.y(), 0)).Length(), 0.0, 1e-12);
    }
    engine.Release();

    CBrepSolid* cube = Load(testsupport::meshes::QuadCube());
    engine.Build(cube);
    EXPECT_EQ(engine.Find(kzVec3d(0.5, 0.5, 1.5)).pFace, nullptr);
}

TEST_F(FootPoints, RingNeighboursAtABorderAndInside) {
    CBrepSolid* fan = Load(testsupport::meshes::DiscFan(5));
    CBrepVertex* centre = fan->GetVertexList().GetAt(0);
    EXPECT_EQ(recon::RingNeighbours(centre).size(), 5u);
    CBrepVertex* rim = fan->GetVertexList().GetAt(1);
    EXPECT_EQ(recon::RingNeighbours(rim).size(), 3u);  // centre and both rim neighbours
    EXPECT_EQ(static_cast<int>(recon::RingNeighbours(rim).size()), rim->ComputeValence());
}

// The pass over a cloud: flagged points are neither searched nor counted,
// foot points are filed under their faces, and a second pass gives the same.
TEST_F(FootPoints, PassOverACloud) {
    CBrepSolid* solid = Load(testsupport::meshes::Icosphere(2));
    CDSList<kzVec3d> cloud;
    CDSList<unsigned char> flags;
    for (int i = 0; i < solid->GetVertexList().Size(); ++i) {
        cloud.Add(solid->GetVertexList().GetAt(i)->GetPosition() * 0.95);
        flags.Add(i % 4 == 0 ? 1 : 0);
    }
    cloud.Add(cloud.GetAt(1) * 1.6);  // straight out from a corner: no foot
    flags.Add(0);
    CDSList<kzVec3d> projected;
    projected.SetSize(cloud.Size());

    recon::FootPointLists lists;
    recon::FootPointPassOptions options;
    int failures = -1;
    const std::string out = testsupport::Captured([&] {
        failures = recon::CalculateFootPoints(solid, cloud, &flags, options, lists, &projected);
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(out, "Calculate footpoint ok..\nThere are 1points cannot find projection point..\n");
    const int unflagged = cloud.Size() - 1 - (solid->GetVertexList().Size() + 3) / 4;
    ASSERT_EQ(lists.footPoints.Size(), unflagged);
    ASSERT_EQ(lists.source.Size(), unflagged);
    ASSERT_EQ(lists.faces.Size(), unflagged);
    int filed = 0;
    for (int f = 0; f < solid->GetFaceList().Size(); ++f) {
        CDSList<int>& list = solid->GetFaceList().GetAt(f)->GetPointList();
        for (int j = 0; j < list.Size(); ++j) EXPECT_EQ(lists.faces.GetAt(list.GetAt(j)), solid->GetFaceList().GetAt(f));
        filed += list.Size();
    }
    EXPECT_EQ(filed, unflagged);
    for (int j = 0; j < lists.source.Size(); ++j) {
        const int i = lists.source.GetAt(j);
        EXPECT_EQ(flags.GetAt(i), 0);
        EXPECT_EQ((projected.GetAt(i) - lists.footPoints.GetAt(j)).Length(), 0.0);
    }

    recon::FootPointLists again;
    testsupport::Captured([&] { recon::CalculateFootPoints(solid, cloud, &flags, options, again, &projected); });
    EXPECT_EQ(again.footPoints.Size(), lists.footPoints.Size());
    int total = 0;
    for (int f = 0; f < solid->GetFaceList().Size(); ++f) total += solid->GetFaceList().GetAt(f)->GetPointList().Size();
    EXPECT_EQ(total, unflagged);
}
