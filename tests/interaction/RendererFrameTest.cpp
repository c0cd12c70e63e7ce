// The renderer's frame: flag word and toggles, status-bar counts, viewport
// and aspect, context handling, the original-model switch, lights' console
// lines. Drawn offscreen on a real OpenGL context and probed pixel by pixel.

#include "RenderFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "model/DSBrep.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "platform/StatusPane.h"

namespace {

using namespace rendertest;

using RendererFrame = RenderTest;

TEST_F(RendererFrame, NewRendererDrawsWireframeAndFaceShadingOnBlack)
{
    EXPECT_EQ(m_View.GetDisplayFlags(), 0xCu);
    AddCube();
    m_View.Render();
    SaveFrame("frame_default_cube");

    EXPECT_EQ(At(2, 2), kBlack);
    // The front-top corner edge seen from (10, 4, 10) is drawn in the
    // wireframe colour over the shaded faces.
    EXPECT_TRUE(ColourNear(kzVec3d(0, 1, 1), kEdge));
    // Face centres are lit grey (white default material, white lights).
    for (const kzVec3d& centre : {kzVec3d(1, 0, 0), kzVec3d(0, 1, 0), kzVec3d(0, 0, 1)}) {
        const Rgb c = AtPoint(centre);
        EXPECT_GT(c[0], 20);
        EXPECT_EQ(c[0], c[1]);
        EXPECT_EQ(c[1], c[2]);
    }
}

TEST_F(RendererFrame, FlagTable)
{
    // Face and vertex normal shading exclude each other; turning either off
    // leaves both off.
    m_View.ToggleVertexNormalMode();
    EXPECT_EQ(m_View.GetDisplayFlags(), 0x4u | 0x2000u);
    m_View.ToggleFaceNormalMode();
    EXPECT_EQ(m_View.GetDisplayFlags(), 0x4u | 0x8u);
    m_View.ToggleFaceNormalMode();
    EXPECT_EQ(m_View.GetDisplayFlags(), 0x4u);

    // Texture mode clears wireframe, points and both normal modes and stays.
    m_View.SetFlags(0x4 | 0x8 | 0x200 | 0x2000 | 0x1 | 0x800);
    m_View.ShowTexture();
    EXPECT_EQ(m_View.GetDisplayFlags(), 0x10u | 0x1u | 0x800u);
    m_View.ShowTexture();
    EXPECT_EQ(m_View.GetDisplayFlags(), 0x10u | 0x1u | 0x800u);

    // Every other toggle flips exactly its own bit.
    struct Toggle {
        void (CGlint3DView::*toggle)();
        uint32_t bit;
    };
    const Toggle toggles[] = {
        {&CGlint3DView::ToggleGrid, 0x1},          {&CGlint3DView::ToggleAxes, 0x2},
        {&CGlint3DView::ToggleWireframe, 0x4},     {&CGlint3DView::ToggleLineSmooth, 0x40},
        {&CGlint3DView::TogglePolygonSmooth, 0x80}, {&CGlint3DView::ToggleBlend, 0x100},
        {&CGlint3DView::TogglePoints, 0x200},      {&CGlint3DView::ToggleOctree, 0x400},
        {&CGlint3DView::TogglePointCloud, 0x800},  {&CGlint3DView::TogglePointNormals, 0x1000},
        {&CGlint3DView::ToggleProjectedPoints, 0x4000},
        {&CGlint3DView::ToggleProjectionLines, 0x8000},
        {&CGlint3DView::ToggleNewMesh, 0x10000},   {&CGlint3DView::ToggleSplats, 0x20000},
    };
    for (const Toggle& t : toggles) {
        m_View.SetFlags(0xC);
        (m_View.*t.toggle)();
        EXPECT_EQ(m_View.GetDisplayFlags(), 0xCu ^ t.bit) << std::hex << t.bit;
        (m_View.*t.toggle)();
        EXPECT_EQ(m_View.GetDisplayFlags(), 0xCu) << std::hex << t.bit;
    }
}

TEST_F(RendererFrame, EachToggleRendersExactlyOnceAndSetFlagsNever)
{
    AddCube();
    void (CGlint3DView::*const toggles[])() = {
        &CGlint3DView::ToggleGrid,           &CGlint3DView::ToggleAxes,
        &CGlint3DView::ToggleWireframe,      &CGlint3DView::ToggleFaceNormalMode,
        &CGlint3DView::ToggleVertexNormalMode, &CGlint3DView::ShowTexture,
        &CGlint3DView::ToggleLineSmooth,     &CGlint3DView::TogglePolygonSmooth,
        &CGlint3DView::ToggleBlend,          &CGlint3DView::TogglePoints,
        &CGlint3DView::ToggleOctree,         &CGlint3DView::TogglePointCloud,
        &CGlint3DView::TogglePointNormals,   &CGlint3DView::ToggleProjectedPoints,
        &CGlint3DView::ToggleProjectionLines, &CGlint3DView::ToggleNewMesh,
        &CGlint3DView::ToggleSplats,         &CGlint3DView::ToggleOriginalModel,
    };
    for (auto toggle : toggles) {
        const int before = m_pCounting->Swaps();
        (m_View.*toggle)();
        EXPECT_EQ(m_pCounting->Swaps(), before + 1);
    }
    const int before = m_pCounting->Swaps();
    m_View.SetFlags(0x3);
    EXPECT_EQ(m_pCounting->Swaps(), before);
}

TEST_F(RendererFrame, StatusPanesCountTheModelOrShowZero)
{
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneVertexCount), "顶点数: 0");
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 0");

    CBrepSolid* cube = AddCube();
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneVertexCount), "顶点数: 8");
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 6");
    EXPECT_EQ(platform::StatusPaneWriteCount(platform::kPaneVertexCount), 2);

    // A selected solid wins over the first leaf while faces are shaded.
    CBrepSolid* tetra = AddSolid({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                 {1, 3, 2, 1, 2, 4, 1, 4, 3, 2, 3, 4}, {3, 3, 3, 3});
    m_pWorkspace->m_ElementManager.ToggleSelection(tetra->GetID());
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneVertexCount), "顶点数: 4");
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 4");
    // Only highlighted solids count: in wireframe-only mode the first leaf
    // is counted again.
    m_View.SetFlags(0x4);
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 6");

    // A hidden first leaf (the model a simplification replaced) is not the
    // model on screen: the first shown one is counted, or none.
    m_pWorkspace->m_ElementManager.ToggleSelection(tetra->GetID());
    LeafOf(cube)->SetVisible(false);
    cube->SetVisible(false);
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 4");
    LeafOf(tetra)->SetVisible(false);
    m_View.Render();
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 0");
}

