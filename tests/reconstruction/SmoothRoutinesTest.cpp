// The hierarchical-subdivision command's further routines: corner finders
// and face splits, owners of cloud points, the triangulation reader, normal
// estimation, octree lookups, the marking foot-point pass and the growth of
// a mesh over the foot points.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "reconstruction/IASmoothCommand.h"
#include "support/BrepInvariants.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;

int CornerCount(CBrepFace* face) {
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    int n = 0;
    CBrepHalfEdge* h = first;
    do {
        ++n;
        h = h->GetNext();
    } while (h != first);
    return n;
}

class SmoothRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        m_Command.SetElementManager(&m_Manager);
        m_Command.SetSceneManager(&m_Scene);
        m_Command.SetView(&m_View);
    }
    CBrepSolid* Model(IndexedMesh mesh) {
        CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, mesh);
        m_Command.SetModel(model);
        return model;
    }
    void Cloud(const std::vector<kzVec3d>& points) {
        for (const kzVec3d& p : points) {
            m_Command.GetPoints().Add(p);
            m_Command.GetPointFlags().Add(0);
            m_Command.GetPointOwners().Add(CIASmoothCommand::kNoOwner);
            m_Command.GetPointDistances().Add(0.0);
            m_View.m_ProjectedPoints.Add(p);
        }
    }

    fixtures::DataFolder m_Data;
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
    CGlint3DView m_View;
    CIASmoothCommand m_Command;
};

TEST(SmoothCorners, FindersPickTheExtremeCornerOrSayNone) {
    const std::vector<kzVec3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    int k[3];
    EXPECT_TRUE(CIASmoothCommand::FindLargestCorner(square, k));
    EXPECT_EQ(k[0], 0);
    EXPECT_EQ(k[1], 1);
    EXPECT_EQ(k[2], 2);
    // The sharpest corner of this pentagon is corner 0 (36 degrees), which is
    // not looked at: the smallest of corners 1 .. 4 is corner 3 (93 degrees).
    const std::vector<kzVec3d> pentagon = {{0, 0, 0}, {4, 1, 0}, {4, 2, 0}, {3, 3, 0}, {1, 1.2, 0}};
    EXPECT_TRUE(CIASmoothCommand::FindSmallestCorner(pentagon, k));
    EXPECT_EQ(k[0], 2);
    EXPECT_EQ(k[1], 3);
    EXPECT_EQ(k[2], 4);
    // Corners that all reverse (angle 0) or all run straight on (angle pi):
    // no corner beats the start, and the output is still set.
    const std::vector<kzVec3d> back = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    k[0] = k[1] = k[2] = 99;
    EXPECT_FALSE(CIASmoothCommand::FindLargestCorner(back, k));
    EXPECT_EQ(k[1], 1);
}

// Quadrilaterals are cut along the diagonal from their largest corner, larger
// polygons lose their smallest corners until triangles are left.
TEST_F(SmoothRoutines, TriangulateFacesLeavesTriangles) {
    CBrepSolid* cube = Model(testsupport::meshes::QuadCube());
    m_Command.TriangulateFaces(cube);
    EXPECT_EQ(cube->GetFaceList().Size(), 12);
    for (int f = 0; f < 12; ++f) EXPECT_EQ(CornerCount(cube->GetFaceList().GetAt(f)), 3);
    EXPECT_EQ(testsupport::CheckBrep(m_Manager, cube), "");

    IndexedMesh hexagon;
    for (int i = 0; i < 6; ++i) hexagon.AddPosition(std::cos(i * M_PI / 3), std::sin(i * M_PI / 3), 0);
    hexagon.AddFace({1, 2, 3, 4, 5, 6});
    CBrepSolid* flat = m_Manager.BuildSolid(hexagon.positions, hexagon.corners, hexagon.cornersPerFace, false);
    m_Command.TriangulateFaces(flat);
    EXPECT_EQ(flat->GetFaceList().Size(), 4);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(CornerCount(flat->GetFaceList().GetAt(f)), 3);
}

TEST_F(SmoothRoutines, SplitFaceAtPointMakesThreeTriangles) {
    CBrepSolid* tetra = Model(testsupport::meshes::Tetrahedron());
    CBrepFace* face = tetra->GetFaceList().GetAt(0);
    const kzVec3d centre = face->ComputeCentroid();
    CBrepVertex* v = m_Command.SplitFaceAtPoint(face, centre);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetPosition().x(), centre.x());
    EXPECT_EQ(tetra->GetFaceList().Size(), 6);
    EXPECT_EQ(testsupport::CheckBrep(m_Manager, tetra), "");
}

