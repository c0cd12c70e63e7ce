// The initial-mesh command on synthetic inputs with known answers: a sphere
// of radius 1 (its cloud already normalised) seen by three orthographic
// cameras, written into a data folder as the command reads it.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "demodata/DemoShapes.h"
#include "demodata/SilhouetteData.h"
#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/ImageIO.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionCommand.h"
#include "reconstruction/IAReconstructionSmoothOctreeCommand.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "support/BrepInvariants.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

const int kSize = 120;
const double kPi = 3.14159265358979323846;

std::vector<kzMatrix44d> Cameras() {
    return {kzMatrix44d::RotationY(0.0), kzMatrix44d::RotationY(kPi / 3), kzMatrix44d::RotationX(kPi / 2)};
}

// Points on the unit sphere, the six axis points among them so that the
// cloud's box is exactly [-1, 1]^3.
std::string SphereCloud(int n) {
    std::vector<kzVec3d> points = demodata::SphereDirections(n);
    for (int a = 0; a < 3; ++a)
        for (double s : {-1.0, 1.0}) points.push_back(kzVec3d(a == 0 ? s : 0, a == 1 ? s : 0, a == 2 ? s : 0));
    std::ostringstream text;
    text << points.size() << "\n";
    for (const kzVec3d& p : points) text << p.x() << " " << p.y() << " " << p.z() << "\n";
    return text.str();
}

std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class InitialMeshCommand : public ::testing::Test {
protected:
    void SetUp() override { platform::Headless().Reset(); }

    // Writes param.dat, the sphere's silhouettes (image 2, or the only one,
    // with a marker block) and the cloud.
    void WriteSphereData(const std::vector<kzMatrix44d>& cameras = Cameras()) {
        m_Folder.Folder().AddFolder("data/bunny");
        std::ostringstream log;
        ASSERT_TRUE(demodata::WriteCameraFile(m_Folder.File("data/bunny/param.dat"), cameras, kSize,
                                              kSize, log));
        const std::vector<demodata::Ellipsoid> sphere = {{kzVec3d(0, 0, 0), kzVec3d(1, 1, 1)}};
        for (size_t v = 0; v < cameras.size(); ++v) {
            std::vector<unsigned char> pixels =
                demodata::RenderSilhouette(sphere, kzVec3d(0, 0, 0), 1.0, cameras[v], kSize, kSize);
            if (v == 1 || cameras.size() == 1)
                for (int y = 4; y < 9; ++y)
                    for (int x = 4; x < 9; ++x) pixels[3 * (y * kSize + x) + 1] = 255;
            WriteImage(static_cast<int>(v + 1), pixels, kSize, kSize);
        }
        m_Folder.Write("data/bunny.txta", SphereCloud(400));
    }

    void WriteImage(int i, const std::vector<unsigned char>& pixels, int w, int h) {
        const std::string file = m_Folder.File("data/bunny/" + std::to_string(i) + ".bmp");
        ASSERT_EQ(platform::ImageWriter(file.c_str(), pixels.data(), w, h, 3, nullptr), 1);
    }

    std::string Run(CIAReconstructionCommand& command) {
        command.SetElementManager(&m_Elements);
        command.SetSceneManager(&m_Scene);
        command.SetView(&m_View);
        return testsupport::Captured([&] { command.Execute(); });
    }

    // The user was told about file, and the run changed nothing.
    void ExpectRefused(const std::string& file) {
        ASSERT_EQ(platform::Headless().History().size(), 1u) << file;
        EXPECT_NE(platform::Headless().History()[0].text.find(file), std::string::npos)
            << platform::Headless().History()[0].text;
        EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
        EXPECT_EQ(m_View.m_pOctreeRoot, nullptr);
        EXPECT_EQ(m_Scene.GetSplatList().Size(), 0);
        EXPECT_FALSE(std::filesystem::is_regular_file(m_Folder.File("pointDistance.dat")));
    }

    fixtures::DataFolder m_Folder;
    CMANBrepElementManager m_Elements;
    CMANSceneManager m_Scene;
    CGlint3DView m_View;
};

}  // namespace

