// The energy-function command: a small system solved by hand, a surface that
// fits its cloud stays, a perturbed one moves back, and what it does without
// a model or a cloud.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionSmoothEnergyFunctionCommand.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionCommands.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

using testsupport::IndexedMesh;

namespace {

std::string CloudText(const CDSList<kzVec3d>& points) {
    std::string text = std::to_string(points.Size()) + "\n";
    char line[96];
    for (int i = 0; i < points.Size(); ++i) {
        const kzVec3d p = points.GetAt(i);
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p.x(), p.y(), p.z());
        text += line;
    }
    return text;
}

class EnergyFunction : public ::testing::Test {
protected:
    void SetUp() override { platform::Headless().Reset(); }

    CBrepSolid* Load(IndexedMesh mesh) { return testsupport::meshes::LoadModel(m_Manager, m_Scene, mesh); }
    void WriteCloud(const CDSList<kzVec3d>& points) { m_Folder.Write("data/dragon.txta", CloudText(points)); }
    // Runs the command as the workspace does; returns the console.
    std::string Run() {
        m_Command.SetElementManager(&m_Manager);
        m_Command.SetSceneManager(&m_Scene);
        m_Command.SetView(&m_View);
        return testsupport::Captured([&] { m_Command.Execute(); });
    }
    kzVec3d Position(CBrepSolid* solid, int i) { return solid->GetVertexList().GetAt(i)->GetPosition(); }

    fixtures::DataFolder m_Folder;
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
    CGlint3DView m_View;
    CIAReconstructionSmoothEnergyFunctionCommand m_Command;
};

// Triangle abc (legs 7 in the plane z = 0) and a second one, abd, beyond ab.
// Three cloud points above and below abc at weights (3,2,2)/7, (1,4,2)/7,
// (1,2,4)/7; a fourth, beyond the hypotenuse, has no foot point. The cloud
// spans [-1, 1] x [-1, 1] x [-0.2, 0.2], which its normalisation keeps.
// By hand: the corners keep x and y, and [[3,2,2],[1,4,2],[1,2,4]] z =
// 7 (0.2, 0, -0.2) gives z = (0.8, 0.1, -0.6).
IndexedMesh TwoTriangles() {
    IndexedMesh mesh;
    mesh.AddPosition(-3, -3, 0);   // a
    mesh.AddPosition(4, -3, 0);    // b
    mesh.AddPosition(-3, 4, 0);    // c
    mesh.AddPosition(0.5, -10, 0); // d
    mesh.AddFace({1, 2, 3});
    mesh.AddFace({1, 4, 2});
    return mesh;
}

CDSList<kzVec3d> HandCloud() {
    CDSList<kzVec3d> cloud;
    cloud.Add(kzVec3d(-1, -1, 0.2));
    cloud.Add(kzVec3d(1, -1, 0));
    cloud.Add(kzVec3d(-1, 1, -0.2));
    cloud.Add(kzVec3d(1, 1, 0));
    return cloud;
}

}  // namespace