// Two vertices whose nearest free point is the same: the first takes it, the
// second its next nearest free point; a flagged point without owner shows at
// its own place.
TEST_F(SmoothRoutines, OwnersOfCloudPoints) {
    IndexedMesh pair;
    pair.AddPosition(0, 0, 0);
    pair.AddPosition(0.1, 0, 0);
    pair.AddPosition(0, 5, 0);
    pair.AddFace({1, 2, 3});
    CBrepSolid* model = Model(pair);
    Cloud({{0.05, 0.0, 0.0}, {0.2, 0.0, 0.0}, {0.0, 4.0, 0.0}, {9.0, 9.0, 9.0}});
    testsupport::Captured([&] { m_Command.AssignPointOwners(); });
    CDSList<uint32_t>& owners = m_Command.GetPointOwners();
    EXPECT_EQ(owners.GetAt(0), model->GetVertexList().GetAt(0)->GetID());
    EXPECT_EQ(owners.GetAt(1), model->GetVertexList().GetAt(1)->GetID());
    EXPECT_EQ(owners.GetAt(2), model->GetVertexList().GetAt(2)->GetID());
    EXPECT_EQ(owners.GetAt(3), CIASmoothCommand::kNoOwner);
    m_Command.MoveOwnersToPoints();
    EXPECT_EQ(model->GetVertexList().GetAt(1)->GetPosition().x(), 0.2);

    m_Command.GetPointFlags().SetAt(3, 1);  // flagged, but nobody owns it
    const std::string console = testsupport::Captured([&] { m_Command.CheckUnprojectedPoints(); });
    EXPECT_EQ(m_View.m_ProjectedPoints.GetAt(0).x(), 0.05);
    EXPECT_EQ(m_View.m_ProjectedPoints.GetAt(3).x(), 9.0);
    EXPECT_NE(console.find("check the unprojected ponits number: 1\n"), std::string::npos);
}

TEST_F(SmoothRoutines, UnflaggedCloudShowsItselfEntirely) {
    Model(testsupport::meshes::Tetrahedron());
    Cloud({{1, 2, 3}, {4, 5, 6}});
    m_View.m_ProjectedPoints.RemoveAll();
    const std::string console = testsupport::Captured([&] { m_Command.CheckUnprojectedPoints(); });
    ASSERT_EQ(m_View.m_ProjectedPoints.Size(), 2);
    EXPECT_EQ(m_View.m_ProjectedPoints.GetAt(1).z(), 6.0);
    EXPECT_NE(console.find("number: 2\n"), std::string::npos);
}

// The triangulation file builds a solid on the cloud points in a new leaf;
// a bad file is said and adds nothing.
TEST_F(SmoothRoutines, LoadTriangulationChecksItsFile) {
    Model(testsupport::meshes::Tetrahedron());
    Cloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    const char* bad[] = {"", "2\n0 1 2\n", "1\n0 1 4\n", "1\n0 -1 2\n", "x\n", "1\n0 1\n"};
    for (const char* content : bad) {
        if (*content) m_Data.Write("data/result.txt", content);
        const int children = m_Scene.GetRoot()->GetChildren().Size();
        const int solids = m_Manager.GetSolidList().Size();
        bool ok = true;
        const std::string console = testsupport::Captured([&] { ok = m_Command.LoadTriangulation(); });
        EXPECT_FALSE(ok) << content;
        EXPECT_NE(console.find("建立三角网格"), std::string::npos) << content;
        EXPECT_EQ(m_Scene.GetRoot()->GetChildren().Size(), children);
        EXPECT_EQ(m_Manager.GetSolidList().Size(), solids);
    }
    // Numbers beyond the int range are named as written: 4294967298 used to
    // wrap to 2, a point of the cloud. A FIFO is not opened.
    const std::pair<const char*, const char*> beyond[] = {
        {"1\n0 1 4294967298\n", "4294967298"},
        {"4294967297\n0 1 2\n", "4294967297"},
        {"1\n0x100000001 1 2\n", "0x100000001"},
    };
    for (const auto& [content, named] : beyond) {
        m_Data.Write("data/result.txt", content);
        bool ok = true;
        const std::string console = testsupport::Captured([&] { ok = m_Command.LoadTriangulation(); });
        EXPECT_FALSE(ok) << content;
        EXPECT_NE(console.find(named), std::string::npos) << console;
    }
    std::filesystem::remove(m_Data.File("data/result.txt"));
    ASSERT_EQ(::mkfifo(m_Data.File("data/result.txt").c_str(), 0600), 0);
    bool refused = true;
    const std::string console = testsupport::Captured([&] { refused = !m_Command.LoadTriangulation(); });
    EXPECT_TRUE(refused);
    EXPECT_NE(console.find("不是普通文件"), std::string::npos) << console;
    std::filesystem::remove(m_Data.File("data/result.txt"));

    m_Data.Write("data/result.txt", "4\n0 2 1\n0 1 3\n1 2 3\n0 3 2\n");
    bool ok = false;
    testsupport::Captured([&] { ok = m_Command.LoadTriangulation(); });
    ASSERT_TRUE(ok);
    CDSList<CSceneNode*>& children = m_Scene.GetRoot()->GetChildren();
    CBrepSolid* solid = static_cast<CSceneLeaf*>(children.GetAt(children.Size() - 1))->GetSolid();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetFaceList().Size(), 4);
    EXPECT_EQ(testsupport::CheckBrep(m_Manager, solid), "");
}

