// Solids drawn from the kept vertex arrays: every picture is the one the
// immediate-mode walk draws of the same model, in every display mode, and a
// change of the model, the selection, a material or the mode shows in the
// very next frame (a stale array would show the model as it was).

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "interaction/IAMoveVertexCommand.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANMaterialManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/Texture.h"
#include "support/TestMeshes.h"

namespace {

using namespace rendertest;

struct Difference {
    int pixels = 0;     // pixels whose colour differs at all
    int largest = 0;    // largest difference of one channel
};

class RendererArrays : public RenderTest {
protected:
    std::vector<unsigned char> Draw(bool arrays)
    {
        m_View.SetDrawArrays(arrays);
        m_View.Render();
        m_View.SetDrawArrays(true);
        return ReadFrame();
    }

    static Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        Difference d;
        for (size_t i = 0; i < a.size(); i += 3) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
            d.pixels += worst != 0;
            d.largest = std::max(d.largest, worst);
        }
        return d;
    }

    // The frame from the arrays against the walk of the same model: the
    // same, but for at most 0.1 % of the pixels one level apart where the
    // rasteriser splits a batch differently.
    void ExpectLikeTheWalk(const std::string& what)
    {
        const std::vector<unsigned char> fromArrays = Draw(true);
        const std::vector<unsigned char> walked = Draw(false);
        const Difference d = Compare(fromArrays, walked);
        EXPECT_LE(d.pixels, kWidth * kHeight / 1000) << what;
        EXPECT_LE(d.largest, 1) << what;
        ASSERT_GT(LitPixels(), 0) << what << ": nothing drawn, nothing compared";
    }

    CBrepSolid* AddTorus()
    {
        const testsupport::IndexedMesh mesh = testsupport::meshes::TorusGrid(24, 12, 0.8, 0.3);
        auto copy = [](const auto& list) {
            std::vector<std::decay_t<decltype(list.GetAt(0))>> v;
            for (int i = 0; i < list.Size(); ++i)
                v.push_back(list.GetAt(i));
            return v;
        };
        return AddSolid(copy(mesh.positions), copy(mesh.corners), copy(mesh.cornersPerFace));
    }

    CMaterial* Colour(float r, float g, float b)
    {
        CMaterial* m = m_pWorkspace->m_ElementManager.GetMaterialManager().CreateMaterial();
        m->m_Ambient = kzVec3f(r, g, b);
        m->m_Diffuse = kzVec3f(r, g, b);
        return m;
    }

    CMANBrepElementManager& Elements() { return m_pWorkspace->m_ElementManager; }
};

// A 2 x 2 picture, red, green, blue and white.
std::string WritePicture()
{
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return WriteFixturePicture2x2("arrays2x2.png", rgb);
}

TEST_F(RendererArrays, EveryModeDrawsWhatTheWalkDraws)
{
    // Triangles with a few materials, a cube of quads (fanned in the
    // arrays), a border, an unused vertex, a selected solid and one under the
    // cursor, marked edges, and a textured cube.
    CBrepSolid* torus = AddTorus();
    CBrepSolid* cube = AddCube(-0.4, 0.4);
    CBrepSolid* tri = AddSolid({{1.2, 0, 1}, {2, 0, 1}, {1.6, 0.8, 1}, {1.6, 1.2, 1}}, {1, 2, 3}, {3});
    tri->CheckConsistency();
    CMaterial* red = Colour(1, 0, 0);
    CMaterial* blue = Colour(0, 0, 1);
    for (int i = 0; i < torus->GetFaceList().Size(); i += 7)
        torus->GetFaceList().GetAt(i)->m_Material = i % 2 ? red : blue;
    torus->GetEdgeList().GetAt(5)->m_Marked = true;
    CMANMaterialManager& library = Elements().GetMaterialManager();
    CTexture* texture = library.CreateTexture();
    texture->SetImage(library.LoadImage(WritePicture().c_str()));
    CMaterial* textured = library.CreateMaterial();
    textured->SetTexture(texture);
    for (int i = 0; i < 3; ++i)
        cube->GetFaceList().GetAt(i)->m_Material = textured;
    Elements().ToggleSelection(tri->GetID());
    m_View.GetHoverList()->Add(torus->GetFaceList().GetAt(3)->GetID());
    m_View.GetCamera()->SetLookAt(kzVec3d(2, 2.5, 3), kzVec3d(0.3, 0, 0), kzVec3d(0, 1, 0));

    testing::internal::CaptureStdout();  // the texture lines of every textured frame
    const uint32_t modes[] = {0x8, 0x2000, 0xC, 0x4, 0x4 | 0x20, 0x200, 0xC | 0x200, 0x10, 0x2008};
    for (uint32_t mode : modes) {
        m_View.SetFlags(mode);
        char name[16];
        std::snprintf(name, sizeof name, "mode 0x%X", mode);
        ExpectLikeTheWalk(name);
    }
    // The selected and the hovered solid both highlighted in full.
    m_View.GetHoverList()->Add(torus->GetID());
    m_View.SetFlags(0xC);
    ExpectLikeTheWalk("solid highlights");
    // A reconstruction's new mesh, drawn over the scene.
    m_View.m_pNewMesh = cube;
    m_View.SetFlags(0x10000 | 0x4 | 0x200 | 0x2000);
    ExpectLikeTheWalk("new mesh");
    m_View.Render();
    testing::internal::GetCapturedStdout();
    EXPECT_GT(m_View.GetDrawArraysBytes(), 0u);
}