TEST_F(RendererFrame, EveryFrameSetsTheViewportFromTheCamera)
{
    AddCube();
    m_View.Render();
    const Rgb centre = At(kWidth / 2, kHeight / 2);
    ASSERT_NE(centre, kBlack);
    // Another user of the context (the projection sampling) leaves an
    // 800 x 600 viewport behind.
    ASSERT_EQ(m_View.MakeCurrent(), 0);
    glViewport(0, 0, 800, 600);
    ASSERT_EQ(m_View.ReleaseCurrent(), 0);
    m_View.Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), centre);
    EXPECT_EQ(At(2, 2), kBlack);
}

TEST_F(RendererFrame, ResizeSetsAspectAndSizeButAZeroHeightKeepsTheAspect)
{
    m_View.Resize(0, 0, 300, 200);
    EXPECT_FLOAT_EQ(m_View.GetCamera()->GetAspect(), 1.5f);
    EXPECT_EQ(m_View.GetCamera()->GetWidth(), 300);
    EXPECT_EQ(m_View.GetCamera()->GetHeight(), 200);
    m_View.Resize(0, 0, 300, 0);
    EXPECT_FLOAT_EQ(m_View.GetCamera()->GetAspect(), 1.5f);
    EXPECT_EQ(m_View.GetCamera()->GetHeight(), 0);
    // A frame of a minimised window draws nothing and does not fail.
    EXPECT_EQ(m_View.Render(), 0);
}

TEST_F(RendererFrame, OriginalModelSwitchWithoutAModelDoesNothing)
{
    const int before = m_pCounting->Swaps();
    m_View.ToggleOriginalModel();
    EXPECT_FALSE(m_View.IsOriginalModelVisible());
    EXPECT_EQ(m_pCounting->Swaps(), before);

    CBrepSolid* cube = AddCube();
    EXPECT_TRUE(m_View.IsOriginalModelVisible());
    m_View.ToggleOriginalModel();
    EXPECT_FALSE(m_View.IsOriginalModelVisible());
    EXPECT_FALSE(LeafOf(cube)->IsVisible());
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(RendererFrame, LightsWriteConsoleLinesOnlyForAmbientAndSpecular)
{
    testing::internal::CaptureStdout();
    m_View.Render();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    CGlint3DLight* aid = m_pWorkspace->m_SceneManager.GetLightList().GetAt(1);
    aid->m_bAmbient = true;
    aid->m_Ambient = kzVec3f(0.5f, 0.25f, 1.0f);
    aid->m_bSpecular = true;
    aid->m_Specular = kzVec3f(0.1f, 0.2f, 0.3f);
    testing::internal::CaptureStdout();
    m_View.Render();
    m_View.Render();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ambient:(0.5,0.25,1)\nSpecular:(0.1,0.2,0.3)\n"
              "Ambient:(0.5,0.25,1)\nSpecular:(0.1,0.2,0.3)\n");
}

TEST_F(RendererFrame, ContextCreationNeedsASurface)
{
    CGlint3DView view;
    EXPECT_EQ(view.CreateContext(nullptr), -1);
    EXPECT_EQ(view.CreateContext(m_pCounting.get()), 0);
    EXPECT_EQ(view.GetHDC(), m_pCounting.get());
    EXPECT_TRUE(view.DestroyContext());
    EXPECT_EQ(view.GetHDC(), nullptr);
}

TEST_F(RendererFrame, BindingAWorkspaceForgetsTheOldModelsPointers)
{
    CBrepSolid* cube = AddCube();
    m_View.m_pNewMesh = cube;
    m_View.GetHoverList()->Add(cube->GetID());

    auto fresh = std::make_unique<CWorkspace>();
    fresh->SetView(&m_View);
    EXPECT_EQ(m_View.GetWorkspace(), fresh.get());
    EXPECT_EQ(m_View.m_pNewMesh, nullptr);
    EXPECT_EQ(m_View.GetHoverList()->Size(), 0);
    m_pWorkspace = std::move(fresh);  // the old workspace and its cube go
    m_View.SetFlags(0xC | 0x10000);
    EXPECT_EQ(m_View.Render(), 0);
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(RendererFrame, WorkspaceDestroyedWhileBoundUnbindsItself)
{
    AddCube();
    m_pWorkspace.reset();
    EXPECT_EQ(m_View.GetWorkspace(), nullptr);
    EXPECT_EQ(m_View.Render(), 0);
    EXPECT_EQ(platform::StatusPaneText(platform::kPaneFaceCount), "面片数: 0");
}

}  // namespace
