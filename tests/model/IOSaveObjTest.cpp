/*
 * Tests the OBJ and MTL writer by comparing the exact text it produces. Each visible solid becomes
 * a "g objectN" group, named by its place in the solid list, followed by its vertices and faces,
 * with vertex numbers running on across groups. A face corner that no earlier written vertex
 * covers, or a file that cannot be opened or fully written, makes the save fail with a report.
 * ExportFixture builds solids directly through the element manager, saves with a fresh writer, and
 * captures stdout; one test feeds the output back to the reader to check the round trip.
 */
#include "model/IOSaveObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "model/IOLoadObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "support/ImageFixtures.h"

namespace {

// Every OBJ the writer produces starts with these exact bytes, so an empty scene saves as this
// header alone.
const std::string kHeader = "# Varnlab zq-------OBJ\xCE\xC4\xBC\xFE \n\n";

struct ExportFixture {
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    fixtures::TempFolder folder;
    std::string out;

    // A solid of the positions and faces (1-based corners).
    CBrepSolid* AddSolid(std::initializer_list<kzVec3d> points,
                         std::initializer_list<std::initializer_list<int>> faces)
    {
        // Flattens the faces into one corner list plus a corner count per face, the form
        // BuildSolid takes.
        CDSList<kzVec3d> positions;
        CDSList<int> corners, counts;
        for (const kzVec3d& p : points)
            positions.Add(p);
        for (const auto& face : faces) {
            for (int c : face)
                corners.Add(c);
            counts.Add(static_cast<int>(face.size()));
        }
        // The builder's report is captured and thrown away so that it does not clutter the test
        // output.
        testing::internal::CaptureStdout();
        CBrepSolid* solid = elements.BuildSolid(positions, corners, counts, false);
        testing::internal::GetCapturedStdout();
        return solid;
    }

    // The triangle lies at height z, with its corners listed in the order 1, 2, 3.
    CBrepSolid* AddTriangle(double z = 0)
    {
        return AddSolid({{0, 1, z}, {1, 0, z}, {0, 0, z}}, {{1, 2, 3}});
    }

    bool Save(const std::string& file)
    {
        // A new writer for every save; out holds only that save's report.
        CIOSaveObj writer(&scene, &elements);
        testing::internal::CaptureStdout();
        const bool saved = writer.Save(file.c_str());
        out = testing::internal::GetCapturedStdout();
        return saved;
    }

    // Saves to out.obj and returns the file's text ("" when not saved).
    std::string Text()
    {
        const std::string file = folder.File("out.obj");
        // Returns an empty string when the save fails, so callers can compare against "".
        return Save(file) ? fixtures::ReadBytes(file) : std::string();
    }
};

TEST(ObjWriterTest, ExactTextOfOneTriangle)
{
    ExportFixture f;
    f.AddTriangle();
    // Header, group line, three vertex lines with six decimals and a trailing blank, a vertex
    // count, two empty lines, the face, and a face count that ends without a newline.
    EXPECT_EQ(kHeader +
                  "g object1 \n"
                  "v 0.000000 1.000000 0.000000 \n"
                  "v 1.000000 0.000000 0.000000 \n"
                  "v 0.000000 0.000000 0.000000 \n"
                  "# 3 vertices in this object!\n"
                  "\n"
                  "\n"
                  "f 1 2 3 \n"
                  "# 1 faces in this object ",
              f.Text());
}

TEST(ObjWriterTest, NoVisibleSolidWritesTheHeaderOnly)
{
    ExportFixture f;
    EXPECT_EQ(kHeader, f.Text());
    f.AddTriangle()->SetVisible(false);
    // A hidden solid writes no group, just as an empty scene does.
    EXPECT_EQ(kHeader, f.Text());
}

// Objects are named by their place in the solid list, hidden ones counted;
// vertex numbers run on across objects and follow the vertex lists.
TEST(ObjWriterTest, ObjectsNamesAndNumbering)
{
    ExportFixture f;
    f.AddTriangle()->SetVisible(false);
    f.AddSolid({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{4, 1, 2, 3}});
    f.AddTriangle(2);
    const std::string text = f.Text();
    // The hidden first solid is skipped, but it still uses up the name object1.
    EXPECT_EQ(std::string::npos, text.find("g object1 "));
    EXPECT_NE(std::string::npos, text.find(kHeader + "g object2 \nv 0.000000 0.000000 0.000000 \n"));
    // The square's face keeps its given corner order, 4 1 2 3. The last triangle's vertices
    // continue at 5, 6, 7 because only the square's four vertices were numbered before them.
    EXPECT_NE(std::string::npos, text.find("\nf 4 1 2 3 \n# 1 faces in this object \ng object3 \n"));
    EXPECT_NE(std::string::npos, text.find("# 4 vertices in this object!\n"));
    EXPECT_NE(std::string::npos, text.find("\nf 5 6 7 \n# 1 faces in this object "));
    // A newline comes before the final count, and the file ends in its trailing blank with no
    // newline.
    EXPECT_EQ('\n', text[text.size() - std::string("# 1 faces in this object ").size() - 1]);
    EXPECT_EQ(' ', text.back());
}

TEST(ObjWriterTest, ExportedModelImportsAgain)
{
    ExportFixture f;
    f.AddSolid({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
               {{1, 4, 3, 2}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {4, 1, 5}});
    const std::string file = f.folder.File("pyramid.obj");
    ASSERT_TRUE(f.Save(file));
    // Every line but the comments and the empty ones ends in a blank.
    std::istringstream text(fixtures::ReadBytes(file));
    int lines = 0;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line[0] != '#') {
            EXPECT_EQ(' ', line.back()) << line;
            ++lines;
        }
    }
    // One group line, five vertex lines and five face lines.
    EXPECT_EQ(1 + 5 + 5, lines);

