// The renderer's scene walk: draw modes, visibility of leaves, groups and
// solids, highlights of the selection and of the elements under the cursor,
// and textures made and dropped around every textured frame.

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interaction/IASelectCommand.h"
#include "model/DSBrep.h"
#include "model/IOLoadObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANMaterialManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "platform/MessageBox.h"

namespace {

using namespace rendertest;

using RendererScene = RenderTest;

bool IsGrey(const Rgb& c)
{
    return c[0] > 20 && c[0] == c[1] && c[1] == c[2];
}

// A cube of side 4 away from the origin, as an OBJ file of six quads; the
// import moves it to the origin and scales it to side 2.
std::string WriteCubeObj()
{
    const std::filesystem::path folder =
        std::filesystem::path(GEMSURF_TEST_OUTPUT_DIR) / "fixtures";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "cube.obj").string();
    std::ofstream out(path);
    out << "v 10 10 10\nv 14 10 10\nv 14 10 14\nv 10 10 14\n"
           "v 10 14 10\nv 14 14 10\nv 14 14 14\nv 10 14 14\n"
           "f 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nf 4 3 7 8\nf 1 4 8 5\nf 2 6 7 3\n";
    return path;
}

TEST_F(RendererScene, ImportedCubeInShadedWireframeAndPointModes)
{
    CIOLoadObj reader(&m_pWorkspace->m_SceneManager, &m_pWorkspace->m_ElementManager);
    ASSERT_TRUE(reader.Load(WriteCubeObj().c_str()));
    const kzVec3d faceCentre(0, 1, 0);  // top face, seen from (10, 4, 10)
    const kzVec3d edgeMiddle(0, 1, 1);  // front-top edge
    const kzVec3d corner(1, 1, 1);

    struct Mode {
        const char* name;
        uint32_t flags;
        bool face, edge;
    };
    const Mode modes[] = {
        {"shaded", 0x8, true, false},
        {"vertex-normal shading", 0x2000, true, false},
        {"wireframe", 0x4, false, true},
        {"points", 0x200, false, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        m_View.SetFlags(m.flags);
        m_View.Render();
        EXPECT_EQ(IsGrey(AtPoint(faceCentre)), m.face);
        EXPECT_EQ(ColourNear(edgeMiddle, kEdge), m.edge);
        if (!m.face) {
            EXPECT_EQ(AtPoint(faceCentre), kBlack);
        }
    }
    // Points alone: one white pixel per corner and nothing else.
    m_View.SetFlags(0x200);
    m_View.Render();
    EXPECT_TRUE(ColourNear(corner, kWhite));
    EXPECT_EQ(LitPixels(), 8);
    m_View.SetFlags(0x8 | 0x4 | 0x200 | 0x3);
    m_View.Render();
    SaveFrame("scene_cube_all_modes");
}

TEST_F(RendererScene, HiddenLeafOrGroupDrawsNothingHiddenSolidKeepsItsEdges)
{
    CBrepSolid* cube = AddCube();
    m_View.SetFlags(0x4 | 0x8 | 0x200);

    LeafOf(cube)->SetVisible(false);
    m_View.Render();
    EXPECT_EQ(LitPixels(), 0);

    // The leaf moved under a hidden group.
    LeafOf(cube)->SetVisible(true);
    CSceneGroup* root = m_pWorkspace->GetRoot();
    CSceneGroup* group = m_pWorkspace->m_SceneManager.CreateGroup();
    root->RemoveChild(LeafOf(cube));
    group->AddChild(LeafOf(cube));
    root->AddChild(group);
    group->SetVisible(false);
    m_View.Render();
    EXPECT_EQ(LitPixels(), 0);
    group->SetVisible(true);
    m_View.Render();
    EXPECT_TRUE(IsGrey(AtPoint(kzVec3d(0, 1, 0))));

    // A hidden solid under a visible leaf: edges only.
    cube->SetVisible(false);
    m_View.Render();
    EXPECT_TRUE(ColourNear(kzVec3d(0, 1, 1), kEdge));
    EXPECT_EQ(AtPoint(kzVec3d(0, 1, 0)), kBlack);
    EXPECT_FALSE(ColourNear(kzVec3d(1, 1, 1), kWhite, 0));
}

TEST_F(RendererScene, MarkedEdgesRedBoundaryEdgesDrawnAgainWhenAsked)
{
    // Two triangles sharing the diagonal from (-1, 0, -1) to (1, 0, 1): four
    // border edges and one inner edge.
    CBrepSolid* quad = AddSolid({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                {1, 3, 2, 1, 4, 3}, {3, 3});
    quad->CheckConsistency();
    LookFromAbove();
    CBrepEdge* diagonal = nullptr;
    for (int i = 0; i < quad->GetEdgeList().Size(); ++i) {
        if (!quad->GetEdgeList().GetAt(i)->IsBoundary())
            diagonal = quad->GetEdgeList().GetAt(i);
    }
    ASSERT_NE(diagonal, nullptr);
    const kzVec3d middle(0, 0, 0);
    const kzVec3d side(0, 0, -1);

    m_View.SetFlags(0x4);
    m_View.Render();
    EXPECT_TRUE(ColourNear(middle, kEdge));
    EXPECT_TRUE(ColourNear(side, kEdge));

    diagonal->m_Marked = true;
    m_View.Render();
    EXPECT_TRUE(ColourNear(middle, kRed));
    EXPECT_TRUE(ColourNear(side, kEdge));

    const Rgb thickBorder{51, 255, 51};
    m_View.SetFlags(0x4 | 0x20);
    m_View.Render();
    EXPECT_TRUE(ColourNear(side, thickBorder));
    EXPECT_TRUE(ColourNear(middle, kRed));
}

TEST_F(RendererScene, PointsModeShowsZeroNormalsRedAndSelectedVerticesLarger)
{
    // Position 5 is used by no face: an isolated vertex keeps a zero normal.
    CBrepSolid* tri = AddSolid({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 0, 0}, {2, 0, 1}},
                               {1, 3, 2}, {3});
    ASSERT_EQ(tri->GetVertexList().Size(), 5);
    LookFromAbove();
    m_View.SetFlags(0x200);
    CBrepVertex* isolated = tri->GetVertexList().GetAt(4);
    CBrepVertex* corner = tri->GetVertexList().GetAt(0);
    m_pWorkspace->m_ElementManager.SetSelectionMode(kSelectVertex);
    m_pWorkspace->m_ElementManager.ToggleSelection(corner->GetID());
    m_View.Render();
    SaveFrame("scene_points_selected");
    EXPECT_TRUE(ColourNear(isolated->GetPosition(), kRed));
    EXPECT_FALSE(ColourNear(isolated->GetPosition(), kWhite));
    // The selected corner: the larger green-yellow point of the points pass
    // under the selection highlight (size 5, red) drawn after it.
    EXPECT_TRUE(ColourNear(corner->GetPosition(), kRed, 2));
    EXPECT_FALSE(ColourNear(corner->GetPosition(), kWhite, 2));
    EXPECT_TRUE(ColourNear(kzVec3d(1, 0, -1), kWhite));
    EXPECT_FALSE(ColourNear(kzVec3d(1, 0, -1), kRed, 3));
}

TEST_F(RendererScene, HighlightsFollowTheModes)
{
    CBrepSolid* cube = AddCube();
    CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
    // The top face (+y) of the cube.
    CBrepFace* top = nullptr;
    for (int i = 0; i < cube->GetFaceList().Size(); ++i) {
        if (cube->GetFaceList().GetAt(i)->GetNormal().y() > 0.5)
            top = cube->GetFaceList().GetAt(i);
    }
    ASSERT_NE(top, nullptr);
    elements.SetSelectionMode(kSelectFace);
    elements.ToggleSelection(top->GetID());
    const kzVec3d topCentre(0, 1, 0);

    // Highlights replace only the diffuse colour: the ambient part stays
    // grey, so compare the channels.
    m_View.SetFlags(0x8);
    m_View.Render();
    const Rgb selected = AtPoint(topCentre);
    EXPECT_GT(selected[0], 2 * selected[1]);
    EXPECT_EQ(selected[1], selected[2]);

    // Under the cursor as well: the hover pass paints it yellow over red.
    m_View.GetHoverList()->Add(top->GetID());
    m_View.Render();
    const Rgb hovered = AtPoint(topCentre);
    EXPECT_EQ(hovered[0], hovered[1]);
    EXPECT_GT(hovered[0], 2 * hovered[2]);

    // Not selected, only under the cursor: blue.
    elements.ToggleSelection(top->GetID());
    m_View.Render();
    const Rgb blue = AtPoint(topCentre);
    EXPECT_GT(blue[2], 2 * blue[0]);
    EXPECT_EQ(blue[0], blue[1]);

    // Wireframe only: faces are not highlighted.
    m_View.GetHoverList()->RemoveAll();
    elements.ToggleSelection(top->GetID());
    m_View.SetFlags(0x4);
    m_View.Render();
    EXPECT_EQ(AtPoint(topCentre), kBlack);
}

TEST_F(RendererScene, StaleSelectionAndHoverIdsAreSkippedSilently)
{
    CBrepSolid* cube = AddCube();
    CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
    CDSList<uint32_t>* hover = m_View.GetHoverList();
    // A deleted face, and IDs beyond every list (left from a model that was
    // replaced).
    CBrepFace* face = cube->GetFaceList().GetAt(0);
    const uint32_t faceID = face->GetID();
    cube->GetFaceList().Remove(face);
    elements.DeleteFace(face);
    for (uint32_t id : {faceID, 0xC0000063u, 0xE0000009u, 0x80000400u, 0x00000400u, 0x40000000u})
        hover->Add(id);
    elements.GetSelectionList().Add(0xC0000050u);

    m_View.SetFlags(0x4 | 0x8 | 0x200);
    EXPECT_EQ(m_View.Render(), 0);
    EXPECT_TRUE(platform::Headless().History().empty());
    EXPECT_TRUE(IsGrey(AtPoint(kzVec3d(0, 1, 0))));
}

// A 2 x 2 picture as a PNG file: top row red and green, bottom row blue and
// white. Its RGB rows are 6 bytes long, so uploading it with OpenGL's default
// 4-byte row alignment would shift the second row.
std::string WritePicture()
{
    const unsigned char topFirst[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return WriteFixturePicture2x2("quad2x2.png", topFirst);
}

enum class Hue { kRed, kGreen, kBlue, kGrey, kOther };

Hue HueOf(const Rgb& c)
{
    if (c[0] > 40 && c[0] > 3 * c[1] && c[0] > 3 * c[2])
        return Hue::kRed;
    if (c[1] > 40 && c[1] > 3 * c[0] && c[1] > 3 * c[2])
        return Hue::kGreen;
    if (c[2] > 40 && c[2] > 3 * c[0] && c[2] > 3 * c[1])
        return Hue::kBlue;
    if (c[0] > 40 && c[0] == c[1] && c[1] == c[2])
        return Hue::kGrey;
    return Hue::kOther;
}

TEST_F(RendererScene, EachFaceShowsItsMaterialWhateverTheFacesAround)
{
    // Faces in the plane y = 0 facing up, one unit wide, left to right:
    // triangle, quad, triangle, triangle, triangle, each starting at x.
    const double xs[] = {-3, -1.75, -0.5, 0.75, 2};
    std::vector<kzVec3d> p;
    std::vector<int> corners;
    std::vector<int> counts;
    for (int f = 0; f < 5; ++f) {
        const double x = xs[f];
        const int base = static_cast<int>(p.size());
        p.insert(p.end(), {{x, 0, -1}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, -1}});
        if (f == 1) {
            corners.insert(corners.end(), {base + 1, base + 2, base + 3, base + 4});
            counts.push_back(4);
        } else {
            corners.insert(corners.end(), {base + 1, base + 2, base + 4});
            counts.push_back(3);
        }
    }
    CBrepSolid* strip = AddSolid(p, corners, counts);
    CMANMaterialManager& library = m_pWorkspace->m_ElementManager.GetMaterialManager();
    auto colour = [&](float r, float g, float b) {
        CMaterial* m = library.CreateMaterial();
        m->m_Ambient = kzVec3f(r, g, b);
        m->m_Diffuse = kzVec3f(r, g, b);
        m->m_Specular = kzVec3f(0, 0, 0);
        return m;
    };
    CMaterial* red = colour(1, 0, 0);
    CMaterial* blue = colour(0, 0, 1);
    CMaterial* const materials[] = {red, nullptr, red, blue, blue};
    for (int f = 0; f < 5; ++f)
        strip->GetFaceList().GetAt(f)->m_Material = materials[f];

    LookFromAbove();
    m_View.SetFlags(0x8);
    m_View.Render();
    SaveFrame("scene_face_materials");
    const Hue expected[] = {Hue::kRed, Hue::kGrey, Hue::kRed, Hue::kBlue, Hue::kBlue};
    for (int f = 0; f < 5; ++f) {
        const double x = xs[f];
        SCOPED_TRACE(f);
        EXPECT_EQ(HueOf(AtPoint(kzVec3d(x + 0.3, 0, -0.4))), expected[f]);
    }
}

// Picking turns a pixel into a ray with the camera's frame, drawing with
// GLU's look-at, which makes its own up vector orthogonal to the view. The
// camera as constructed has an up vector that is not: picking must still
// hit what is drawn under the cursor before any camera command. Points near
// the corners of the visible faces of a cube that fills the view, far from
// the centre, show a drift first.
TEST_F(RendererScene, ClickPicksTheFaceDrawnUnderItBeforeAnyCameraCommand)
{
    CBrepSolid* cube = AddCube(-4, 4);
    m_View.Render();
    CIASelectCommand select;
    select.SetCamera(m_View.GetCamera());
    select.SetSceneManager(m_pWorkspace->GetSceneManager());
    select.SetPickType(CIASelectCommand::kPickFace);
    const kzVec3d eye = m_View.GetCamera()->GetEye();
    int checked = 0;
    for (int f = 0; f < cube->GetFaceList().Size(); ++f) {
        CBrepFace* face = cube->GetFaceList().GetAt(f);
        std::vector<kzVec3d> corners;
        CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        kzVec3d centre;
        do {
            corners.push_back(h->GetVertex()->GetPosition());
            centre += h->GetVertex()->GetPosition() / 4.0;
            h = h->GetNext();
        } while (h != first);
        if (face->GetNormal().Dot(eye - centre) <= 0)
            continue;
        for (const kzVec3d& corner : corners) {
            const Pixel p = Project(centre + (corner - centre) * 0.9);
            select.SetScreenPoint(p.x, kHeight - 1 - p.y);
            select.Execute();
            EXPECT_EQ(select.GetPickedID(), face->GetID()) << "face " << f << " at " << p.x << ", " << p.y;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8) << "two faces in sight; the top one is edge-on";
}

class RendererTexture : public RenderTest {
protected:
    // A quad in the plane z = 0 from (-1, -1) to (1, 1), texture coordinates
    // (0, 0) at the bottom left, with a material showing the picture.
    CBrepSolid* AddTexturedQuad(const std::string& picture)
    {
        CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
        CMANMaterialManager& library = elements.GetMaterialManager();
        CTextureImage* image = library.LoadImage(picture.c_str());
        m_pTexture = library.CreateTexture();
        m_pTexture->SetImage(image);
        CMaterial* material = library.CreateMaterial();
        material->SetTexture(m_pTexture);

        CDSList<kzVec3d> p;
        for (const kzVec3d& v : {kzVec3d(-1, -1, 0), kzVec3d(1, -1, 0), kzVec3d(1, 1, 0),
                                 kzVec3d(-1, 1, 0)})
            p.Add(v);
        CDSList<int> corners;
        CDSList<int> counts;
        CDSList<kzVec2f> uv;
        CDSList<int> uvIndices;
        for (int i = 1; i <= 4; ++i) {
            corners.Add(i);
            uvIndices.Add(i);
        }
        counts.Add(4);
        for (const kzVec2f& t : {kzVec2f(0, 0), kzVec2f(1, 0), kzVec2f(1, 1), kzVec2f(0, 1)})
            uv.Add(t);
        CBrepSolid* quad =
            elements.BuildSolidWithTexCoords(p, corners, counts, uv, uvIndices, false);
        EXPECT_NE(quad, nullptr);
        quad->UpdateNormals();
        quad->GetFaceList().GetAt(0)->m_Material = material;
        CSceneLeaf* leaf = m_pWorkspace->m_SceneManager.CreateLeaf();
        leaf->SetSolid(quad);
        m_pWorkspace->GetRoot()->AddChild(leaf);
        return quad;
    }

    CTexture* m_pTexture = nullptr;
};

TEST_F(RendererTexture, TexturedQuadShowsItsPictureTheRightWayUp)
{
    AddTexturedQuad(WritePicture());
    LookFromFront(2.5);
    testing::internal::CaptureStdout();
    m_View.ShowTexture();
    const std::string console = testing::internal::GetCapturedStdout();
    SaveFrame("texture_quad");

    // Texel centres: the picture's top row at the top of the quad.
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(-0.5, 0.5, 0))), Hue::kRed);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(0.5, 0.5, 0))), Hue::kGreen);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(-0.5, -0.5, 0))), Hue::kBlue);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(0.5, -0.5, 0))), Hue::kGrey);

    EXPECT_NE(console.find("Texture Name:"), std::string::npos) << console;
    EXPECT_NE(console.find("Right\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("Create Image Error"), std::string::npos) << console;
}

TEST_F(RendererTexture, ImportedTexturedQuadIsTheRightWayUp)
{
    // The same picture through an OBJ with texture coordinates and an MTL
    // naming it: v = 0 is the picture's bottom row.
    const std::filesystem::path picture = WritePicture();
    const std::filesystem::path folder = picture.parent_path();
    {
        std::ofstream mtl(folder / "quad.mtl");
        mtl << "newmtl pic\nKa 1 1 1\nKd 1 1 1\nmap_Kd " << picture.filename().string()
            << "\n";
        std::ofstream obj(folder / "quad.obj");
        obj << "mtllib quad.mtl\n"
               "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
               "usemtl pic\nf 1/1 2/2 3/3 4/4\n";
    }
    CIOLoadObj reader(&m_pWorkspace->m_SceneManager, &m_pWorkspace->m_ElementManager);
    ASSERT_TRUE(reader.Load((folder / "quad.obj").string().c_str()));
    LookFromFront(2.5);
    m_View.ShowTexture();
    SaveFrame("texture_quad_imported");
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(-0.5, 0.5, 0))), Hue::kRed);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(0.5, 0.5, 0))), Hue::kGreen);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(-0.5, -0.5, 0))), Hue::kBlue);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(0.5, -0.5, 0))), Hue::kGrey);
}