TEST_F(EnergyFunction, SolvesAOneTriangleThreeHitSystemAsByHand) {
    CBrepSolid* solid = Load(TwoTriangles());
    WriteCloud(HandCloud());
    const std::string out = Run();

    EXPECT_NE(out.find("点云大小: 4\n"
                       "There are 1points cannot find projection point..\n"
                       "Calculate project point ok..\n"
                       "The number of vertex: 4\n"
                       "The number of availible vertex: 3\n"
                       "The number of inavailible vertex: 1\n"
                       "Init CGM ok...\n"
                       "Set CGM ok...\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(testsupport::CountOf(out, "Iteration Step = "), 3);
    EXPECT_EQ(testsupport::CountOf(out, "error..."), 0);

    ASSERT_EQ(m_Command.GetHitPoints().Size(), 3);
    EXPECT_EQ(solid->GetFaceList().GetAt(0)->GetMark(), 1);
    EXPECT_EQ(solid->GetFaceList().GetAt(1)->GetMark(), -1);
    // Normal equations: A = sum of w w^T, b = sum of w p.
    const int ra = m_Command.RowOf(solid->GetVertexList().GetAt(0)->GetID());
    const int rb = m_Command.RowOf(solid->GetVertexList().GetAt(1)->GetID());
    EXPECT_EQ(m_Command.RowOf(solid->GetVertexList().GetAt(3)->GetID()), -1);
    double value = 0;
    m_Command.GetMatrix().GetValue(ra, ra, &value);
    EXPECT_NEAR(value, (9.0 + 1 + 1) / 49, 1e-12);
    m_Command.GetMatrix().GetValue(ra, rb, &value);
    EXPECT_NEAR(value, (3.0 * 2 + 1 * 4 + 1 * 2) / 49, 1e-12);
    EXPECT_NEAR(m_Command.GetRhs(2)[ra + 1], (3 * 0.2 - 1 * 0.2) / 7, 1e-7);

    const kzVec3d expected[3] = {kzVec3d(-3, -3, 0.8), kzVec3d(4, -3, 0.1), kzVec3d(-3, 4, -0.6)};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((Position(solid, i) - expected[i]).Length(), 0.0, 1e-6) << i;
    // The vertex of no hit face keeps its place exactly.
    EXPECT_EQ(Position(solid, 3).x(), 0.5);
    EXPECT_EQ(Position(solid, 3).y(), -10);
    EXPECT_EQ(Position(solid, 3).z(), 0);
    // The normals follow the move.
    const kzVec3d n = solid->GetFaceList().GetAt(0)->GetNormal();
    const kzVec3d fresh = (expected[1] - expected[0]).Cross(expected[2] - expected[1]);
    EXPECT_NEAR((n - fresh * (1.0 / fresh.Length())).Length(), 0.0, 1e-6);

    // The overlays: exactly this cloud, and entry i its foot or itself.
    ASSERT_EQ(m_View.m_PointCloud.Size(), 4);
    ASSERT_EQ(m_View.m_ProjectedPoints.Size(), 4);
    EXPECT_EQ((m_View.m_ProjectedPoints.GetAt(0) - kzVec3d(-1, -1, 0)).Length(), 0.0);
    EXPECT_EQ((m_View.m_ProjectedPoints.GetAt(3) - kzVec3d(1, 1, 0)).Length(), 0.0);
}

// A vertex of a hit face that no hit weighs (every hit on the opposite edge)
// has an empty row: it keeps its place instead of going to the origin.
TEST_F(EnergyFunction, AVertexThatNoHitWeighsKeepsItsPlace) {
    IndexedMesh mesh;
    mesh.AddPosition(-3, 0, 0);
    mesh.AddPosition(4, 0, 0);
    mesh.AddPosition(-3, 7, 0);
    mesh.AddFace({1, 2, 3});
    CBrepSolid* solid = Load(mesh);
    CDSList<kzVec3d> cloud;  // above and below the edge ab
    cloud.Add(kzVec3d(-1, 0, 0.2));
    cloud.Add(kzVec3d(1, 0, -0.2));
    WriteCloud(cloud);
    m_View.m_ProjectedPoints.SetSize(7);
    const std::string out = Run();
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 2);
    ASSERT_EQ(m_Command.GetAvailableCount(), 3);
    EXPECT_EQ(testsupport::CountOf(out, "error..."), 1);
    const kzVec3d c = Position(solid, 2);
    EXPECT_EQ(c.x(), -3);
    EXPECT_EQ(c.y(), 7);
    EXPECT_EQ(c.z(), 0);
    // a and b solve (5, 2; 3, 4) / 7 z = (0.2, -0.2): z = (0.6, -0.8).
    EXPECT_NEAR(Position(solid, 0).z(), 0.6, 1e-6);
    EXPECT_NEAR(Position(solid, 1).z(), -0.8, 1e-6);
}

TEST_F(EnergyFunction, UmbrellaTermAddsTheRingsAndLeavesFixedNeighboursOutOfTheMatrix) {
    CBrepSolid* solid = Load(TwoTriangles());
    WriteCloud(HandCloud());
    Run();
    testsupport::Captured([&] { m_Command.InitCGM(); });
    m_Command.AddUmbrellaTerm();
    const kzVec3d b = Position(solid, 1), c = Position(solid, 2), d = Position(solid, 3);
    const int ra = m_Command.RowOf(solid->GetVertexList().GetAt(0)->GetID());
    const int rc = m_Command.RowOf(solid->GetVertexList().GetAt(2)->GetID());
    // a and c are together only in b's ring {a, c, d}: 1 / 3^2.
    double value = 0;
    m_Command.GetMatrix().GetValue(ra, rc, &value);
    EXPECT_NEAR(value, 1.0 / 9, 1e-15);
    // a is in the rings of b (n 3, d fixed), c (n 2) and d (n 2).
    const double expected = (b.x() / 3 - d.x() / 9) + c.x() / 2 + d.x() / 2;
    EXPECT_NEAR(m_Command.GetRhs(0)[ra + 1], expected, 1e-12);

    const std::string out = testsupport::Captured([&] { m_Command.SmoothByCGM(); });
    EXPECT_EQ(testsupport::CountOf(out, "Iteration Step = "), 3);
    EXPECT_EQ(Position(solid, 3).y(), -10);  // still no row
}

// On a closed mesh every pair of a ring gets 1/n^2: opposite vertices of the
// octahedron share no face but four rings of valence 4.
TEST_F(EnergyFunction, UmbrellaTermOnAClosedMesh) {
    IndexedMesh mesh = testsupport::meshes::Octahedron();
    for (int i = 0; i < mesh.positions.Size(); ++i) mesh.positions.SetAt(i, mesh.positions.GetAt(i) * 3.0);
    CBrepSolid* solid = Load(mesh);
    CDSList<kzVec3d> centres;
    for (int f = 0; f < solid->GetFaceList().Size(); ++f) centres.Add(solid->GetFaceList().GetAt(f)->ComputeCentroid());
    WriteCloud(centres);
    Run();
    testsupport::Captured([&] { m_Command.InitCGM(); });
    m_Command.AddUmbrellaTerm();
    // Opposite vertices share no face but lie together in four rings.
    int opposite = 1;
    while ((mesh.positions.GetAt(0) + mesh.positions.GetAt(opposite)).Length() > 1e-12) ++opposite;
    const int r0 = m_Command.RowOf(solid->GetVertexList().GetAt(0)->GetID());
    const int r1 = m_Command.RowOf(solid->GetVertexList().GetAt(opposite)->GetID());
    double value = 0;
    m_Command.GetMatrix().GetValue(r0, r1, &value);
    EXPECT_NEAR(value, 4.0 / 16, 1e-15);
    m_Command.GetMatrix().GetValue(r0, r0, &value);
    EXPECT_NEAR(value, 4.0 / 16, 1e-15);  // InitCGM emptied the matrix: four rings only
}

namespace {

// The icosphere in the frame the cloud normalisation gives it, and samples of
// its surface: the vertices and four points per face.
IndexedMesh NormalisedIcosphere(int level) {
    IndexedMesh mesh = testsupport::meshes::Icosphere(level);
    recon::NormalizePoints(mesh.positions);
    return mesh;
}

CDSList<kzVec3d> SurfaceSamples(const IndexedMesh& mesh) {
    CDSList<kzVec3d> cloud = mesh.positions;
    const double w[4][3] = {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.6, 0.2, 0.2}, {0.2, 0.6, 0.2}, {0.2, 0.2, 0.6}};
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const kzVec3d p0 = mesh.positions.GetAt(mesh.corners.GetAt(3 * f) - 1);
        const kzVec3d p1 = mesh.positions.GetAt(mesh.corners.GetAt(3 * f + 1) - 1);
        const kzVec3d p2 = mesh.positions.GetAt(mesh.corners.GetAt(3 * f + 2) - 1);
        for (const auto& s : w) cloud.Add(s[0] * p0 + s[1] * p1 + s[2] * p2);
    }
    return cloud;
}