    ExportFixture g;
    CIOLoadObj reader(&g.scene, &g.elements);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(reader.Load(file.c_str()));
    testing::internal::GetCapturedStdout();
    CBrepSolid* solid = g.elements.GetSolidList().GetAt(0);
    EXPECT_EQ(5, solid->GetVertexList().Size());
    EXPECT_EQ(5, solid->GetFaceList().Size());
    // Four base edges and four side edges; 5 - 8 + 5 = 2 fits Euler's formula.
    EXPECT_EQ(8, solid->GetEdgeList().Size());
}

// A face whose corner is not a vertex of its solid would be written as the
// vertex 0: nothing is written, and the user's file stays as it was.
TEST(ObjWriterTest, CornerOutsideTheSolidIsRefused)
{
    ExportFixture f;
    CBrepSolid* first = f.AddTriangle();
    CBrepSolid* second = f.AddTriangle(1);
    // The second solid's face uses a vertex of the first: still numbered,
    // since the first solid was written before.
    CBrepHalfEdge* h = second->GetFaceList().GetAt(0)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    // GetVertex returns a reference, so the half-edge is repointed to the first solid's vertex.
    h->GetVertex() = first->GetVertexList().GetAt(0);
    // The save succeeds because that vertex was already numbered when the first solid was written.
    EXPECT_NE("", f.Text());

    // A vertex that no visible solid lists before the face is written.
    first->SetVisible(false);
    const std::string file = f.folder.Write("out.obj", "the user's file\n");
    EXPECT_FALSE(f.Save(file));
    // The report names the second solid and its first face.
    EXPECT_NE(std::string::npos, f.out.find("物体 2 的面 0")) << f.out;
    // The existing file keeps its old content after the refused save.
    EXPECT_EQ("the user's file\n", fixtures::ReadBytes(file));
}

TEST(ObjWriterTest, FilesThatCannotBeWrittenAreReported)
{
    ExportFixture f;
    f.AddTriangle();
    // The folder does not exist, so opening the file fails.
    const std::string noFolder = f.folder.File("no/folder/x.obj");
    EXPECT_FALSE(f.Save(noFolder));
    EXPECT_EQ("The file " + noFolder + " was not opened\n", f.out);
    // /dev/full opens but fails every write, which exercises the incomplete-write report; the
    // check is skipped where the device does not exist.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(f.Save("/dev/full"));
        EXPECT_EQ("文件 /dev/full 没有完整写入\n", f.out);
    }
}

TEST(ObjWriterTest, MaterialFile)
{
    ExportFixture f;
    CMaterial* red = f.elements.GetMaterialManager().CreateMaterial();
    red->SetName("red");
    red->m_Diffuse = kzVec3f(1, 0, 0);
    CIOSaveObj writer(&f.scene, &f.elements);
    const std::string file = f.folder.File("out.mtl");
    // The default material is written first even though it is not listed, then each listed
    // material; each entry carries only Ka, Kd and Ks.
    ASSERT_TRUE(writer.SaveMtl(file.c_str()));
    EXPECT_EQ("# Varnlab zq-------MTL\xCE\xC4\xBC\xFE \n\n"
              "newmtl Default_Mat \n"
              "  Ka 1.000000 1.000000 1.000000 \n"
              "  Kd 1.000000 1.000000 1.000000 \n"
              "  Ks 0.750000 0.750000 0.750000 \n"
              "newmtl red \n"
              "  Ka 1.000000 1.000000 1.000000 \n"
              "  Kd 1.000000 0.000000 0.000000 \n"
              "  Ks 0.750000 0.750000 0.750000 \n",
              fixtures::ReadBytes(file));
}

}  // namespace
