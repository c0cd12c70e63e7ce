#pragma once
// The OpenGL renderer of the view: the context it draws with, the camera,
// the display flag word and the overlay data that the reconstruction
// commands hand over. Everything is drawn by one synchronous entry, Render,
// with fixed-function OpenGL 1.1.
//
// Each frame walks the scene, the lights, the splats and the selection of
// the workspace it is bound to. The solids themselves are drawn from
// client-side vertex arrays kept between frames (see DrawArrays.h) while
// the element manager's revisions stay the same; everything else, and any
// solid whose arrays cannot be had, is drawn in immediate mode.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "interaction/Camera.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "model/DSBrepFwd.h"

namespace platform {
class GLSurface;
}

class CWorkspace;
class CMANSceneManager;
class CMANBrepElementManager;
class COCTNODE;
class CSceneGroup;
class CSceneLeaf;
class CMaterial;
class CSplat;
class CDrawArrays;
struct CFaceArrays;

// Bits of the display flag word.
namespace view {
constexpr uint32_t kGrid = 0x1;
constexpr uint32_t kAxes = 0x2;
constexpr uint32_t kWireframe = 0x4;
constexpr uint32_t kFaceNormals = 0x8;
constexpr uint32_t kTexture = 0x10;
constexpr uint32_t kBoundaryEdges = 0x20;
constexpr uint32_t kLineSmooth = 0x40;
constexpr uint32_t kPolygonSmooth = 0x80;
constexpr uint32_t kBlend = 0x100;
constexpr uint32_t kPoints = 0x200;
constexpr uint32_t kOctree = 0x400;
constexpr uint32_t kPointCloud = 0x800;
constexpr uint32_t kPointNormals = 0x1000;
constexpr uint32_t kVertexNormals = 0x2000;
constexpr uint32_t kProjectedPoints = 0x4000;
constexpr uint32_t kProjectionLines = 0x8000;
constexpr uint32_t kNewMesh = 0x10000;
constexpr uint32_t kSplats = 0x20000;
// Wireframe and face-normal shading.
constexpr uint32_t kDefaultFlags = kWireframe | kFaceNormals;
}  // namespace view

class CGlint3DView {
public:
    CGlint3DView();
    ~CGlint3DView();
    CGlint3DView(const CGlint3DView&) = delete;
    CGlint3DView& operator=(const CGlint3DView&) = delete;

    // ---- Overlay slots, written directly by the reconstruction commands ----
    // Not owned: the octree stays with the command that built it.
    COCTNODE* m_pOctreeRoot = nullptr;
    // Appended to, never emptied, by the commands.
    CDSList<kzVec3d> m_PointCloud;
    // One normal per cloud point (same index).
    CDSList<kzVec3d> m_PointNormals;
    // One projection point per cloud point (same index).
    CDSList<kzVec3d> m_ProjectedPoints;
    // A solid of the bound workspace's element manager, not owned. Dropped
    // when that manager no longer holds it (see ForgetModel).
    CBrepSolid* m_pNewMesh = nullptr;

    // ---- Set-up and binding ----
    // Takes the surface to draw on (not owned; it must outlive the renderer's
    // use of it). 0 on success, -1 when there is none.
    int CreateContext(platform::GLSurface* surface);
    // Lets go of the surface; false when there was none.
    bool DestroyContext();
    // Fixed OpenGL state: depth test (less or equal), back faces culled,
    // smooth shading.
    void InitGL();
    // Viewport and camera aspect and size; does not render. A height of 0
    // (a minimised window) keeps the previous aspect.
    void Resize(int x, int y, int width, int height);

    // Binding a workspace forgets the new-mesh overlay and the hover list,
    // which belong to the model of the workspace bound before.
    void SetWorkspace(CWorkspace* workspace);
    CWorkspace* GetWorkspace() const { return m_pWorkspace; }
    // Opaque handle of the window that dialogs and pop-up menus belong to.
    void SetParentWnd(void* window) { m_pParentWnd = window; }
    void* GetWnd() const { return m_pParentWnd; }

    // Drops what points into the current model: the new-mesh overlay and the
    // elements under the cursor. Called whenever the model is replaced.
    void ForgetModel();

    // ---- Context handling (also used by the splat tool and the projection
    // sampling) ----
    // 0, or -1 after a debug trace when the context cannot be made current
    // or released.
    int MakeCurrent();
    int ReleaseCurrent();
    // The surface the frames are drawn on.
    platform::GLSurface* GetHDC() const { return m_pSurface; }
    void SwapBuffers();

    // ---- Drawing ----
    // The one render entry: frame set-up, scene, splats, swap. 0, or -1
    // when there is no context to draw with.
    int Render();

