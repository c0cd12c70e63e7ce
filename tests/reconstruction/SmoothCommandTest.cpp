// The hierarchical-subdivision run: foot points, the point each face
// chooses, the dual mesh on the chosen cloud points, and what a bad input
// leaves behind.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "reconstruction/IASmoothCommand.h"
#include "support/BrepInvariants.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;

// A cloud file: the count, then x y z per line.
std::string CloudFile(const std::vector<kzVec3d>& points) {
    std::ostringstream out;
    out.precision(9);
    out << points.size() << '\n';
    for (const kzVec3d& p : points) out << p.x() << ' ' << p.y() << ' ' << p.z() << '\n';
    return out.str();
}

// Per octahedron face (all eight sign combinations), a point 0.6 above its
// centroid along its normal, preceded by a lower one off to the side (inside
// the cloud's box, so the box and the normalisation stay those of the first
// points): every face gets two foot points and chooses the one over its
// centroid. Faces listed in single get the centred point only.
std::vector<kzVec3d> OctahedronCloud(std::vector<int> single = {}) {
    std::vector<kzVec3d> points;
    for (int f = 0; f < 8; ++f) {
        const kzVec3d sign(f & 1 ? -1 : 1, f & 2 ? -1 : 1, f & 4 ? -1 : 1);
        const kzVec3d normal = sign / std::sqrt(3.0);
        const kzVec3d above = sign / 3.0 + 0.6 * normal;
        bool alone = false;
        for (int s : single) alone = alone || s == f;
        if (!alone) points.push_back(sign / 3.0 + 0.5 * normal + 0.05 * kzVec3d(sign.x(), -sign.y(), 0.0));
        points.push_back(above);
    }
    return points;
}

class SmoothCommandRun : public ::testing::Test {
protected:
    void SetUp() override { platform::Headless().Reset(); }

    CIASmoothCommand& Command() {
        m_Command.SetElementManager(&m_Manager);
        m_Command.SetSceneManager(&m_Scene);
        m_Command.SetView(&m_View);
        return m_Command;
    }
    std::string Run() {
        return testsupport::Captured([&] { Command().Execute(); });
    }

    fixtures::DataFolder m_Data;
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
    CGlint3DView m_View;
    CIASmoothCommand m_Command;
};

// An octahedron cloud gives the dual cube: one vertex per face on its cloud
// point, one quadrilateral per octahedron vertex, turned outwards.
TEST_F(SmoothCommandRun, OctahedronCloudGivesTheDualCube) {
    IndexedMesh octahedron = testsupport::meshes::Octahedron();
    CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, octahedron);
    const std::vector<kzVec3d> cloud = OctahedronCloud();
    m_Data.Write("data/horse.txta", CloudFile(cloud));
    const std::string console = Run();

    CBrepSolid* cube = m_Command.GetNewSolid();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(m_View.m_pNewMesh, cube);
    EXPECT_EQ(cube->GetVertexList().Size(), 8);
    EXPECT_EQ(cube->GetEdgeList().Size(), 12);
    ASSERT_EQ(cube->GetFaceList().Size(), 6);
    for (int f = 0; f < 6; ++f) {
        const IndexedMesh mesh = testsupport::meshes::ToIndexedMesh(cube);
        EXPECT_EQ(mesh.cornersPerFace.GetAt(f), 4);
    }
    EXPECT_EQ(testsupport::CheckBrep(m_Manager, cube), "");
    EXPECT_GT(testsupport::meshes::SignedVolume(testsupport::meshes::ToIndexedMesh(cube)), 0.0);
    // Vertex i sits on the chosen (second) point of the i-th face, normalised
    // with the cloud: the corners of the cube [-1, 1]^3.
    CDSList<CBrepFace*>& faces = model->GetFaceList();
    int vertex = 0;
    for (int f = 0; f < faces.Size(); ++f) {
        const int slot = faces.GetAt(f)->GetMark();
        ASSERT_GE(slot, 0);
        const int source = m_Command.GetFootPoints().source.GetAt(slot);
        EXPECT_EQ(source % 2, 1) << "face " << f;
        EXPECT_EQ(m_Command.GetNewVertexSource().GetAt(vertex), source);
        const kzVec3d p = cube->GetVertexList().GetAt(vertex)->GetPosition();
        EXPECT_NEAR(std::fabs(p.x()), 1.0, 1e-6);
        EXPECT_NEAR(std::fabs(p.y()), 1.0, 1e-6);
        EXPECT_NEAR(std::fabs(p.z()), 1.0, 1e-6);
        ++vertex;
    }
    // The cloud as read, then its foot points, in the projected list; the
    // normalised cloud in the cloud overlay.
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 16);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 16);
    EXPECT_NE(console.find("There are 0points cannot find projection point.."), std::string::npos);
    EXPECT_EQ(testsupport::CountOf(console, "Adjacent Face size: "), 16);
}

// A face with one foot point chooses none and gives no vertex; the model
// vertices around it then have three choosing faces and get triangles.
TEST_F(SmoothCommandRun, FaceWithOneFootPointChoosesNone) {
    IndexedMesh octahedron = testsupport::meshes::Octahedron();
    CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, octahedron);
    m_Data.Write("data/horse.txta", CloudFile(OctahedronCloud({0})));
    Run();
    int unmarked = 0;
    for (int f = 0; f < model->GetFaceList().Size(); ++f) unmarked += model->GetFaceList().GetAt(f)->GetMark() < 0;
    EXPECT_EQ(unmarked, 1);
    CBrepSolid* dual = m_Command.GetNewSolid();
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(dual->GetVertexList().Size(), 7);
    const IndexedMesh mesh = testsupport::meshes::ToIndexedMesh(dual);
    int triangles = 0;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) triangles += mesh.cornersPerFace.GetAt(f) == 3;
    EXPECT_EQ(mesh.cornersPerFace.Size(), 6);
    EXPECT_EQ(triangles, 3);
}