TEST_F(RendererTexture, TexturesLiveForOneFrameOnly)
{
    AddTexturedQuad(WritePicture());
    m_View.SetFlags(0x10);
    testing::internal::CaptureStdout();
    m_View.Render();
    m_View.Render();
    const std::string console = testing::internal::GetCapturedStdout();
    size_t made = 0;
    for (size_t at = console.find("Texture Name:"); at != std::string::npos;
         at = console.find("Texture Name:", at + 1))
        ++made;
    EXPECT_EQ(made, 2u);
    // Deleted after the frame: no OpenGL texture outlives it.
    ASSERT_EQ(m_View.MakeCurrent(), 0);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    for (GLuint name = 1; name < 8; ++name)
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    m_View.ReleaseCurrent();
}

TEST_F(RendererTexture, PictureThatFailedToLoadIsSkipped)
{
    AddTexturedQuad((std::filesystem::path(GEMSURF_TEST_OUTPUT_DIR) / "no-such.png").string());
    ASSERT_EQ(m_pTexture->GetImage()->GetData(), nullptr);
    LookFromFront(2.5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_View.Render(), 0);
    m_View.ShowTexture();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.find("Texture Name:"), std::string::npos) << console;
    // The face is still drawn, lit but untextured.
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(0.3, 0.3, 0))), Hue::kGrey);
}

TEST_F(RendererTexture, FaceShadingChosenAfterTexturingWinsButTexturesAreStillMade)
{
    AddTexturedQuad(WritePicture());
    LookFromFront(2.5);
    m_View.ShowTexture();
    m_View.SetFlags(m_View.GetDisplayFlags() | 0x8);
    testing::internal::CaptureStdout();
    m_View.Render();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Texture Name:"), std::string::npos);
    EXPECT_EQ(HueOf(AtPoint(kzVec3d(-0.5, 0.5, 0))), Hue::kGrey);
}

}  // namespace
