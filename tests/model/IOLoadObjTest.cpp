/*
 * Tests the OBJ and MTL reader at three levels: its static scanners for numbers, characters and
 * words, the line parser that fills position, texture-coordinate, normal, index and material-group
 * lists, and the full Load that builds a solid and hangs it under the scene root. ImportFixture
 * ties one reader to a scene manager and an element manager, writes the test text into a temporary
 * folder, and captures stdout around each call so that reports can be compared exactly. Parse only
 * fills the reader's lists; Load also builds, and Model reads the result back from the root's
 * first child. Refused files must leave every manager list empty.
 */
#include "model/IOLoadObj.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "support/ImageFixtures.h"

namespace {

// Copies the list into a std::vector so that EXPECT_EQ can compare whole index lists at once and
// print both sides when they differ.
std::vector<int> Values(const CDSList<int>& list)
{
    std::vector<int> v;
    for (int i = 0; i < list.Size(); ++i)
        v.push_back(list.GetAt(i));
    return v;
}

using Ints = std::vector<int>;

// Turns a colour into a vector for the same reason, so all three channels are compared and printed
// together.
std::vector<float> Rgb(const kzVec3f& c)
{
    return {c.x(), c.y(), c.z()};
}

// The two managers an import works on, and a folder for its files.
struct ImportFixture {
    CMANSceneManager scene;
    CMANBrepElementManager elements;
    fixtures::TempFolder folder;
    // Declared after both managers, so they are constructed before the reader receives their
    // addresses and destroyed after it.
    std::unique_ptr<CIOLoadObj> reader = std::make_unique<CIOLoadObj>(&scene, &elements);
    std::string out;  // what the last call wrote to stdout

    // Writes the OBJ text and parses it.
    void Parse(const std::string& objText, const std::string& name = "model.obj")
    {
        // Stdout is captured only around ParseObj, so out holds the parser's reports and nothing
        // from writing the file; the parser's return value is not checked here.
        const std::string file = folder.Write(name, objText);
        testing::internal::CaptureStdout();
        reader->ParseObj(file.c_str());
        out = testing::internal::GetCapturedStdout();
    }

    // Always writes model.obj, so a second Load in one fixture overwrites the first file.
    bool Load(const std::string& objText)
    {
        const std::string file = folder.Write("model.obj", objText);
        return LoadFile(file);
    }

    // Takes a path rather than text so that a file that was never written can be loaded.
    bool LoadFile(const std::string& file)
    {
        testing::internal::CaptureStdout();
        const bool loaded = reader->Load(file.c_str());
        out = testing::internal::GetCapturedStdout();
        return loaded;
    }

    // A failed load adds no child, so this returns null; it also returns null if the first child
    // is not a CSceneLeaf.
    CBrepSolid* Model()
    {
        CDSList<CSceneNode*>& children = scene.GetRoot()->GetChildren();
        if (children.Size() == 0)
            return nullptr;
        auto* leaf = dynamic_cast<CSceneLeaf*>(children.GetAt(0));
        return leaf ? leaf->GetSolid() : nullptr;
    }

    // Linear search that returns the first material with the name. The default material is not in
    // the material list, so it is never found this way.
    CMaterial* Material(const std::string& name)
    {
        const CDSList<CMaterial*> materials = elements.GetMaterialManager().GetMaterialList();
        for (int i = 0; i < materials.Size(); ++i)
            if (materials.GetAt(i)->GetName() == name)
                return materials.GetAt(i);
        return nullptr;
    }

