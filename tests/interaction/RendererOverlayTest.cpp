// The renderer's overlays: grid, axes, octree leaves, point cloud, cloud
// normals, projection points and lines, new mesh and splats, seen from
// straight above so that world positions land on known pixels.

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/OCTNODE.h"
#include "model/Splat.h"

namespace {

using namespace rendertest;

class RendererOverlay : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        LookFromAbove();
    }
};

TEST_F(RendererOverlay, GridLinesEveryHalfUnitButNoneThroughTheOrigin)
{
    m_View.SetFlags(0x1);
    m_View.Render();
    SaveFrame("overlay_grid");
    // Lines at t = +-0.25, +-0.75 ... in both directions.
    EXPECT_TRUE(ColourNear(kzVec3d(0.1, 0, 0.25), kGrid));
    EXPECT_TRUE(ColourNear(kzVec3d(0.1, 0, -0.75), kGrid));
    EXPECT_TRUE(ColourNear(kzVec3d(0.25, 0, 0.1), kGrid));
    EXPECT_EQ(AtPoint(kzVec3d(0.1, 0, 0.0)), kBlack);
    EXPECT_EQ(AtPoint(kzVec3d(0.0, 0, 0.1)), kBlack);
}

TEST_F(RendererOverlay, AxesEndAtFiveAndTheModelCoversThem)
{
    m_View.SetFlags(0x2);
    m_View.Render();
    EXPECT_TRUE(ColourNear(kzVec3d(2, 0, 0), kRed));
    EXPECT_TRUE(ColourNear(kzVec3d(0, 0, 2), kBlue));
    EXPECT_TRUE(ColourNear(kzVec3d(4.95, 0, 0), kRed));
    EXPECT_FALSE(ColourNear(kzVec3d(5.1, 0, 0), kRed, 1));
    EXPECT_FALSE(ColourNear(kzVec3d(2, 0, 0.1), kRed, 1));
    // The arrow head spreads across the axis near its tip.
    EXPECT_TRUE(ColourNear(kzVec3d(4.9, 0, 0.04), kRed));

    // Drawn before the model with depth testing: the cube hides them.
    AddCube(-1, 1);
    m_View.SetFlags(0x2 | 0x8);
    m_View.Render();
    SaveFrame("overlay_axes_cube");
    EXPECT_NE(AtPoint(kzVec3d(0.5, 0, 0)), kRed);
    EXPECT_TRUE(ColourNear(kzVec3d(3, 0, 0), kRed));
}

TEST_F(RendererOverlay, PointCloudIsRedAtTheCloudsPoints)
{
    m_View.m_PointCloud.Add(kzVec3d(1, 0, 1));
    m_View.m_PointCloud.Add(kzVec3d(-2, 0, 0.5));
    m_View.Render();
    EXPECT_EQ(LitPixels(), 0);
    m_View.TogglePointCloud();
    EXPECT_TRUE(ColourNear(kzVec3d(1, 0, 1), kRed));
    EXPECT_TRUE(ColourNear(kzVec3d(-2, 0, 0.5), kRed));
    // Point size 2: a handful of pixels each.
    EXPECT_GE(LitPixels(), 2);
    EXPECT_LE(LitPixels(), 8);
}

TEST_F(RendererOverlay, ProjectionPointsAndLinesNeedParallelLists)
{
    m_View.m_PointCloud.Add(kzVec3d(-2, 0, 0));
    m_View.m_PointCloud.Add(kzVec3d(0, 0, 2));
    m_View.SetFlags(0x8000 | 0x1000);
    // Cloud without projection points or normals: nothing, no failure.
    EXPECT_EQ(m_View.Render(), 0);
    EXPECT_EQ(LitPixels(), 0);

    m_View.m_ProjectedPoints.Add(kzVec3d(2, 0, 0));
    m_View.m_ProjectedPoints.Add(kzVec3d(0, 0, -2));
    m_View.SetFlags(0x4000);
    m_View.Render();
    EXPECT_TRUE(ColourNear(kzVec3d(2, 0, 0), kProjected));

    m_View.SetFlags(0x8000);
    m_View.Render();
    SaveFrame("overlay_projection_lines");
    // Stippled blue line from (-2, 0, 0) to (2, 0, 0): every other pixel
    // along it is left dark.
    int blue = 0;
    int dark = 0;
    const Pixel from = Project(kzVec3d(-1, 0, 0));
    for (int x = from.x; x < from.x + 20; ++x) {
        bool hit = false;
        for (int dy = -1; dy <= 1; ++dy)
            hit = hit || At(x, from.y + dy) == kBlue;
        blue += hit;
        dark += !hit;
    }
    EXPECT_GE(blue, 8);
    EXPECT_GE(dark, 8);
}