TEST_F(InitialMeshCommand, SphereFromThreeCameras) {
    WriteSphereData();
    CIAReconstructionCommand command;
    const std::string out = Run(command);

    EXPECT_EQ(testsupport::CountOf(out, "Filter image ok..\n"), 3);
    EXPECT_EQ(testsupport::CountOf(out, "Build 2D distance field ok..\n"), 3);
    EXPECT_EQ(testsupport::CountOf(out, "Calculate 3D distance field ok..\n"), 3);
    const size_t image3 = out.find("Current image = 3\n");
    ASSERT_NE(image3, std::string::npos);
    EXPECT_LT(out.find("Current image = 1\n"), out.find("Current image = 2\n"));
    EXPECT_LT(image3, out.find("total face number:406\n"));
    EXPECT_LT(out.find("The size of node in the octree:"), out.find("The number of inside&outside node is "));
    EXPECT_TRUE(platform::Headless().History().empty());

    // The cloud is shown, the octree handed over, the marked image's splat added.
    EXPECT_EQ(m_View.m_PointCloud.Size(), 406);
    EXPECT_EQ(m_View.m_pOctreeRoot, command.GetOctreeRoot());
    EXPECT_EQ(m_Scene.GetSplatList().Size(), 1);

    // Every cloud point lies on the sphere: its cell's lower corner is near
    // the surface, so its value is small (the walk to the contour finds a
    // contour pixel, not always the nearest).
    const std::vector<std::string> lines = Lines(m_Folder.File("pointDistance.dat"));
    ASSERT_EQ(lines.size(), 406u);
    for (int n = 0; n < command.GetPointDistances().Size(); ++n)
        EXPECT_LT(std::fabs(command.GetPointDistances().GetAt(n)), 0.25) << n;
    float x, y, z, d;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%f %f %f %f", &x, &y, &z, &d), 4);
    EXPECT_FLOAT_EQ(d, command.GetPointDistances().GetAt(0));
}

TEST_F(InitialMeshCommand, NoImagesLeaveEveryPointFarInside) {
    WriteSphereData({});
    CIAReconstructionCommand command;
    const std::string out = Run(command);
    EXPECT_EQ(out.find("Current image"), std::string::npos);
    const std::vector<std::string> lines = Lines(m_Folder.File("pointDistance.dat"));
    ASSERT_EQ(lines.size(), 406u);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.rfind(' ')), " -1000.000000");
}

// Block i is the matrix of image i, column by column; its 16th number has no
// effect and element (3, 3) is 1.
TEST_F(InitialMeshCommand, CameraBlocksAndTheirSixteenthNumber) {
    std::ostringstream text;
    text << "3\n4 5\n";
    for (int i = 1; i <= 3; ++i) {
        for (int q = 1; q <= 16; ++q) text << (q == 16 ? 77.0 : i * 100 + q) << (q % 4 ? " " : "\n");
    }
    m_Folder.Write("data/bunny/param.dat", text.str());
    CIAReconstructionCommand command;
    ASSERT_TRUE(command.LoadCameraParameters());
    EXPECT_EQ(command.GetImageCount(), 3);
    EXPECT_EQ(command.GetImageWidth(), 4);
    EXPECT_EQ(command.GetImageHeight(), 5);
    const kzMatrix44d m = command.GetCameraMatrices().GetAt(1);
    EXPECT_EQ(m(0, 0), 201.0);
    EXPECT_EQ(m(1, 0), 202.0);
    EXPECT_EQ(m(0, 1), 205.0);
    EXPECT_EQ(m(2, 3), 215.0);
    EXPECT_EQ(m(3, 3), 1.0);
}