double RmsDistance(CBrepSolid* solid, const CDSList<kzVec3d>& reference) {
    double sum = 0;
    for (int i = 0; i < reference.Size(); ++i) {
        const kzVec3d d = solid->GetVertexList().GetAt(i)->GetPosition() - reference.GetAt(i);
        sum += d.Dot(d);
    }
    return std::sqrt(sum / reference.Size());
}

}  // namespace

TEST_F(EnergyFunction, ASurfaceOnItsCloudStays) {
    const IndexedMesh sphere = NormalisedIcosphere(3);
    CBrepSolid* solid = Load(sphere);
    WriteCloud(SurfaceSamples(sphere));
    Run();
    EXPECT_GT(m_Command.GetHitPoints().Size(), 4 * sphere.cornersPerFace.Size());
    EXPECT_EQ(m_Command.GetAvailableCount(), sphere.positions.Size());
    for (int i = 0; i < sphere.positions.Size(); ++i)
        EXPECT_LT((Position(solid, i) - sphere.positions.GetAt(i)).Length(), 1e-4) << i;
}

TEST_F(EnergyFunction, PerturbedVerticesMoveBack) {
    const IndexedMesh sphere = NormalisedIcosphere(3);
    IndexedMesh noisy = sphere;
    testsupport::SeededRandom random(11);
    for (int i = 0; i < noisy.positions.Size(); ++i)
        noisy.positions.SetAt(i, noisy.positions.GetAt(i) * (0.97 + 0.06 * random.Next()));
    CBrepSolid* solid = Load(noisy);
    WriteCloud(SurfaceSamples(sphere));
    const double before = RmsDistance(solid, sphere.positions);
    Run();
    const double after = RmsDistance(solid, sphere.positions);
    RecordProperty("RmsBefore", std::to_string(before));
    RecordProperty("RmsAfter", std::to_string(after));
    std::printf("RMS distance to the unperturbed vertices: %.6f before, %.6f after\n", before, after);
    EXPECT_LT(after, before / 3);
}