TEST_F(RendererOverlay, CloudNormalsAreShortCyanLines)
{
    m_View.m_PointCloud.Add(kzVec3d(0, 0, 0));
    m_View.m_PointNormals.Add(kzVec3d(20, 0, 0));  // 0.05 x 20 = 1 unit long
    m_View.SetFlags(0x1000);
    m_View.Render();
    EXPECT_TRUE(ColourNear(kzVec3d(0.5, 0, 0), kCyan));
    EXPECT_FALSE(ColourNear(kzVec3d(1.5, 0, 0), kCyan, 1));
}

TEST_F(RendererOverlay, OctreeDrawsLeafBoxesOnly)
{
    m_View.SetFlags(0x400);
    EXPECT_EQ(m_View.Render(), 0);  // no root yet
    EXPECT_EQ(LitPixels(), 0);

    // A root split in eight, one child missing and one of them split again.
    COCTNODE nodes[9];
    COCTNODE& root = nodes[0];
    root.m_MaxCorner = kzVec3d(2, 2, 2);
    root.m_MinCorner = kzVec3d(-2, -2, -2);
    root.m_bLeaf = false;
    for (int i = 0; i < 8; ++i) {
        COCTNODE& child = nodes[i + 1];
        const double x = (i & 1) ? 0 : -2;
        const double y = (i & 2) ? 0 : -2;
        const double z = (i & 4) ? 0 : -2;
        child.m_MinCorner = kzVec3d(x, y, z);
        child.m_MaxCorner = kzVec3d(x + 2, y + 2, z + 2);
        child.m_pParent = &root;
        root.m_pChildren[i] = &child;
    }
    // Octants with x > 0 and z > 0 are missing from above: only the two
    // children there would draw the quarter's inner edges.
    root.m_pChildren[5] = nullptr;
    root.m_pChildren[7] = nullptr;
    m_View.m_pOctreeRoot = &root;
    m_View.Render();
    SaveFrame("overlay_octree");
    EXPECT_TRUE(ColourNear(kzVec3d(-1, 0, 0), kCyan));  // inner edge at z = 0
    EXPECT_TRUE(ColourNear(kzVec3d(-2, 0, 1), kCyan));  // outer edge
    // The root's own box is not drawn: its edge at x = 2, z > 0 lies only on
    // the missing children.
    EXPECT_FALSE(ColourNear(kzVec3d(2, 0, 1), kCyan));
    m_View.m_pOctreeRoot = nullptr;
}

TEST_F(RendererOverlay, SplatIsAGreenOutline)
{
    CSplat splat;
    splat.m_Corners[0] = kzVec3d(0, 0, 0);
    splat.m_Corners[1] = kzVec3d(1, 0, 0);
    splat.m_Corners[2] = kzVec3d(1, 0, 1);
    splat.m_Corners[3] = kzVec3d(0, 0, 1);
    m_pWorkspace->m_SceneManager.GetSplatList().Add(splat);
    m_View.Render();
    EXPECT_EQ(LitPixels(), 0);
    m_View.ToggleSplats();
    for (const kzVec3d& side : {kzVec3d(0.5, 0, 0), kzVec3d(1, 0, 0.5), kzVec3d(0.5, 0, 1),
                                kzVec3d(0, 0, 0.5)})
        EXPECT_TRUE(ColourNear(side, kGreen));
    EXPECT_EQ(AtPoint(kzVec3d(0.5, 0, 0.5)), kBlack);
}

TEST_F(RendererOverlay, NewMeshIsBlueAndForgottenWhenItsManagerIsCleared)
{
    CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
    CDSList<kzVec3d> p;
    for (const kzVec3d& v : {kzVec3d(-1, 0, 1), kzVec3d(1, 0, 1), kzVec3d(0, 0, -1)})
        p.Add(v);
    CDSList<int> corners;
    for (int i : {1, 2, 3})
        corners.Add(i);
    CDSList<int> counts;
    counts.Add(3);
    CBrepSolid* mesh = elements.BuildSolid(p, corners, counts, false);
    ASSERT_NE(mesh, nullptr);
    mesh->UpdateNormals();
    m_View.m_pNewMesh = mesh;  // as a reconstruction command hands it over
    m_View.SetFlags(0x10000);
    m_View.Render();
    // Lit with the highlight's diffuse blue (the ambient part stays grey).
    const Rgb c = AtPoint(kzVec3d(0, 0, 0.3));
    EXPECT_GT(c[2], 2 * c[0]);
    EXPECT_EQ(c[0], c[1]);

    // The element manager is cleared (an import, adaptive subdivision): the
    // overlay must not read the deleted solid.
    elements.Clear();
    EXPECT_EQ(m_View.Render(), 0);
    EXPECT_EQ(m_View.m_pNewMesh, nullptr);
    EXPECT_EQ(LitPixels(), 0);

    // The workspace's own clear forgets it at once, with the hover list.
    CBrepSolid* again = elements.BuildSolid(p, corners, counts, false);
    m_View.m_pNewMesh = again;
    m_View.GetHoverList()->Add(again->GetID());
    m_pWorkspace->Clear();
    EXPECT_EQ(m_View.m_pNewMesh, nullptr);
    EXPECT_EQ(m_View.GetHoverList()->Size(), 0);
}

}  // namespace