TEST_F(InitialMeshCommand, MissingOrMalformedInputsChangeNothing) {
    struct Case {
        const char* what;
        std::string param;  // empty: no file
        bool bImages;
        bool bCloud;
        const char* named;
    };
    const std::string good = "1\n8 8\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
    const Case cases[] = {
        {"no parameter file", "", true, true, "data/bunny/param.dat"},
        {"negative count", "-1\n8 8\n", true, true, "param.dat"},
        {"zero width", "1\n0 8\n", true, true, "param.dat"},
        {"huge size", "1\n100000 100000\n", true, true, "param.dat"},
        {"short matrix", "1\n8 8\n1 0 0 0 0 1\n", true, true, "第 1 个相机矩阵"},
        {"number beyond float", "1\n8 8\n1 0 0 0 0 1e39 0 0 0 0 1 0 0 0 0 1\n", true, true, "第 1 个相机矩阵"},
        {"no image", good, false, true, "data/bunny/1.bmp"},
        {"no cloud", good, true, false, "bunny.txta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Headless().ClearHistory();
        fixtures::DataFolder folder;
        if (!c.param.empty()) folder.Write("data/bunny/param.dat", c.param);
        if (c.bImages) {
            std::vector<unsigned char> pixels(8 * 8 * 3, 0);
            platform::ImageWriter(folder.File("data/bunny/1.bmp").c_str(), pixels.data(), 8, 8, 3, nullptr);
        }
        if (c.bCloud) folder.Write("data/bunny.txta", "1\n0 0 0\n");
        CIAReconstructionCommand command;
        command.SetSceneManager(&m_Scene);
        command.SetView(&m_View);
        testsupport::Captured([&] { command.Execute(); });
        ASSERT_EQ(platform::Headless().History().size(), 1u);
        EXPECT_NE(platform::Headless().History()[0].text.find(c.named), std::string::npos)
            << platform::Headless().History()[0].text;
        EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
        EXPECT_EQ(m_View.m_pOctreeRoot, nullptr);
        EXPECT_FALSE(std::ifstream(folder.File("pointDistance.dat")).good());
    }
}

// An image of another size than the parameter file says, or one that is not
// an image, is skipped; the others still carve the grid.
TEST_F(InitialMeshCommand, BadImagesAreSkippedWithALine) {
    WriteSphereData();
    WriteImage(2, std::vector<unsigned char>(60 * 60 * 3, 0), 60, 60);
    m_Folder.Write("data/bunny/3.bmp", "not a picture");
    CIAReconstructionCommand command;
    const std::string out = Run(command);
    EXPECT_NE(out.find("图像 data/bunny/2.bmp 为 60 x 60，不是 120 x 120，已跳过。\n"), std::string::npos);
    EXPECT_NE(out.find("无法读取图像 data/bunny/3.bmp，已跳过。\n"), std::string::npos);
    EXPECT_EQ(testsupport::CountOf(out, "Calculate 3D distance field ok..\n"), 1);
    EXPECT_EQ(testsupport::CountOf(out, "Current image = "), 3);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 406);
    EXPECT_EQ(m_Scene.GetSplatList().Size(), 0);  // the marked image was the bad one
}

TEST_F(InitialMeshCommand, SingularCameraGivesNoSplatButTheRunGoesOn) {
    kzMatrix44d singular(false);
    singular(3, 3) = 1.0;
    WriteSphereData({Cameras()[0], singular});
    CIAReconstructionCommand command;
    const std::string out = Run(command);
    EXPECT_NE(out.find("图像 2 没有生成分割面: 它的相机矩阵是奇异的。\n"), std::string::npos);
    EXPECT_EQ(m_Scene.GetSplatList().Size(), 0);
    EXPECT_NE(m_View.m_pOctreeRoot, nullptr);
}

TEST_F(InitialMeshCommand, SecondRunAppendsTheCloudAndShowsItsOwnOctree) {
    WriteSphereData({Cameras()[1]});  // one marked view is enough here
    CIAReconstructionCommand first, second;
    Run(first);
    Run(second);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 2 * 406);
    EXPECT_EQ(m_View.m_pOctreeRoot, second.GetOctreeRoot());
    EXPECT_EQ(m_Scene.GetSplatList().Size(), 2);
}

TEST_F(InitialMeshCommand, CloudPointTakesItsCellsLowerCorner) {
    CSignedDistanceGrid grid;
    grid.At(30, 30, 100) = 0.25f;
    m_Folder.Write("data/bunny.txta", "3\n-1 -1 -1\n1 1 1\n0.01 0.01 0.01\n");
    CIAReconstructionCommand command;
    ASSERT_TRUE(command.LoadPointCloud());
    command.ComputePointDistances(grid);
    EXPECT_EQ(command.GetPointDistances().GetAt(2), 0.25f);
}