// Each change is made the way the program makes it, then the next frame is
// held to the walk of the changed model and must differ from the frame
// before the change.
TEST_F(RendererArrays, EachChangeShowsInTheNextFrame)
{
    CBrepSolid* torus = AddTorus();
    CBrepVertex* vertex = torus->GetVertexList().GetAt(30);
    CMaterial* red = Colour(1, 0, 0);
    LookFromFront(4);

    // Each row's mode is shown before the change; a change of mode is made
    // by the row itself.
    struct Change {
        const char* name;
        uint32_t mode;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a move step of the vertex tool", 0xC,
         [&] {
             Elements().SetSelectionMode(kSelectVertex);
             Elements().ToggleSelection(vertex->GetID());
             CIAMoveVertexCommand move;
             move.SetElementManager(&Elements());
             move.SetDirection(kzVec3d(0.3, 0.3, 0));
             move.SetDistance(1);
             move.SaveOldPositions();
             move.Execute();
         }},
        // Under the selection's highlight a selected vertex's own point is
        // hidden: unselecting shows whether it is still drawn.
        {"a vertex unselected in the points", 0x200, [&] { Elements().ToggleSelection(vertex->GetID()); }},
        {"faces' material, set by a command", 0x8,
         [&] {
             for (int i = 0; i < torus->GetFaceList().Size(); i += 3)
                 torus->GetFaceList().GetAt(i)->m_Material = red;
             Elements().NoteModelChange();
         }},
        {"the colours of that material, edited in the dialog", 0x8,
         [&] { red->m_Diffuse = red->m_Ambient = kzVec3f(0, 1, 0); }},
        {"vertex normals for face normals", 0x8, [&] { m_View.SetFlags(0x2000); }},
        {"points for the wireframe", 0x4, [&] { m_View.SetFlags(0x200); }},
        {"edges marked", 0x4,
         [&] {
             for (int i = 0; i < torus->GetEdgeList().Size(); i += 5)
                 torus->GetEdgeList().GetAt(i)->m_Marked = true;
         }},
        {"the model rebuilt, moved", 0xC,
         [&] {
             // As the adaptive subdivision does: the element manager is
             // cleared and refilled, its pools likely handing the new model
             // the old one's memory.
             m_pWorkspace->m_SceneManager.Clear();
             Elements().Clear();
             EXPECT_NE(AddCube(0.2, 1.2), nullptr);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        m_View.SetFlags(c.mode);
        m_View.Render();
        const std::vector<unsigned char> before = ReadFrame();
        c.make();
        m_View.Render();
        const std::vector<unsigned char> after = ReadFrame();
        EXPECT_GT(Compare(before, after).pixels, 0) << "the change is not visible";
        ExpectLikeTheWalk(c.name);
    }
}

// A model that is gone is forgotten with its arrays: a new workspace of the
// same shapes at the same addresses draws its own model.
TEST_F(RendererArrays, AnotherWorkspaceDrawsItsOwnModel)
{
    AddCube();
    m_View.Render();
    auto fresh = std::make_unique<CWorkspace>();
    m_pWorkspace = nullptr;  // the old model goes first
    fresh->SetView(&m_View);
    m_pWorkspace = std::move(fresh);
    AddCube(-0.5, 0.1);
    ExpectLikeTheWalk("new workspace");
}

}  // namespace