TEST_F(SmoothRoutines, CloudNormalsOfAPlaneAreItsNormal) {
    std::vector<kzVec3d> plane;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) plane.push_back(kzVec3d(i * 0.3, j * 0.2 + 0.05 * i, 0.0));
    Cloud(plane);
    testsupport::Captured([&] { m_Command.EstimateCloudNormals(); });
    ASSERT_EQ(m_Command.GetCloudNormals().Size(), 25);
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(std::fabs(m_Command.GetCloudNormals().GetAt(i).z()), 1.0, 1e-9);
}

// A point in an empty octant finds the leaf of that octant, whose nearest
// point is then looked up among its parent's points.
TEST_F(SmoothRoutines, OctreeLookups) {
    std::vector<kzVec3d> cluster;
    for (int i = 0; i < 120; ++i) cluster.push_back(kzVec3d(0.2 + 0.005 * i, 0.3, 0.4));
    Cloud(cluster);
    testsupport::Captured([&] { m_Command.BuildOctree(); });
    const kzVec3d lonely(-0.5, -0.5, -0.5);
    COCTNODE* leaf = m_Command.FindOctreeLeaf(lonely);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->m_Points.Size(), 0);
    const kzVec3d nearest = m_Command.FindNearestPointInLeaf(leaf, lonely);
    EXPECT_EQ(nearest.x(), 0.2);
}

// The marking pass adds to the lists: a second call searches only the
// points the first did not place, and keeps every list indexed together.
TEST_F(SmoothRoutines, MarkingFootPointPassAccumulates) {
    Model(testsupport::meshes::Octahedron());
    // Points 0.6 above the faces' centroids: closer ones would also project
    // into a neighbouring face, which the first-accepting rule might meet first.
    const double h = 1.0 / 3 + 0.6 / std::sqrt(3.0);
    Cloud({{h, h, h}, {-h, h, h}});
    testsupport::Captured([&] { m_Command.CalculateModelFootPoints(); });
    recon::FootPointLists& lists = m_Command.GetFootPoints();
    ASSERT_EQ(lists.footPoints.Size(), 2);
    EXPECT_EQ(m_Command.GetPointFlags().GetAt(1), 1);
    EXPECT_NEAR(m_Command.GetPointDistances().GetAt(0), 0.6, 1e-12);
    Cloud({{h, -h, -h}});
    const std::string console = testsupport::Captured([&] { m_Command.CalculateModelFootPoints(); });
    EXPECT_EQ(testsupport::CountOf(console, "Adjacent Face size: "), 1);
    ASSERT_EQ(lists.footPoints.Size(), 3);
    EXPECT_EQ(lists.source.Size(), 3);
    EXPECT_EQ(lists.faces.Size(), 3);
    EXPECT_EQ(lists.source.GetAt(2), 2);
    EXPECT_EQ(lists.faces.GetAt(2)->GetPointList().GetAt(0), 2);
}