// The grid of a finished run turned into a mesh: a closed solid in a new
// leaf; the grid as points; the solid's normalisation written out.
TEST_F(InitialMeshCommand, MeshFromTheSphereGrid) {
    WriteSphereData();
    CIAReconstructionCommand command;
    command.SetElementManager(&m_Elements);
    command.SetSceneManager(&m_Scene);
    std::unique_ptr<CSignedDistanceGrid> grid;
    testsupport::Captured([&] {
        ASSERT_TRUE(command.LoadCameraParameters());
        grid = command.BuildDistanceGrid();
    });
    const std::string out = testsupport::Captured([&] {
        command.GenerateTriangleMesh(*grid, 0.0f);
        command.BuildSolidFromTriangles();
    });
    EXPECT_NE(out.find("Generate triangles mesh ok..\n"), std::string::npos);
    EXPECT_NE(out.find("solid flag: 1\n"), std::string::npos);
    ASSERT_NE(command.GetSolid(), nullptr);
    EXPECT_EQ(testsupport::CheckBrep(m_Elements, command.GetSolid()), "");
    ASSERT_EQ(m_Scene.GetRoot()->GetChildren().Size(), 1);

    testsupport::Captured([&] { command.ShowDistanceField(*grid); });
    ASSERT_EQ(m_Scene.GetRoot()->GetChildren().Size(), 2);

    m_Folder.Folder().AddFolder("data/man");
    ASSERT_TRUE(command.SaveUnitize());
    const std::vector<std::string> lines = Lines(m_Folder.File("data/man/unitize.dat"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1 1 ");
}

// Two cloud points leave the root a leaf that holds them; its corners are the
// grid points with i and j 0 or 60 and k 75 or 125. A leaf is counted when
// all eight values are above 0 (outside) or all below (inside); one value of
// the other sign, or one exactly 0, counts it as neither.
TEST_F(InitialMeshCommand, LeafIsCountedOnlyWhenItsCornersAreAllOutsideOrAllInside) {
    m_Folder.Write("data/bunny.txta", "2\n-1 -1 -1\n1 1 1\n");
    CIAReconstructionCommand command;
    testsupport::Captured([&] {
        ASSERT_TRUE(command.LoadPointCloud());
        command.BuildOctree();
    });
    ASSERT_EQ(command.GetOctreeNodes().Size(), 1);
    struct Case {
        float all, odd;
        int count;
        const char* line;
    } cases[] = {
        {0.5f, 0.5f, 1, "A node outside the border...\n"},
        {-0.5f, -0.5f, 1, "A node inside the border...\n"},
        {0.5f, -0.5f, 0, nullptr},
        {-0.5f, 0.5f, 0, nullptr},
        {0.5f, 0.0f, 0, nullptr},
        {-0.5f, 0.0f, 0, nullptr},
    };
    for (const Case& c : cases) {
        CSignedDistanceGrid grid;
        int corner = 0;
        for (int i : {0, 60})
            for (int j : {0, 60})
                for (int k : {75, 125}) grid.At(i, j, k) = corner++ == 5 ? c.odd : c.all;
        int count = -1;
        const std::string out = testsupport::Captured([&] { count = command.CountBorderNodes(grid); });
        EXPECT_EQ(count, c.count) << c.all << " " << c.odd;
        EXPECT_EQ(testsupport::CountOf(out, " the border...\n"), c.count);
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos);
        }
        EXPECT_NE(out.find("The number of inside&outside node is " + std::to_string(c.count) + "\n"),
                  std::string::npos);
    }
}