    // Counts every image in the library, including entries whose picture could not be read.
    int ImageCount() { return elements.GetMaterialManager().GetImageList().Size(); }
};

// ---- Scanners ---------------------------------------------------------------

TEST(ObjScannerTest, ReadFloat)
{
    struct Case {
        const char* text;
        float value;
        int end;  // position after the call
    };
    // Each case starts at position 0; end is where the scanner leaves pos. For "  \t7 8" the two
    // blanks and the tab are skipped, 7 is read, and pos stops at 4, on the blank before 8. The
    // value for "1e-2" is written as two float divisions by ten, and EXPECT_EQ compares floats
    // exactly.
    const Case cases[] = {
        {"1.5", 1.5f, 3},
        {"-2e3", -2000.0f, 4},
        {".25", 0.25f, 3},
        {"  \t7 8", 7.0f, 4},
        {"3.5E2", 350.0f, 5},
        {"1e-2", 1.0f / 10.0f / 10.0f, 4},
        // A '+' is taken in the mantissa and in the exponent.
        {"1e+3", 1000.0f, 4},
        {"+2.5", 2.5f, 4},
        {"-1.25e+1", -12.5f, 8},
        {"abc", 0.0f, 0},
        {"", 0.0f, 0},
        // An exponent far beyond the float range gives infinity without
        // stepping billions of times.
        {"1e99999999999", INFINITY, 13},
        {"1e-99999999999", 0.0f, 14},
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(c.value, CIOLoadObj::ReadFloat(c.text, pos)) << c.text;
        EXPECT_EQ(c.end, pos) << c.text;
    }
    // With '+' taken, the rest of a vertex line is read too.
    int pos = 0;
    // After the first call pos rests on the blank before "2", so each further call must skip it
    // before reading.
    const char* line = "1e+3 2 3";
    CIOLoadObj::ReadFloat(line, pos);
    EXPECT_EQ(2.0f, CIOLoadObj::ReadFloat(line, pos));
    EXPECT_EQ(3.0f, CIOLoadObj::ReadFloat(line, pos));
}

TEST(ObjScannerTest, ReadIntCharAndToken)
{
    struct Case {
        const char* text;
        int value;
        int end;
    };
    // For " -x" the blank and the sign are consumed and no digit follows, so the value is 0 and
    // pos is 2. Both "2147483648" and the 23-digit string clamp to INT_MAX, yet pos still passes
    // every digit.
    const Case cases[] = {
        {"42/", 42, 2},
        {" -7", -7, 3},
        {"x", 0, 0},
        {" -x", 0, 2},  // past the blanks and the sign only
        // Digit strings beyond the int range are clamped, not overflowed.
        {"2147483647", INT_MAX, 10},
        {"2147483648", INT_MAX, 10},
        {"99999999999999999999999", INT_MAX, 23},
        {"-99999999999999999999999", INT_MIN, 24},
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(c.value, CIOLoadObj::ReadInt(c.text, pos)) << c.text;
        EXPECT_EQ(c.end, pos) << c.text;
    }

    int pos = 0;
    // ReadChar returns the character and advances; at the terminating zero it returns '\0' and
    // leaves pos where it is.
    EXPECT_EQ('a', CIOLoadObj::ReadChar("a", pos));
    EXPECT_EQ(1, pos);
    EXPECT_EQ('\0', CIOLoadObj::ReadChar("a", pos));
    EXPECT_EQ(1, pos);  // never past the end

    pos = 0;
    // Tokens are split at blanks and tabs; once the line is used up, ReadToken returns an empty
    // string.
    const char* line = "  newmtl\tred green";
    EXPECT_EQ("newmtl", CIOLoadObj::ReadToken(line, pos));
    EXPECT_EQ("red", CIOLoadObj::ReadToken(line, pos));
    EXPECT_EQ("green", CIOLoadObj::ReadToken(line, pos));
    EXPECT_EQ("", CIOLoadObj::ReadToken(line, pos));
}

// ---- OBJ lines --------------------------------------------------------------

TEST(ObjParseTest, TriangleGivesTheListsAndTheDefaultMaterialBuild)
{
    ImportFixture f;
    ASSERT_TRUE(f.Load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    EXPECT_EQ(3, f.reader->GetPositions().Size());
    EXPECT_EQ((Ints{1, 2, 3}), Values(f.reader->GetVertexIndices()));
    EXPECT_EQ((Ints{3}), Values(f.reader->GetCornersPerFace()));
    // With no usemtl line every face is in material group 0.
    EXPECT_EQ((Ints{0}), Values(f.reader->GetMaterialNumbers()));
    CBrepSolid* solid = f.Model();
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(f.elements.GetMaterialManager().GetDefaultMaterial(),
              solid->GetFaceList().GetAt(0)->m_Material);
    // The report is matched as written, spelling included, so changing its text breaks this check.
    EXPECT_NE(std::string::npos, f.out.find("Solid fits Euler formular: "));
    // Normalised: the largest extent is 2, centred at the origin.
    const kzVec3d& p = solid->GetVertexList().GetAt(1)->GetPosition();
    // Vertex 1 was (1, 0, 0). The box from 0 to 1 is centred at 0.5 and scaled by 2, so x = (1 -
    // 0.5) * 2 = 1 and y = (0 - 0.5) * 2 = -1.
    EXPECT_DOUBLE_EQ(1.0, p.x());
    EXPECT_DOUBLE_EQ(-1.0, p.y());
}

TEST(ObjParseTest, FaceForms)
{
    struct Case {
        const char* line;
        Ints vertices, texCoords, normals;
    };
    // In "f 1/4 2 3//9" the texture list is padded to one entry per corner, {4, 0, 0}, while the
    // normal list gets only the one normal given, {9}.
    const Case cases[] = {
        {"f 1 2 3", {1, 2, 3}, {}, {}},
        {"f 1/4 2/5 3/6", {1, 2, 3}, {4, 5, 6}, {}},
        {"f 1//7 2//8 3//9", {1, 2, 3}, {}, {7, 8, 9}},
        {"f 1/4/7 2/5/8 3/6/9", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
        {"F\t1/4/7\t2/5/8  3/6/9   ", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
        // Corners without a texture index get 0 (none) once one corner gives one.
        {"f 1 2/5 3", {1, 2, 3}, {0, 5, 0}, {}},
        {"f 1/4 2 3//9", {1, 2, 3}, {4, 0, 0}, {9}},
        // A stray character is a corner 0, which the builder refuses.
        {"f 1 x 3", {1, 0, 3}, {}, {}},
    };
    // A fresh fixture per case, because the reader's lists accumulate across parses.
    for (const Case& c : cases) {
        ImportFixture f;
        f.Parse(std::string(c.line) + "\n");
        EXPECT_EQ(c.vertices, Values(f.reader->GetVertexIndices())) << c.line;
        EXPECT_EQ(c.texCoords, Values(f.reader->GetTexCoordIndices())) << c.line;
        EXPECT_EQ(c.normals, Values(f.reader->GetNormalIndices())) << c.line;
        // Each case is one face, so the corner count is the number of vertex indices, including a
        // 0 read from a stray character.
        EXPECT_EQ((Ints{static_cast<int>(c.vertices.size())}), Values(f.reader->GetCornersPerFace()));
    }
}

TEST(ObjParseTest, VertexLinesAndLineCounting)
{
    ImportFixture f;
    f.Parse("# comment\n\n   \nv 1 2\nvt 0.5 0.25 0\nvn 0 0 1\n"
            "f \\\n 1 2 3 4\n"
            "o body\n"
            "v\t1 2 3\n"
            "\xFF\xFE not text\n"
            "s off\n");
    // The line "v 1 2" has no third coordinate, so z reads as 0.
    const kzVec3d& v = f.reader->GetPositions().GetAt(0);
    EXPECT_EQ(kzVec3d(1, 2, 0), v);
    EXPECT_EQ(0.5f, f.reader->GetTexCoords().GetAt(0).x);
    EXPECT_EQ(0.25f, f.reader->GetTexCoords().GetAt(0).y);
    // The single vn line gives exactly one normal.
    EXPECT_EQ(1, f.reader->GetNormals().Size());
    // The backslash puts the four corners on the next line, which is not
    // counted; blank lines are not counted either.
    EXPECT_EQ((Ints{4}), Values(f.reader->GetCornersPerFace()));
    // out is compared whole, so the number, order and wording of these reports must stay exactly
    // as the parser prints them.
    EXPECT_EQ("Unknow token! Line: 6,Index: 0\n"
              "Unknow token! Line: 7,Index: 0\n"
              "Unknow token! Line: 9,Index: 0\n",
              f.out);
}

// Only words for values that are not finite refuse the file: a coordinate
// left out or malformed otherwise reads as 0, the rest of its line too, and
// what follows the third coordinate is not read.
TEST(ObjParseTest, OtherMalformedCoordinatesReadAsZero)
{
    struct Case {
        const char* line;
        kzVec3d position;
    };
    // "in" and "na" are not words for non-finite values, so, unlike "inf" or "nan", they read as 0
    // along with the rest of their line. A "nan" after the third coordinate is never read.
    const Case cases[] = {
        {"v 0 0", kzVec3d(0, 0, 0)},
        {"v 1 2", kzVec3d(1, 2, 0)},
        {"v 1 x 3", kzVec3d(1, 0, 0)},
        {"v 1 in 3", kzVec3d(1, 0, 0)},
        {"v na 2 3", kzVec3d(0, 0, 0)},
        {"v 1 2 3 nan", kzVec3d(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ImportFixture f;
        // A good vertex follows each bad one to show that a malformed line does not disturb the
        // next.
        const std::string file = f.folder.Write("model.obj", std::string(c.line) + "\nv 4 5 6\n");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(f.reader->ParseObj(file.c_str()));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        ASSERT_EQ(2, f.reader->GetPositions().Size());
        EXPECT_EQ(c.position, f.reader->GetPositions().GetAt(0));
        EXPECT_EQ(kzVec3d(4, 5, 6), f.reader->GetPositions().GetAt(1));
    }
}

TEST(ObjParseTest, UsemtlGroupsAreNumberedInOrder)
{
    ImportFixture f;
    // The face before any usemtl is group 0. Each usemtl line starts a new group number, even when
    // it repeats a name, so A is both 1 and 3, and the two faces after B share group 2.
    f.Parse("v 0 0 0\nf 1 1 1\nusemtl A\nf 1 1 1\nusemtl B\nf 1 1 1\nf 1 1 1\nusemtl A\nf 1 1 1\n");
    EXPECT_EQ((Ints{0, 1, 2, 2, 3}), Values(f.reader->GetMaterialNumbers()));
    // Names are keyed by group number; group 0 has none.
    const std::map<int, std::string> names{{1, "A"}, {2, "B"}, {3, "A"}};
    EXPECT_EQ(names, f.reader->GetMaterialNames());
    EXPECT_TRUE(f.reader->IsUsemtlSeen());
}

// Carriage returns before the line feed and lines of any length.
TEST(ObjParseTest, WindowsLineEndsAndLongLines)
{
    ImportFixture f;
    std::string face = "f";
    Ints corners;
    for (int i = 1; i <= 400; ++i) {
        face += " " + std::to_string(i);
        corners.push_back(i);
    }
    // Ensures the face line is longer than 1023 characters, so the test covers lines past that
    // length.
    ASSERT_GT(face.size(), 1023u);
    f.Parse("v 1 2 3\r\nf 1 2 3\r\n" + face + "\r\n");
    // The carriage return does not stick to the last coordinate: z still reads 3.
    EXPECT_EQ(kzVec3d(1, 2, 3), f.reader->GetPositions().GetAt(0));
    EXPECT_EQ((Ints{3, 400}), Values(f.reader->GetCornersPerFace()));
    Ints all{1, 2, 3};
    all.insert(all.end(), corners.begin(), corners.end());
    EXPECT_EQ(all, Values(f.reader->GetVertexIndices()));
}

// ---- MTL ----------------------------------------------------------------------

TEST(MtlParseTest, ColoursReportsAndKeysWithoutMaterial)
{
    ImportFixture f;
    f.folder.Write("m.mtl",
                   "Ka 0.9 0.9 0.9\n"          // before any newmtl: reported, ignored
                   "map_Kd early.png\n"
                   "newmtl red\n"
                   "Ka 0.2 0.3 0.4\n"
                   "Ns 10\n"
                   "Kd 1 0 0\n"
                   "Ks 0.5 0.5 0.5\n"
                   "# comment\n"
                   "Ke 1 1 1\n"
                   "illum 2\n");
    // m.mtl is looked up in the OBJ's folder.
    f.Parse("mtllib m.mtl\n");
    CMaterial* red = f.Material("red");
    ASSERT_NE(nullptr, red);
    EXPECT_EQ((std::vector<float>{0.2f, 0.3f, 0.4f}), Rgb(red->m_Ambient));
    EXPECT_EQ((std::vector<float>{1, 0, 0}), Rgb(red->m_Diffuse));
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f}), Rgb(red->m_Specular));
    // Ns 10 leaves the shininess at 40, the value every new material starts with, and the parser
    // prints a line naming the token instead.
    EXPECT_EQ(40.0f, red->m_Shininess);
    // Only newmtl creates a material; the Ka line before it adds none.
    EXPECT_EQ(1, f.elements.GetMaterialManager().GetMaterialList().Size());
    EXPECT_EQ(0, f.ImageCount());
    // The map_Kd line before any newmtl does not set the flag.
    EXPECT_FALSE(f.reader->IsMapKdSeen());
    // The comment line is silent, Ke is reported as an unknown token, and Ns and illum each get
    // their own line.
    EXPECT_EQ("第 1 行: Ka 出现在任何 newmtl 之前，已忽略\n"
              "第 2 行: map_Kd 出现在任何 newmtl 之前，已忽略\n"
              "Line: 5----Token: Ns\n"
              "Unknow token! Line: 9,Index: 2\n"
              "Line: 10----Token: illum\n",
              f.out);
}

// Names in the MTL file are taken from the OBJ's folder (not the MTL's), with
// '\' as '/'; the name as written is the picture's identity.
TEST(MtlParseTest, PicturesLoadOnceFromTheObjFolder)
{
    ImportFixture f;
    std::filesystem::create_directories(f.folder.File("maps"));
    ASSERT_TRUE(fixtures::WritePng(f.folder.File("maps/wood.png"), 4, 4, 3, fixtures::Pattern(4, 4)));
    f.folder.Write("lib/m.mtl",
                   "newmtl A\nmap_Kd .\\maps\\wood.png\n"
                   "newmtl B\nmap_Kd .\\maps\\wood.png\n"
                   "newmtl C\nmap_Kd missing.png\n");
    // "lib\\m.mtl" is read as lib/m.mtl. The second mtllib names a file that does not exist: it is
    // reported and parsing goes on.
    f.Parse("mtllib lib\\m.mtl\nmtllib none.mtl\n");
    // Two images: A and B share one entry because their written names match, and C's missing
    // picture still gets an entry.
    ASSERT_EQ(2, f.ImageCount());
    CTextureImage* wood = f.elements.GetMaterialManager().GetImageList().GetAt(0);
    EXPECT_EQ(".\\maps\\wood.png", wood->GetFileName());
    EXPECT_NE(nullptr, wood->GetData());
    CTextureImage* missing = f.elements.GetMaterialManager().GetImageList().GetAt(1);
    EXPECT_EQ(nullptr, missing->GetData());  // kept in the library, without pixels
    const std::map<std::string, std::string> files{
        {"A", ".\\maps\\wood.png"}, {"B", ".\\maps\\wood.png"}, {"C", "missing.png"}};
    EXPECT_EQ(files, f.reader->GetTextureFiles());
    EXPECT_TRUE(f.reader->IsMapKdSeen());
    EXPECT_TRUE(f.reader->IsTextureLoaded(".\\maps\\wood.png"));
    // The identity is the name as written, so the slash spelling does not count as loaded.
    EXPECT_FALSE(f.reader->IsTextureLoaded("./maps/wood.png"));
    EXPECT_NE(std::string::npos, f.out.find("Cannot open file!!none.mtl\n"));
}

// ---- Building -------------------------------------------------------------------

TEST(ObjLoadTest, MaterialsWithoutUsemtlGiveTheDefaultMaterial)
{
    ImportFixture f;
    f.folder.Write("m.mtl", "newmtl A\nKd 1 0 0\n");
    ASSERT_TRUE(f.Load("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    EXPECT_NE(nullptr, f.Material("A"));
    // Without usemtl the face takes the default material, even though material A exists.
    EXPECT_EQ(f.elements.GetMaterialManager().GetDefaultMaterial(),
              f.Model()->GetFaceList().GetAt(0)->m_Material);
}

TEST(ObjLoadTest, TexturedModel)
{
    ImportFixture f;
    // The picture is 300 by 100 pixels.
    ASSERT_TRUE(fixtures::WritePng(f.folder.File("skin.png"), 300, 100, 3, fixtures::Pattern(300, 100)));
    f.folder.Write("m.mtl", "newmtl skin\nmap_Kd skin.png\nnewmtl plain\nKd 0 1 0\n");
    ASSERT_TRUE(f.Load("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                       "vt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
                       "usemtl skin\nf 1/1 2/2 3/3\nusemtl plain\nf 2/2 4/4 3/3\n"));
    CBrepSolid* solid = f.Model();
    ASSERT_NE(nullptr, solid);
    CMaterial* skin = solid->GetFaceList().GetAt(0)->m_Material;
    ASSERT_EQ(f.Material("skin"), skin);
    ASSERT_NE(nullptr, skin->GetTexture());
    CTextureImage* image = skin->GetTexture()->GetImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ("skin.png", image->GetFileName());
    // The stored image is 256 by 64: here each side drops to the power of two not above it, 300 to
    // 256 and 100 to 64.
    EXPECT_EQ(256, image->GetWidth());
    EXPECT_EQ(64, image->GetHeight());
    EXPECT_EQ(f.Material("plain"), solid->GetFaceList().GetAt(1)->m_Material);
    // The second face's first corner is 2/2, and vt 2 is (1, 0), so u is 1.
    EXPECT_EQ(1.0f, solid->GetFaceList().GetAt(1)->GetLoopList().GetAt(0)->GetFirstHalfEdge()->GetTexCoord().x);
}

// Texture indices on some corners only (legal OBJ): the file imports, each
// corner with its own coordinate or none, whichever face first gives one.
TEST(ObjLoadTest, TextureIndicesOnSomeCornersOnly)
{
    ImportFixture f;
    f.folder.Write("m.mtl", "newmtl a\nKd 1 0 0\n");
    ASSERT_TRUE(f.Load("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                       "vt 0.5 0.25\nvt 0.75 1\nusemtl a\n"
                       "f 1 2 3\nf 2/1 4 3/2\n"))
        << f.out;
    CBrepSolid* solid = f.Model();
    ASSERT_NE(nullptr, solid);
    ASSERT_EQ(2, solid->GetFaceList().Size());
    // Six texture indices: three corners for each of two faces, with the missing ones counted as
    // 0.
    EXPECT_NE(std::string::npos, f.out.find("texcoord index number: 6\n")) << f.out;
    struct Corner {
        int face, k;
        float u, v;
    };
    // Corners are reached by k steps of GetNext from the loop's first half-edge. Face 0 gives no
    // index, so its corners stay at (0, 0); face 1 takes vt 1 = (0.5, 0.25) at corner 0, none at
    // corner 1, and vt 2 = (0.75, 1) at corner 2.
    for (const Corner& c : {Corner{0, 0, 0, 0}, Corner{0, 2, 0, 0}, Corner{1, 0, 0.5f, 0.25f},
                            Corner{1, 1, 0, 0}, Corner{1, 2, 0.75f, 1}}) {
        CBrepHalfEdge* h = solid->GetFaceList().GetAt(c.face)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        for (int k = 0; k < c.k; ++k)
            h = h->GetNext();
        EXPECT_EQ(c.u, h->GetTexCoord().x) << c.face << "," << c.k;
        EXPECT_EQ(c.v, h->GetTexCoord().y) << c.face << "," << c.k;
    }
    EXPECT_EQ(f.Material("a"), solid->GetFaceList().GetAt(1)->m_Material);
}

// Files that give no model leave the scene and the element lists empty.
TEST(ObjLoadTest, BadFilesAddNothing)
{
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* report;
    };
    // "index beyond int" clamps to INT_MAX when read and is then refused like any index past the
    // vertices. Negative (relative) indices are refused as well.
    const Case cases[] = {
        {"missing file", nullptr, "Cannot open file!!\n"},
        {"empty file", "", "没有顶点"},
        {"faces only", "f 1 2 3\n", "没有顶点"},
        {"index beyond the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "无法建立实体"},
        {"index beyond int", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999\n", "无法建立实体"},
        {"relative index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", "无法建立实体"},
        {"empty face", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf\n", "无法建立实体"},
        // Words that exporters write for values that are not finite refuse
        // the file like a number beyond single precision, naming the line.
        {"nan", "v 0 0 0\nv nan 5 5\nv 0 1 0\nf 1 2 3\n", "第 2 行: 坐标 nan 不是有限数，文件没有导入\n"},
        {"inf", "v 0 0 0\nv inf 2 2\nv 0 1 0\nf 1 2 3\n", "第 2 行: 坐标 inf 不是有限数"},
        {"-inf", "v 0 0 0\nv 1 0 0\nv -inf 1 1\nf 1 2 3\n", "第 3 行: 坐标 -inf 不是有限数"},
        {"NaN last", "v 0 0 0\nv 1 0 0\nv 3 3\tNaN\nf 1 2 3\n", "第 3 行: 坐标 NaN 不是有限数"},
        {"+Infinity", "v 0 0 0\nv 1 +Infinity 0\nv 0 1 0\nf 1 2 3\n", "第 2 行: 坐标 +Infinity 不是有限数"},
        {"INF", "v 0 0 0\nv 1 0 INF\nv 0 1 0\nf 1 2 3\n", "第 2 行: 坐标 INF 不是有限数"},
        {"a normal -nan(ind)", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn -nan(ind) 0 1\nf 1 2 3\n",
         "第 4 行: 坐标 -nan(ind) 不是有限数"},
        {"a texture coordinate nan", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 nan\nf 1 2 3\n",
         "第 4 行: 坐标 nan 不是有限数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportFixture f;
        // A null text loads a path that was never written.
        const bool loaded = c.text ? f.Load(c.text) : f.LoadFile(f.folder.File("none.obj"));
        EXPECT_FALSE(loaded);
        // The report is found as a substring, so other output may surround it.
        EXPECT_NE(std::string::npos, f.out.find(c.report)) << f.out;
        // A refused file must leave no scene child, leaf, solid or vertex behind.
        EXPECT_EQ(0, f.scene.GetRoot()->GetChildren().Size());
        EXPECT_EQ(0, f.scene.GetLeafList().Size());
        EXPECT_EQ(0, f.elements.GetSolidList().Size());
        EXPECT_EQ(0, f.elements.GetVertexList().Size());
    }
}

}  // namespace