// Nine points over one face: a seed triangle whose outer face turns away
// from the model, a step that finds no point, a join that cuts the seed's
// inner face, and the dump, which starts with the new solid's ID.
TEST_F(SmoothRoutines, GrowthFromASeedTriangle) {
    CBrepSolid* model = Model(testsupport::meshes::Octahedron());
    CBrepFace* target = nullptr;
    for (int f = 0; f < model->GetFaceList().Size(); ++f) {
        const kzVec3d c = model->GetFaceList().GetAt(f)->ComputeCentroid();
        if (c.x() > 0 && c.y() > 0 && c.z() > 0) target = model->GetFaceList().GetAt(f);
    }
    ASSERT_NE(target, nullptr);
    const kzVec3d n = target->ComputeNormal();
    const kzVec3d c = target->ComputeCentroid() + 0.6 * n;
    kzVec3d t1 = n.Cross(kzVec3d(0, 0, 1)), t2;
    t1.Normalize();
    t2 = n.Cross(t1);
    std::vector<kzVec3d> cloud = {c};
    for (int i = 0; i < 8; ++i)
        cloud.push_back(c + 0.12 * std::cos(i * M_PI / 4) * t1 + 0.12 * std::sin(i * M_PI / 4) * t2);
    Cloud(cloud);
    testsupport::Captured([&] {
        m_Command.CalculateFootPoints(model);
        m_Command.IncrementalConnect();
    });
    CBrepSolid* grown = m_Command.GetNewSolid();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(m_View.m_pNewMesh, grown);
    EXPECT_EQ(grown->GetVertexList().Size(), 3);
    EXPECT_EQ(grown->GetFaceList().Size(), 2);
    ASSERT_NE(m_Command.GetNewFace(), nullptr);
    EXPECT_LT(m_Command.GetNewFace()->ComputeNormal().Dot(target->ComputeNormal()), 0.0);
    EXPECT_EQ(m_Command.GetFrontEdges().Size(), 3);

    // No point of this cloud passes the first edge's side tests: the step
    // says so and keeps the edge at the front.
    CBrepEdge* first = m_Command.GetFrontEdges().GetAt(0);
    const std::string console = testsupport::Captured([&] { m_Command.ConnectProjectionPoints(); });
    EXPECT_NE(console.find("Cannot find point!"), std::string::npos);
    EXPECT_EQ(m_Command.GetFrontEdges().GetAt(0), first);
    EXPECT_EQ(m_Command.GetFacesCreated(), 0);
    // Joining the edge to a free foot point cuts the inner face into the
    // triangle (v, a, b) and a quadrilateral, and adds two front edges.
    int free = 0;
    while (m_Command.GetFootPointVertex().GetAt(free) >= 0) ++free;
    testsupport::Captured([&] { m_Command.ConnectEdgeToPoint(first, free); });
    EXPECT_GE(m_Command.GetFootPointVertex().GetAt(free), 0);
    EXPECT_EQ(m_Command.GetFrontEdges().Size(), 5);
    EXPECT_EQ(grown->GetVertexList().Size(), 4);
    ASSERT_EQ(grown->GetFaceList().Size(), 3);
    int triangles = 0, quads = 0;
    for (int f = 0; f < 3; ++f) {
        const int n = CornerCount(grown->GetFaceList().GetAt(f));
        triangles += n == 3;
        quads += n == 4;
    }
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(quads, 1);

    m_Data.Folder().AddFolder("data");
    ASSERT_TRUE(m_Command.SaveSmoothEnvironment());
    std::ifstream dump(m_Data.File("data/SmoothEnvionment.data"));
    int id = 0;
    dump >> id;
    EXPECT_EQ(static_cast<uint32_t>(id), grown->GetID());
}

// The dual mesh's faces carry no chosen point (mark -1) and are left as they
// are; a face whose mark names a foot point is fanned around it.
TEST_F(SmoothRoutines, FanFacesOnlyWhereAFootPointIsNamed) {
    CBrepSolid* model = Model(testsupport::meshes::Octahedron());
    std::vector<kzVec3d> cloud;
    for (int f = 0; f < model->GetFaceList().Size(); ++f) {
        CBrepFace* face = model->GetFaceList().GetAt(f);
        cloud.push_back(face->ComputeCentroid() + 0.6 * face->ComputeNormal());
        cloud.push_back(face->ComputeCentroid() + 0.5 * face->ComputeNormal() + 0.05 * face->GetNormal().Cross(kzVec3d(0, 0, 1)));
    }
    Cloud(cloud);
    testsupport::Captured([&] { m_Command.Refine(); });
    CBrepSolid* dual = m_Command.GetNewSolid();
    ASSERT_NE(dual, nullptr);
    ASSERT_EQ(dual->GetFaceList().Size(), 6);
    testsupport::Captured([&] { m_Command.FanFacesAtFootPoints(); });
    EXPECT_EQ(dual->GetFaceList().Size(), 6);
    dual->GetFaceList().GetAt(0)->SetMark(0);
    testsupport::Captured([&] { m_Command.FanFacesAtFootPoints(); });
    EXPECT_EQ(dual->GetFaceList().Size(), 9);
    EXPECT_EQ(dual->GetVertexList().Size(), 9);
    EXPECT_EQ(testsupport::CheckBrep(m_Manager, dual), "");
}

}  // namespace