// Every grid value but +-1000 becomes a point, in i, j, k order, at half
// its grid point's place, coloured through its normal: white for 0, else
// (1, d / 2, d / 2).
TEST_F(InitialMeshCommand, DistanceFieldPointsSitAtHalfTheirGridPlacesInTheirColours) {
    CSignedDistanceGrid grid;  // +1000 on the block's faces, -1000 inside: no point
    grid.At(0, 0, 0) = 0.0f;
    grid.At(30, 45, 150) = 0.5f;
    grid.At(30, 45, 151) = -0.8f;
    grid.At(40, 10, 5) = 1000.0f;
    grid.At(60, 60, 200) = 999.5f;
    CIAReconstructionCommand command;
    command.SetElementManager(&m_Elements);
    command.SetSceneManager(&m_Scene);
    testsupport::Captured([&] { command.ShowDistanceField(grid); });
    ASSERT_EQ(m_Scene.GetRoot()->GetChildren().Size(), 1);
    const CSceneLeaf* leaf = dynamic_cast<CSceneLeaf*>(m_Scene.GetRoot()->GetChildren().GetAt(0));
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->GetSolid(), nullptr);
    const CDSList<CBrepVertex*>& points = leaf->GetSolid()->GetVertexList();
    const struct {
        kzVec3d position, colour;
    } expected[] = {{{-0.6, -0.6, -2.0}, {1, 1, 1}},
                    {{0.0, 0.3, 1.0}, {1, 0.25, 0.25}},
                    {{0.0, 0.3, 1.02}, {1, -0.4, -0.4}},
                    {{0.6, 0.6, 2.0}, {1, 499.75, 499.75}}};
    ASSERT_EQ(points.Size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT((points.GetAt(i)->GetPosition() - expected[i].position).Length(), 1e-6) << i;
        EXPECT_LT((points.GetAt(i)->GetNormal() - expected[i].colour).Length(), 1e-6) << i;
    }
}

TEST_F(InitialMeshCommand, DegenerateTrianglesAreLeftOutOfTheSolid) {
    CIAReconstructionCommand command;
    command.SetElementManager(&m_Elements);
    command.SetSceneManager(&m_Scene);
    const testsupport::IndexedMesh tetra = testsupport::meshes::Tetrahedron();
    std::vector<CMCTriangle>& triangles = command.GetTriangles();
    for (int f = 0; f < tetra.cornersPerFace.Size(); ++f) {
        CMCTriangle t;
        for (int c = 0; c < 3; ++c) t.p[c] = tetra.positions.GetAt(tetra.corners.GetAt(3 * f + c) - 1);
        triangles.push_back(t);
        if (f == 1) {
            CMCTriangle flat = t;
            flat.p[2] = flat.p[0];
            triangles.push_back(flat);
        }
    }
    const std::string out = testsupport::Captured([&] { command.BuildSolidFromTriangles(); });
    EXPECT_EQ(testsupport::CountOf(out, " Ambiguous triangle:\n"), 1);
    EXPECT_NE(out.find("vCount: 4\n"), std::string::npos);
    EXPECT_NE(out.find("fn.Size(): 4\n"), std::string::npos);
    EXPECT_NE(out.find("solid flag: 1\n"), std::string::npos);
    ASSERT_NE(command.GetSolid(), nullptr);
    EXPECT_EQ(command.GetSolid()->GetFaceList().Size(), 4);
}

TEST_F(InitialMeshCommand, NothingToWeldOrNormaliseIsSaidSo) {
    CIAReconstructionCommand command;
    command.SetElementManager(&m_Elements);
    command.SetSceneManager(&m_Scene);
    const std::string out = testsupport::Captured([&] { command.BuildSolidFromTriangles(); });
    EXPECT_NE(out.find("没有可建立实体的三角形。"), std::string::npos);
    EXPECT_EQ(command.GetSolid(), nullptr);
    testsupport::Captured([&] { EXPECT_FALSE(command.SaveUnitize()); });
    EXPECT_EQ(platform::Headless().History().size(), 1u);
}