// Three foot points on one face: one far from its centroid, then one cloud
// point given twice, so that the last two lie at exactly the same distance.
// The face takes the first of the two, the lower slot, and flags its point.
TEST_F(SmoothCommandRun, EqualDistancesFromTheCentroidGoToTheLowerSlot) {
    IndexedMesh octahedron = testsupport::meshes::Octahedron();
    CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, octahedron);
    CBrepFace* face = model->GetFaceList().GetAt(0);
    const kzVec3d c = face->ComputeCentroid(), n = face->ComputeNormal();
    kzVec3d u = face->GetLoopList().GetAt(0)->GetFirstHalfEdge()->GetVertex()->GetPosition() - c;
    u.Normalize();
    CIASmoothCommand& command = Command();
    command.SetModel(model);
    for (double r : {0.2, 0.05, 0.05}) command.GetPoints().Add(c + r * u + 0.3 * n);
    command.GetPointFlags().SetSize(3);
    testsupport::Captured([&] {
        command.CalculateFootPoints(model);
        command.SelectFacePoints(model);
    });
    ASSERT_EQ(face->GetPointList().Size(), 3);
    ASSERT_GE(face->GetMark(), 0);
    EXPECT_EQ(command.GetFootPoints().source.GetAt(face->GetMark()), 1);
    EXPECT_EQ(command.GetPointFlags().GetAt(0), 0);
    EXPECT_EQ(command.GetPointFlags().GetAt(1), 1);
    EXPECT_EQ(command.GetPointFlags().GetAt(2), 0);
}

// A missing cloud file is told to the user and leaves the model, the
// overlays and the element manager as they were.
TEST_F(SmoothCommandRun, MissingCloudLeavesEverythingAsItWas) {
    IndexedMesh octahedron = testsupport::meshes::Octahedron();
    for (int i = 0; i < octahedron.positions.Size(); ++i)
        octahedron.positions.SetAt(i, 3.0 * octahedron.positions.GetAt(i));
    CBrepSolid* model = testsupport::meshes::LoadModel(m_Manager, m_Scene, octahedron);
    const int solids = m_Manager.GetSolidList().Size();
    Run();
    EXPECT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(model->GetVertexList().GetAt(0)->GetPosition().Length(), 3.0);
    EXPECT_EQ(m_Manager.GetSolidList().Size(), solids);
    EXPECT_EQ(m_Command.GetNewSolid(), nullptr);
    EXPECT_EQ(m_View.m_pNewMesh, nullptr);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
}

// Without a model the run tells the user and does nothing else.
TEST_F(SmoothCommandRun, NoModelIsTold) {
    m_Data.Write("data/horse.txta", CloudFile(OctahedronCloud()));
    Run();
    EXPECT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
}

// A quadrilateral face is searched through the fan of triangles about its
// centroid: points above a cube's faces find their foot points.
TEST_F(SmoothCommandRun, QuadrilateralFacesAreSearchedAsFans) {
    IndexedMesh cube = testsupport::meshes::QuadCube();
    testsupport::meshes::LoadModel(m_Manager, m_Scene, cube);
    std::vector<kzVec3d> cloud;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-1.0, 1.0}) {
            double c[3] = {0.1, -0.2, 0.0};
            c[axis] = 1.2 * side;
            cloud.push_back(kzVec3d(c[0], c[1], c[2]));
        }
    m_Data.Write("data/horse.txta", CloudFile(cloud));
    const std::string console = Run();
    EXPECT_EQ(m_Command.GetFootPoints().footPoints.Size(), 6);
    EXPECT_NE(console.find("There are 0points"), std::string::npos);
}

// The table is read by every construction: from the data folder when it is
// there, and a missing one is said on the console without stopping the run.
TEST(SmoothCommandTable, ReadWhenPresentAndToldWhenMissing) {
    {
        fixtures::DataFolder data({"lpdata50NT.dat"});
        CIASmoothCommand command;
        EXPECT_TRUE(command.HasEigenStructures());
        EXPECT_EQ(command.GetMaxValence(), 50);
    }
    fixtures::DataFolder empty;
    std::string console;
    console = testsupport::Captured([&] {
        CIASmoothCommand command;
        EXPECT_FALSE(command.HasEigenStructures());
        EXPECT_EQ(command.GetMaxValence(), 0);
    });
    EXPECT_NE(console.find("没有 Loop 特征结构表: 无法打开"), std::string::npos);
    // A FIFO at the table's name would have blocked the constructor for good.
    empty.Folder().AddFolder("data");
    ASSERT_EQ(::mkfifo(empty.File("data/lpdata50NT.dat").c_str(), 0600), 0);
    console = testsupport::Captured([&] {
        CIASmoothCommand command;
        EXPECT_FALSE(command.HasEigenStructures());
        EXPECT_EQ(command.GetMaxValence(), 0);
    });
    EXPECT_NE(console.find("不是普通文件"), std::string::npos) << console;
}

}  // namespace