// No model (nothing loaded, or a first leaf without a solid), or a cloud
// that cannot be read: a message, nothing changed.
TEST_F(EnergyFunction, WithoutModelOrCloudNothingChanges) {
    m_View.m_PointCloud.Add(kzVec3d(1, 2, 3));
    m_View.m_ProjectedPoints.Add(kzVec3d(4, 5, 6));
    WriteCloud(HandCloud());
    Run();
    m_Scene.GetRoot()->AddChild(m_Scene.CreateLeaf());
    Run();
    ASSERT_EQ(platform::Headless().History().size(), 2u);
    EXPECT_NE(platform::Headless().History()[0].text.find("模型"), std::string::npos);
    EXPECT_NE(platform::Headless().History()[1].text.find("模型"), std::string::npos);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 1);
    m_Scene.Clear();

    platform::Headless().ClearHistory();
    CBrepSolid* solid = Load(TwoTriangles());
    std::remove(m_Folder.File("data/dragon.txta").c_str());
    Run();
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_NE(platform::Headless().History()[0].text.find("dragon.txta"), std::string::npos);
    EXPECT_EQ(Position(solid, 0).z(), 0);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 1);
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 1);
}

TEST(EnergyFunctionFactory, TheFactoryMakesItAndWiresTheWorkspacesInputs) {
    RegisterReconstructionCommands();
    CMANCommandManager manager;
    CIACommand* command = manager.CreateCommand(cmd::kEnergyFunction);
    ASSERT_NE(dynamic_cast<CIAReconstructionSmoothEnergyFunctionCommand*>(command), nullptr);
    EXPECT_NE(CMANCommandManager::GetWireFunction(cmd::kEnergyFunction), nullptr);
    manager.DeleteCommand(command);
}