// The space-partition command: a caller hands it the scene and the
// renderer; it needs a model and the cloud.
TEST_F(InitialMeshCommand, SpacePartitionOctreeOverTheCloud) {
    m_Folder.Write("data/bunny.txta", SphereCloud(400));
    {
        CIAReconstructionSmoothOctreeCommand noModel;
        noModel.SetSceneManager(&m_Scene);
        noModel.SetView(&m_View);
        testsupport::Captured([&] { noModel.Execute(); });
        EXPECT_EQ(platform::Headless().History().size(), 1u);
        EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
        EXPECT_EQ(m_View.m_pOctreeRoot, nullptr);
    }
    testsupport::IndexedMesh mesh = testsupport::meshes::Icosahedron();
    CBrepSolid* model = testsupport::meshes::LoadModel(m_Elements, m_Scene, mesh);
    model->GetVertexList().GetAt(0)->SetPosition(kzVec3d(5, 5, 5));
    CIAReconstructionSmoothOctreeCommand command;
    command.SetSceneManager(&m_Scene);
    command.SetView(&m_View);
    const std::string out = testsupport::Captured([&] { command.Execute(); });
    EXPECT_NE(out.find("total face number:406\n"), std::string::npos);
    EXPECT_EQ(command.GetSolid(), model);
    EXPECT_LE(model->GetVertexList().GetAt(0)->GetPosition().x(), 1.0 + 1e-6);  // normalised
    EXPECT_EQ(m_View.m_PointCloud.Size(), 406);
    EXPECT_EQ(m_View.m_pOctreeRoot, command.GetOctreeRoot());
    // 406 points split the [-1, 1] root; leaves hold fewer than 10 points
    // unless they are at the depth limit.
    for (int n = 0; n < command.GetOctreeNodes().Size(); ++n) {
        const COCTNODE* node = command.GetOctreeNodes().GetAt(n);
        if (node->IsLeaf()) {
            EXPECT_TRUE(node->m_Points.Size() < 10 || node->m_nDepth == 9);
        }
    }
    EXPECT_GT(command.GetOctreeNodes().Size(), 9);
    EXPECT_EQ(command.GetOctreeRoot()->m_MaxCorner.x(), 1.0);
}

// FIFOs at the command's fixed names (an open would wait for a writer that
// never comes) and numbers beyond the int range (read with %d or %i they
// wrapped into small ones: a width of 240, a count of 1, a cloud of 2
// points) are refused with a message naming them, and nothing changes.
TEST_F(InitialMeshCommand, HostileInputsAreRefusedAndChangeNothing) {
    auto fifo = [this](const char* name) {
        return [this, name] {
            std::filesystem::remove(m_Folder.File(name));
            ASSERT_EQ(::mkfifo(m_Folder.File(name).c_str(), 0600), 0);
        };
    };
    auto write = [this](const char* name, const char* text) {
        return [this, name, text] { m_Folder.Write(name, text); };
    };
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* named;
    };
    const Case cases[] = {
        {"FIFO parameter file", fifo("data/bunny/param.dat"), "data/bunny/param.dat"},
        {"FIFO silhouette", fifo("data/bunny/2.bmp"), "data/bunny/2.bmp"},
        {"FIFO cloud", fifo("data/bunny.txta"), "bunny.txta"},
        {"FIFO distance file", fifo("pointDistance.dat"), "pointDistance.dat"},
        {"width beyond int", write("data/bunny/param.dat", "3\n4294967536 120\n"), "4294967536"},
        {"image count beyond int", write("data/bunny/param.dat", "4294967297\n120 120\n"), "4294967297"},
        {"cloud count beyond int", write("data/bunny.txta", "4294967298\n0 0 0\n1 1 1\n2 2 2\n"), "4294967298"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSphereData();
        c.spoil();
        platform::Headless().ClearHistory();
        CIAReconstructionCommand command;
        Run(command);
        ExpectRefused(c.named);
        std::filesystem::remove(m_Folder.File("pointDistance.dat"));
        for (const char* name : {"data/bunny/param.dat", "data/bunny/2.bmp", "data/bunny.txta"})
            std::filesystem::remove(m_Folder.File(name));
    }
}

// A silhouette cut short (its first 1,000 bytes) is not read as a whole
// picture with black for the missing rows: it is skipped with a line, and the
// other images still carve the grid.
TEST_F(InitialMeshCommand, SilhouetteCutShortIsSkippedNotPadded) {
    WriteSphereData();
    const std::string marked = m_Folder.File("data/bunny/2.bmp");
    std::string bytes;
    {
        std::ifstream in(marked, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    m_Folder.Write("data/bunny/2.bmp", bytes.substr(0, 1000));
    CIAReconstructionCommand command;
    const std::string out = Run(command);
    EXPECT_NE(out.find("无法读取图像 data/bunny/2.bmp，已跳过。\n"), std::string::npos);
    EXPECT_EQ(testsupport::CountOf(out, "Calculate 3D distance field ok..\n"), 2);
    EXPECT_EQ(m_Scene.GetSplatList().Size(), 0);
    EXPECT_EQ(m_View.m_PointCloud.Size(), 406);
}