    // Each toggle flips its bit (with the side effects below) and renders
    // once.
    void ToggleGrid();
    void ToggleAxes();
    void ToggleWireframe();
    // Setting face-normal shading clears vertex-normal shading and the other
    // way round.
    void ToggleFaceNormalMode();
    void ToggleVertexNormalMode();
    // Textured drawing: clears wireframe, points and both normal modes, sets
    // the texture bit; stays on.
    void ShowTexture();
    void ToggleLineSmooth();
    void TogglePolygonSmooth();
    void ToggleBlend();
    void TogglePoints();
    void ToggleOctree();
    void TogglePointCloud();
    void TogglePointNormals();
    void ToggleProjectedPoints();
    void ToggleProjectionLines();
    void ToggleNewMesh();
    void ToggleSplats();

    uint32_t GetDisplayFlags() const { return m_nFlags; }
    // Replaces the flag word; does not render.
    void SetFlags(uint32_t flags) { m_nFlags = flags; }

    // The visibility of the first node under the scene root (the model as it
    // was before the last processing command). Without such a node the
    // toggle does nothing and the query answers false.
    void ToggleOriginalModel();
    bool IsOriginalModelVisible();

    // One splat outline, for the splat tool's rubber band (context current).
    void DrawSplat(CSplat splat);

    // Solids from the kept vertex arrays (the default), or walked in
    // immediate mode every frame: the reference the arrays are held to.
    void SetDrawArrays(bool on) { m_bDrawArrays = on; }
    bool GetDrawArrays() const { return m_bDrawArrays; }
    // Bytes the kept arrays hold.
    std::size_t GetDrawArraysBytes() const;

    // ---- Pass-throughs to the bound workspace ----
    CMANSceneManager* GetSceneManager();
    CMANBrepElementManager* GetElementManager() { return ElementManager(); }
    uint32_t GetSelectionMode();
    void SetSelectionMode(uint32_t mode);
    void ToggleSelection(uint32_t id);
    CDSList<uint32_t>* GetHoverList() { return &m_HoverList; }
    CCamera* GetCamera() { return &m_Camera; }

private:
    // Frame set-up and its overlays.
    void SetupFrame();
    void SetupLights();
    void SetupSmoothing();
    void DrawOverlays();
    void DrawGrid();
    void DrawAxes();
    void DrawOctree(COCTNODE* node);
    void DrawPointCloud();
    void DrawPointNormals();
    void DrawProjectedPoints();
    void DrawProjectionLines();
    void DrawNewMesh();
    void DrawSplats();

    // Scene.
    void DrawScene();
    void DrawNode(CSceneGroup* group);
    static CBrepSolid* FirstShownSolid(CSceneGroup* root);
    void DrawLeaf(CSceneLeaf* leaf);
    void DrawEdges(CBrepSolid* solid);
    void DrawFaces(CBrepSolid* solid);
    void DrawTexturedFaces(CBrepSolid* solid);
    void DrawPoints(CBrepSolid* solid);
    void SetMaterial(const CMaterial* material);
    bool DrawEdgeArrays(CBrepSolid* solid);
    bool DrawFaceArrays(CBrepSolid* solid, const CMaterial* fallback);
    bool DrawTexturedArrays(CBrepSolid* solid);
    bool DrawPointArrays(CBrepSolid* solid);
    const CFaceArrays* FaceArrays(CBrepSolid* solid);
    void DrawHighlights(const CDSList<uint32_t>& ids, bool selection);
    void DrawSelectedVertex(CBrepVertex* vertex, bool selection);
    void DrawSelectedEdge(CBrepEdge* edge, bool selection);
    void DrawSelectedFace(CBrepFace* face, bool selection);
    void DrawSelectedSolid(CBrepSolid* solid, bool selection);
    void CreateTextures();
    void DeleteTextures();
    void ShowStatusCounts();

    void Toggle(uint32_t bit);
    CMANBrepElementManager* ElementManager();
    CSceneGroup* Root();
    void DropStaleNewMesh();

    platform::GLSurface* m_pSurface = nullptr;
    uint32_t m_nFlags = view::kDefaultFlags;
    kzVec3f m_ClearColor;
    CWorkspace* m_pWorkspace = nullptr;
    CCamera m_Camera;
    CDSList<uint32_t> m_HoverList;
    void* m_pParentWnd = nullptr;
    // The solid whose counts the status bar shows, chosen during the scene.
    CBrepSolid* m_pStatusSolid = nullptr;
    std::unique_ptr<CDrawArrays> m_pArrays;
    bool m_bDrawArrays = true;
};
