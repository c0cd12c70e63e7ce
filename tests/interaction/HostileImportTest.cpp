// Model files made to hurt the import, as they come from anywhere: each is
// imported over a loaded cube through the workspace, as File import does.
// None may hang (the ctest timeout), crash or take memory beyond what the
// file holds; an import that is refused leaves the cube loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "SessionFixture.h"
#include "model/MANMaterialManager.h"
#include "model/TextureImage.h"
#include "support/ConsoleCapture.h"
#include "support/SplatFixtures.h"

namespace {

using interaction_test::CubeObj;

const char kTriangle[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
const char kTexturedTriangle[] = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n";

std::string Repeat(const std::string& line, int times)
{
    std::string text;
    text.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// 100 bytes of BMP header declaring width x height pixels of 24 bits.
std::string BmpHeader(uint32_t width, uint32_t height)
{
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    std::string bmp = "BM" + le32(100) + le32(0) + le32(54) + le32(40) + le32(width) +
                      le32(height) + std::string("\x01\0\x18\0", 4) + std::string(24, '\0');
    bmp.resize(100, '\0');
    return bmp;
}

class HostileImportTest : public interaction_test::SessionTest {
protected:
    struct Outcome {
        std::string console;  // stdout and stderr
        bool cubeKept = false;
    };

    // Loads the cube, lets prepare make the neighbouring files, imports obj
    // (as hostile.obj) over it.
    Outcome ImportOverCube(const std::string& obj, const std::function<void()>& prepare = {})
    {
        testing::internal::CaptureStdout();
        Import("cube.obj", CubeObj());
        testing::internal::GetCapturedStdout();
        CBrepSolid* cube = Model();
        if (prepare)
            prepare();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Import("hostile.obj", obj);
        Outcome out;
        out.console = testing::internal::GetCapturedStdout();
        out.console += testing::internal::GetCapturedStderr();
        out.cubeKept = Model() == cube && cube->GetFaceList().Size() == 6;
        return out;
    }

    std::string File(const std::string& name) const { return m_Dir.Name() + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const
    {
        fixtures::WriteTextFile(File(name), bytes);
    }
    CMANMaterialManager& Library() { return Elements().GetMaterialManager(); }
};

// Rows whose import goes on as for a missing or unreadable file: a message,
// and the new model replaces the cube.
TEST_F(HostileImportTest, NamesOfDevicesFifosAndHostilePicturesAreReportedAndTheImportGoesOn)
{
    struct Case {
        const char* what;
        std::string obj;
        std::function<void()> prepare;
        const char* report;
    };
    const Case cases[] = {
        {"mtllib /dev/zero", "mtllib /dev/zero\n" + std::string(kTriangle), {},
         "Cannot open file!!/dev/zero"},
        {"mtllib naming a FIFO", "mtllib pipe\n" + std::string(kTriangle),
         [&] { ASSERT_EQ(0, mkfifo(File("pipe").c_str(), 0600)); }, "Cannot open file!!pipe"},
        {"mtllib naming a folder", "mtllib sub\n" + std::string(kTriangle),
         [&] { std::filesystem::create_directory(File("sub")); }, "Cannot open file!!sub"},
        {"map_Kd naming a PPM linked to /dev/zero", kTexturedTriangle,
         [&] {
             Write("m.mtl", "newmtl a\nmap_Kd zero.ppm\n");
             std::filesystem::create_symlink("/dev/zero", File("zero.ppm"));
         },
         "Can not open the PPM file!"},
        {"10 bytes of JPEG named .png", kTexturedTriangle,
         [&] {
             Write("m.mtl", "newmtl a\nmap_Kd t.png\n");
             Write("t.png", std::string("\xff\xd8\xff\xc4\x00\x1b\x01\xff\xff\x00", 10));
         },
         "t.png"},
        {"a 100-byte BMP declaring 16777216 x 21 pixels", kTexturedTriangle,
         [&] {
             Write("m.mtl", "newmtl a\nmap_Kd t.bmp\n");
             Write("t.bmp", BmpHeader(16777216, 21));
         },
         "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = ImportOverCube(c.obj, c.prepare);
        EXPECT_FALSE(out.cubeKept);
        ASSERT_NE(Model(), nullptr);
        EXPECT_EQ(Model()->GetFaceList().Size(), 1);
        EXPECT_NE(out.console.find(c.report), std::string::npos) << out.console;
        std::filesystem::remove_all(m_Dir.Path());
        std::filesystem::create_directories(m_Dir.Path());
    }
    // No picture above gave pixels.
    const CDSList<CTextureImage*> images = Library().GetImageList();
    for (int i = 0; i < images.Size(); ++i)
        EXPECT_EQ(images.GetAt(i)->GetData(), nullptr) << images.GetAt(i)->GetFileName();
}

// Rows that refuse the import: a message with the reason, and the cube stays.
TEST_F(HostileImportTest, RefusedImportsKeepTheLoadedModel)
{
    struct Case {
        const char* what;
        std::string obj;
        const char* report;
    };
    const Case cases[] = {
        {"a coordinate of 39 digits", "v 0 0 0\nv " + std::string(39, '9') + " 0 0\nv 0 1 0\nf 1 2 3\n",
         "第 2 行: 坐标超出单精度范围"},
        {"a texture coordinate 1e39", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 1e39 0\nf 1 2 3\n",
         "第 4 行: 坐标超出单精度范围"},
        // Read as 0 with the rest of the line, these put the vertex at the origin.
        {"a coordinate nan", "v 0 0 0\nv nan 5 5\nv 0 1 0\nf 1 2 3\n", "第 2 行: 坐标 nan 不是有限数"},
        {"a normal -nan(ind)", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn -nan(ind) 0 1\nf 1 2 3\n",
         "第 4 行: 坐标 -nan(ind) 不是有限数"},
        {"a face naming a vertex the file lacks", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n",
         "指向位置 7"},
        {"faces naming texture coordinates the file lacks",
         "mtllib none.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1/1 2/2 3/3\n",
         "指向纹理坐标 1"},
        {"no vertex at all", "f 1 2 3\n", "文件中没有顶点"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Headless().ClearHistory();
        const Outcome out = ImportOverCube(c.obj);
        EXPECT_TRUE(out.cubeKept);
        EXPECT_NE(out.console.find(c.report), std::string::npos) << out.console;
        ASSERT_EQ(platform::Headless().History().size(), 1u);
        EXPECT_NE(platform::Headless().History()[0].text.find("hostile.obj"), std::string::npos);
    }
}

// Coordinates that are finite in single precision but whose extent is not
// (-3e38 to 3e38) normalise to finite positions, the largest extent 2.
TEST_F(HostileImportTest, ExtentsBeyondSinglePrecisionNormaliseToFinitePositions)
{
    for (const char* obj : {"v -3e38 0 0\nv 3e38 0 0\nv 0 1 0\nf 1 2 3\n",
                            "v 0 0 0\nv 1e-45 0 0\nv 0 1e-45 0\nf 1 2 3\n"}) {
        SCOPED_TRACE(obj);
        const Outcome out = ImportOverCube(obj);
        ASSERT_FALSE(out.cubeKept);
        const CDSList<CBrepVertex*>& vertices = Model()->GetVertexList();
        double minx = 0, maxx = 0;
        for (int i = 0; i < vertices.Size(); ++i) {
            const kzVec3d& p = vertices.GetAt(i)->m_Position;
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
            minx = std::min(minx, p.x());
            maxx = std::max(maxx, p.x());
        }
        EXPECT_DOUBLE_EQ(maxx - minx, 2.0);
    }
}

// Repetition costs nothing beyond the file: a library named 10,000 times is
// read once, a missing picture named 40,000 times is tried once, and reports
// of one kind stop after a hundred with a count of the rest.
TEST_F(HostileImportTest, RepeatedLinesAreReadOnceAndReportedOnceInAHundred)
{
    Write("m.mtl", "newmtl a\nnewmtl b\n" + Repeat("map_Kd missing.ppm\n", 40000));
    const int materialsBefore = Library().GetMaterialList().Size() + 2;
    const Outcome out = ImportOverCube(Repeat("mtllib m.mtl\n", 10000) +
                                       Repeat("o unknown\n", 250) + "v 0 0 0\nv 1 0 0\nv 0 1 0\n" +
                                       Repeat("f 1 2 3\n", 3000));
    ASSERT_FALSE(out.cubeKept);
    EXPECT_EQ(Library().GetMaterialList().Size(), materialsBefore);
    EXPECT_EQ(Library().GetImageList().Size(), 1);
    EXPECT_EQ(testsupport::CountOf(out.console, "Can not open the PPM file!"), 1);
    EXPECT_EQ(testsupport::CountOf(out.console, "Unknow token!"), 100);
    EXPECT_NE(out.console.find("……另有 150 条"), std::string::npos);
    // The first two faces close the triangle's three sides; each face after
    // them has no side left and is not attached: 2998 reports, 100 shown.
    EXPECT_EQ(Model()->GetFaceList().Size(), 2);
    EXPECT_EQ(testsupport::CountOf(out.console, "没有接上"), 100);
    EXPECT_NE(out.console.find("……另有 2898 条"), std::string::npos) << out.console.substr(0, 2000);
}

// One face line repeated 300,000 times (ten million took 6.2 GB): the model
// holds the two faces that fit, so what the import keeps is bounded by the
// distinct faces, however often the file repeats one.
TEST_F(HostileImportTest, OneFaceRepeatedOverAndOverBuildsTwoFaces)
{
    const Outcome out = ImportOverCube("v 0 0 0\nv 1 0 0\nv 0 1 0\n" + Repeat("f 1 2 3\n", 300000));
    ASSERT_FALSE(out.cubeKept);
    EXPECT_EQ(Model()->GetFaceList().Size(), 2);
    // Nothing beyond them was made: the cube went with the import.
    EXPECT_EQ(Elements().GetFaceList().Size(), 2);
    EXPECT_EQ(Elements().GetHalfEdgeList().Size(), 6);
    EXPECT_NE(out.console.find("……另有 299898 条"), std::string::npos);
}

}  // namespace
