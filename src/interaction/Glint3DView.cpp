/*
 * Renders the workspace's scene with the fixed-function OpenGL pipeline. Render makes the
 * surface's context current, drops a new-mesh pointer its element manager no longer lists, opens a
 * frame of the kept vertex arrays, sets camera, lights, clear and overlays, and walks the scene
 * tree drawing each visible solid's wireframe, shaded or textured faces and points; then come the
 * selection and hover highlights and the splats, the array frame is closed and the buffers
 * swapped. Each solid pass first tries the arrays from CDrawArrays and falls back to walking the
 * half-edges in immediate mode. Toggles flip bits of m_nFlags and redraw at once.
 */
#include "interaction/Glint3DView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "interaction/DrawArrays.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/Material.h"
#include "model/OCTNODE.h"
#include "model/Splat.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "platform/Debug.h"
#include "platform/GLSurface.h"
#include "platform/StatusPane.h"

namespace {

using drawing::EdgeEnds;
using drawing::OuterRing;

// Wrappers below send a double vector as one vertex or normal, and three floats as the current
// colour.
void Vertex(const kzVec3d& p)
{
    glVertex3d(p.x(), p.y(), p.z());
}

void Normal(const kzVec3d& n)
{
    glNormal3d(n.x(), n.y(), n.z());
}

void Colour(float r, float g, float b)
{
    glColor3f(r, g, b);
}

// Either normal mode means shaded faces; DrawLeaf draws textured faces only when this answers
// false.
bool HasFaceShading(uint32_t flags)
{
    return (flags & (view::kFaceNormals | view::kVertexNormals)) != 0;
}

// Whether the ring closes after exactly three half-edges.
bool IsTriangle(CBrepHalfEdge* first)
{
    CBrepHalfEdge* second = first->GetNext();
    CBrepHalfEdge* third = second ? second->GetNext() : nullptr;
    // Checking third and second against first keeps rings of one or two half-edges out, and a null
    // next anywhere answers false: a→b→c→a passes, while a→b→a fails on third != first.
    return third && third != first && second != first && third->GetNext() == first;
}

// Calls corner(h) for every half-edge of the ring from first round to it.
template <class Corner>
void WalkRing(CBrepHalfEdge* first, Corner&& corner)
{
    // The do-while visits first even in a one-half-edge ring; a null next ends an open ring where
    // it breaks off.
    CBrepHalfEdge* h = first;
    do {
        corner(h);
        h = h->GetNext();
    } while (h && h != first);
}

// Every corner of the ring, with its vertex normal where asked.
void RingCorners(CBrepHalfEdge* first, bool vertexNormals)
{
    WalkRing(first, [&](CBrepHalfEdge* h) {
        // The normal must go before its vertex: OpenGL attaches the current normal to each vertex
        // as it is sent.
        if (vertexNormals)
            Normal(h->GetVertex()->GetNormal());
        Vertex(h->GetVertex()->GetPosition());
    });
}

// One face as a polygon: the face normal first where asked, then its corners.
// A triangle goes as the face pass sends it, so that a highlight drawn over
// the face meets exactly the depths of the face and covers it whole.
void FacePolygon(CBrepFace* face, CBrepHalfEdge* first, bool faceNormals, bool vertexNormals)
{
    // Sent before glBegin, the face normal stays current for every corner that sends none of its
    // own.
    if (faceNormals)
        Normal(face->GetNormal());
    glBegin(IsTriangle(first) ? GL_TRIANGLES : GL_POLYGON);
    RingCorners(first, vertexNormals);
    glEnd();
}

// Client-side arrays for one batch: positions, and normals and texture
// coordinates where given. Switched off again after the batch, so no other
// user of the context inherits them.
void ArraysOn(const std::vector<float>& positions, const std::vector<float>* normals = nullptr,
              const std::vector<float>* texCoords = nullptr)
{
    // OpenGL reads through these pointers only at the draw call, so the vectors must stay
    // unchanged until then.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals->data());
    }
    if (texCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords->data());
    }
}

void ArraysOff()
{
    // All four kinds are switched off, including the colour array some callers enable by hand, so
    // one call closes any batch.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawRange(GLenum mode, int first, int count)
{
    // An empty run makes no call.
    if (count > 0)
        glDrawArrays(mode, first, count);
}

int Corners(const std::vector<float>& positions)
{
    // Three floats per vertex: e.g. 18 floats are 6 corners, two triangles or three lines.
    return static_cast<int>(positions.size() / 3);
}

// One unlit batch of points or lines in one colour, with its own point size
// or line width (and, for lines, an optional stipple pattern); the attribute
// and the lighting are restored afterwards.
template <class Body>
void UnlitBatch(GLenum mode, float size, const float rgb[3], Body&& body,
                GLushort stipple = 0)
{
    // Only the point or line attribute group is saved; lighting is switched back on at the end
    // whatever it was before the call.
    const bool points = mode == GL_POINTS;
    glDisable(GL_LIGHTING);
    glPushAttrib(points ? GL_POINT_BIT : GL_LINE_BIT);
    if (points)
        glPointSize(size);
    else
        glLineWidth(size);
    if (stipple) {
        // Repeat factor 1 makes each pattern bit cover one pixel, so 0xAAAA alternates lit and
        // dark pixels.
        glLineStipple(1, stipple);
        glEnable(GL_LINE_STIPPLE);
    }
    Colour(rgb[0], rgb[1], rgb[2]);
    glBegin(mode);
    body();
    glEnd();
    if (stipple)
        glDisable(GL_LINE_STIPPLE);
    glPopAttrib();
    glEnable(GL_LIGHTING);
}

// A set of points as 2-pixel dots in one colour.
void PointSet(const CDSList<kzVec3d>& points, const float rgb[3])
{
    UnlitBatch(GL_POINTS, 2.0f, rgb, [&] {
        for (int i = 0; i < points.Size(); ++i)
            Vertex(points.GetAt(i));
    });
}

// Highlight colour: red for the selection; under the cursor yellow when the
// element is selected, else blue.
void HighlightColour(bool selection, bool selected, float rgb[3])
{
    // Worked through: selection gives (1, 0, 0) whatever selected is; hover on a selected element
    // gives (1, 1, 0); hover on an unselected one (0, 0, 1).
    rgb[0] = selection || selected ? 1.0f : 0.0f;
    rgb[1] = !selection && selected ? 1.0f : 0.0f;
    rgb[2] = !selection && !selected ? 1.0f : 0.0f;
}

// Filled highlight: the highlight colour as the front diffuse material and
// the polygons pushed back a little, so edges drawn later stay on top.
template <class Body>
void HighlightFill(bool selection, bool selected, Body&& body)
{
    float rgb[3];
    HighlightColour(selection, selected, rgb);
    const GLfloat diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    // The lighting group saves the front material, so faces drawn later get their own back. The
    // offset equals the face pass's, and with the GL_LEQUAL depth test from InitGL a highlight at
    // the same depth as the face beneath passes and replaces it.
    glPushAttrib(GL_LIGHTING_BIT);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    body();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPopAttrib();
}

void ConsoleColour(const char* label, const kzVec3f& c)
{
    // The label carries the opening parenthesis: "Ambient:(" prints as Ambient:(r,g,b).
    std::cout << label << c.x() << "," << c.y() << "," << c.z() << ")" << std::endl;
}

void LightColour(GLenum light, GLenum part, const kzVec3f& c)
{
    const GLfloat rgba[4] = {c.x(), c.y(), c.z(), 1.0f};
    glLightfv(light, part, rgba);
}

}  // namespace

// m_pArrays is made here, so every method below calls into it without a check.
CGlint3DView::CGlint3DView() : m_pArrays(std::make_unique<CDrawArrays>()) {}

// A workspace that outlives its renderer must not call into it.
CGlint3DView::~CGlint3DView()
{
    if (m_pWorkspace && m_pWorkspace->GetView() == this)
        m_pWorkspace->ForgetView();
}

// ---------------------------------------------------------------------------
// Set-up and binding

int CGlint3DView::CreateContext(platform::GLSurface* surface)
{
    // Only records the surface; no OpenGL call is made until MakeCurrent. Answers -1 for a null
    // surface, 0 otherwise.
    if (!surface) {
        platform::Trace("No OpenGL surface to create the context on\n");
        return -1;
    }
    m_pSurface = surface;
    return 0;
}

bool CGlint3DView::DestroyContext()
{
    GS_ASSERT(m_pSurface);
    // Answers whether a surface was held, and forgets it either way.
    const bool had = m_pSurface != nullptr;
    m_pSurface = nullptr;
    return had;
}

void CGlint3DView::InitGL()
{
    // Needs the surface from CreateContext; if the context cannot be made current no state is set.
    if (MakeCurrent() != 0)
        return;
    // GL_LEQUAL lets a later pass at exactly the same depth win, which the highlight fills depend
    // on.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    // Back faces are culled, so a face shows only from the side its winding makes front.
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    ReleaseCurrent();
}

void CGlint3DView::Resize(int x, int y, int width, int height)
{
    // The viewport is set here only when the context can be made current; SetupFrame sets it from
    // the camera's size every frame anyway.
    if (MakeCurrent() == 0) {
        glViewport(x, y, width, height);
        ReleaseCurrent();
    }
    // A minimised window has no aspect: keep the one it had.
    if (height != 0)
        m_Camera.SetAspect(static_cast<float>(static_cast<double>(width) / height));
    m_Camera.SetWidth(width);
    m_Camera.SetHeight(height);
}

void CGlint3DView::SetWorkspace(CWorkspace* workspace)
{
    // The workspace drawn before is no longer this renderer's.
    if (m_pWorkspace && m_pWorkspace != workspace && m_pWorkspace->GetView() == this)
        m_pWorkspace->ForgetView();
    m_pWorkspace = workspace;
    // Pointers into the old model and the arrays built from its solids go whether or not the
    // workspace changed.
    ForgetModel();
}

void CGlint3DView::ForgetModel()
{
    // Each of these refers to solids of the bound element manager: the new mesh, the hovered ids,
    // the solid whose counts show, and the arrays kept per solid.
    m_pNewMesh = nullptr;
    m_HoverList.RemoveAll();
    m_pStatusSolid = nullptr;
    m_pArrays->Clear();
}

// ---------------------------------------------------------------------------
// Context handling

int CGlint3DView::MakeCurrent()
{
    GS_ASSERT(m_pSurface);
    // Answers 0 on success and -1 on failure, which callers here test with != 0.
    if (!m_pSurface || !m_pSurface->MakeCurrent()) {
        platform::Trace("Context activiate failed\n");
        return -1;
    }
    return 0;
}

int CGlint3DView::ReleaseCurrent()
{
    GS_ASSERT(m_pSurface);
    if (!m_pSurface || !m_pSurface->ReleaseCurrent()) {
        platform::Trace("Context deactiviate failed\n");
        return -1;
    }
    return 0;
}

void CGlint3DView::SwapBuffers()
{
    if (m_pSurface)
        m_pSurface->SwapBuffers();
}

// ---------------------------------------------------------------------------
// Render entry

int CGlint3DView::Render()
{
    // When the context cannot be made current nothing is drawn and -1 is returned.
    if (MakeCurrent() != 0)
        return -1;
    // Must come before any drawing: DrawOverlays may read m_pNewMesh, which could otherwise point
    // at a deleted solid.
    DropStaleNewMesh();
    // BeginFrame precedes every request for arrays and EndFrame follows the last, splats included,
    // so a part used anywhere in the frame, in the scene or a highlight, counts as drawn and is
    // kept.
    m_pArrays->BeginFrame(ElementManager());
    SetupFrame();
    DrawScene();
    if (m_nFlags & view::kSplats)
        DrawSplats();
    m_pArrays->EndFrame();
    SwapBuffers();
    ReleaseCurrent();
    return 0;
}

void CGlint3DView::SetupFrame()
{
    // Another user of the context (the projection sampling) may have left
    // its own viewport behind: the camera's size is the window's.
    glViewport(0, 0, m_Camera.GetWidth(), m_Camera.GetHeight());

    // The projection is rebuilt from the camera every frame, so a camera change needs only a
    // Render.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(m_Camera.GetFov(), m_Camera.GetAspect(), m_Camera.GetNear(),
                   m_Camera.GetFar());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const kzVec3d eye = m_Camera.GetEye();
    const kzVec3d center = m_Camera.GetCenter();
    const kzVec3d up = m_Camera.GetUp();
    gluLookAt(eye.x(), eye.y(), eye.z(), center.x(), center.y(), center.z(), up.x(), up.y(),
              up.z());

    // Lights are placed after gluLookAt: OpenGL transforms GL_POSITION by the current model-view
    // matrix, so positions are in world coordinates and stay put as the camera moves.
    SetupLights();
    glEnable(GL_LIGHTING);

    glClearColor(m_ClearColor.x(), m_ClearColor.y(), m_ClearColor.z(), 0.0f);
    glClearDepth(1.0);
    // The grid, axes and overlays that follow are the first geometry drawn into the cleared
    // buffers.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (m_nFlags & view::kGrid)
        DrawGrid();
    if (m_nFlags & view::kAxes)
        DrawAxes();
    SetupSmoothing();
    DrawOverlays();
}

void CGlint3DView::SetupLights()
{
    CMANSceneManager* scene = GetSceneManager();
    if (!scene)
        return;
    // 8 stays if the query fails; lights past the implementation's count are not set.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    CDSList<CGlint3DLight*>& lights = scene->GetLightList();
    for (int i = 0; i < lights.Size() && i < maxLights; ++i) {
        const CGlint3DLight* light = lights.GetAt(i);
        if (!light)
            continue;
        const GLenum id = GL_LIGHT0 + i;
        // A component whose flag is off is not sent, so the light keeps whatever that component
        // held before.
        if (light->m_bAmbient) {
            LightColour(id, GL_AMBIENT, light->m_Ambient);
            ConsoleColour("Ambient:(", light->m_Ambient);
        }
        if (light->m_bDiffuse)
            LightColour(id, GL_DIFFUSE, light->m_Diffuse);
        if (light->m_bSpecular) {
            LightColour(id, GL_SPECULAR, light->m_Specular);
            ConsoleColour("Specular:(", light->m_Specular);
        }
        const kzVec4f& p = light->m_Position;
        // The w component chooses the kind: 0 makes a directional light, any other value a
        // positional one.
        const GLfloat position[4] = {p.x, p.y, p.z, p.w};
        glLightfv(id, GL_POSITION, position);
        glEnable(id);
    }
}

void CGlint3DView::SetupSmoothing()
{
    // Each block below may switch GL_BLEND and the last one settles it: blending ends on exactly
    // when kBlend is set, whatever the two smoothing flags asked.
    if (m_nFlags & view::kPolygonSmooth) {
        glEnable(GL_POLYGON_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    } else {
        glDisable(GL_POLYGON_SMOOTH);
        glDisable(GL_BLEND);
    }
    if (m_nFlags & view::kLineSmooth) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    } else {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
    }
    if (m_nFlags & view::kBlend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void CGlint3DView::DrawOverlays()
{
    // Drawn unlit in cyan; DrawOctree itself sets no colour.
    if ((m_nFlags & view::kOctree) && m_pOctreeRoot) {
        glDisable(GL_LIGHTING);
        Colour(0, 1, 1);
        DrawOctree(m_pOctreeRoot);
        glEnable(GL_LIGHTING);
    }
    if (m_nFlags & view::kPointCloud)
        DrawPointCloud();
    if (m_nFlags & view::kPointNormals)
        DrawPointNormals();
    // Projected points need a non-empty list; the projection lines check instead that both lists
    // are the same size.
    if ((m_nFlags & view::kProjectedPoints) && m_ProjectedPoints.Size() > 0)
        DrawProjectedPoints();
    if (m_nFlags & view::kProjectionLines)
        DrawProjectionLines();
    if ((m_nFlags & view::kNewMesh) && m_pNewMesh)
        DrawNewMesh();
}

// ---------------------------------------------------------------------------
// Toggles

void CGlint3DView::Toggle(uint32_t bit)
{
    // Every toggle redraws at once; Render returns without drawing if the context fails.
    m_nFlags ^= bit;
    Render();
}

void CGlint3DView::ToggleGrid() { Toggle(view::kGrid); }
void CGlint3DView::ToggleAxes() { Toggle(view::kAxes); }
void CGlint3DView::ToggleWireframe() { Toggle(view::kWireframe); }
void CGlint3DView::ToggleLineSmooth() { Toggle(view::kLineSmooth); }
void CGlint3DView::TogglePolygonSmooth() { Toggle(view::kPolygonSmooth); }
void CGlint3DView::ToggleBlend() { Toggle(view::kBlend); }
void CGlint3DView::TogglePoints() { Toggle(view::kPoints); }
void CGlint3DView::ToggleOctree() { Toggle(view::kOctree); }
void CGlint3DView::TogglePointCloud() { Toggle(view::kPointCloud); }
void CGlint3DView::TogglePointNormals() { Toggle(view::kPointNormals); }
void CGlint3DView::ToggleProjectedPoints() { Toggle(view::kProjectedPoints); }
void CGlint3DView::ToggleProjectionLines() { Toggle(view::kProjectionLines); }
void CGlint3DView::ToggleNewMesh() { Toggle(view::kNewMesh); }
void CGlint3DView::ToggleSplats() { Toggle(view::kSplats); }

void CGlint3DView::ToggleFaceNormalMode()
{
    // The two normal modes exclude each other only when one is turned on: with vertex normals on,
    // toggling face normals gives face on and vertex off; toggling face off again leaves both off,
    // and DrawLeaf then draws no shaded faces.
    m_nFlags ^= view::kFaceNormals;
    if (m_nFlags & view::kFaceNormals)
        m_nFlags &= ~view::kVertexNormals;
    Render();
}

void CGlint3DView::ToggleVertexNormalMode()
{
    m_nFlags ^= view::kVertexNormals;
    if (m_nFlags & view::kVertexNormals)
        m_nFlags &= ~view::kFaceNormals;
    Render();
}

void CGlint3DView::ShowTexture()
{
    // The normal modes must go for textures to show, since DrawLeaf draws textured faces only when
    // neither is set; wireframe and points are cleared as well.
    m_nFlags &= ~(view::kWireframe | view::kFaceNormals | view::kVertexNormals | view::kPoints);
    m_nFlags |= view::kTexture;
    Render();
}

void CGlint3DView::ToggleOriginalModel()
{
    // Acts on the root's first child only; with no root or no children nothing changes and no
    // redraw happens.
    CSceneGroup* root = Root();
    if (!root || root->GetChildren().Size() == 0)
        return;
    CSceneNode* first = root->GetChildren().GetAt(0);
    first->SetVisible(!first->IsVisible());
    Render();
}

bool CGlint3DView::IsOriginalModelVisible()
{
    CSceneGroup* root = Root();
    if (!root || root->GetChildren().Size() == 0)
        return false;
    return root->GetChildren().GetAt(0)->IsVisible();
}

// ---------------------------------------------------------------------------
// Pass-throughs

CMANSceneManager* CGlint3DView::GetSceneManager()
{
    return m_pWorkspace ? m_pWorkspace->GetSceneManager() : nullptr;
}

CMANBrepElementManager* CGlint3DView::ElementManager()
{
    return m_pWorkspace ? m_pWorkspace->GetElementManager() : nullptr;
}

CSceneGroup* CGlint3DView::Root()
{
    CMANSceneManager* scene = GetSceneManager();
    return scene ? scene->GetRoot() : nullptr;
}

uint32_t CGlint3DView::GetSelectionMode()
{
    CMANBrepElementManager* elements = ElementManager();
    // kSelectSolid is answered when no element manager is bound.
    return elements ? elements->GetSelectionMode() : kSelectSolid;
}

void CGlint3DView::SetSelectionMode(uint32_t mode)
{
    if (CMANBrepElementManager* elements = ElementManager())
        elements->SetSelectionMode(mode);
}

void CGlint3DView::ToggleSelection(uint32_t id)
{
    if (CMANBrepElementManager* elements = ElementManager())
        elements->ToggleSelection(id);
}

// ---------------------------------------------------------------------------
// Scene

void CGlint3DView::DrawScene()
{
    CSceneGroup* root = Root();
    // Found before drawing; a highlighted solid in DrawHighlights can replace it before
    // ShowStatusCounts reads it.
    m_pStatusSolid = FirstShownSolid(root);
    // OpenGL texture names live one frame: created just before the scene walk and deleted right
    // after it, so only that walk can bind them.
    if (m_nFlags & view::kTexture)
        CreateTextures();
    if (root)
        DrawNode(root);
    if (m_nFlags & view::kTexture)
        DeleteTextures();
    // Selection first, hover second: a hovered element that is also selected is painted over in
    // yellow.
    if (CMANBrepElementManager* elements = ElementManager())
        DrawHighlights(elements->GetSelectionList(), true);
    DrawHighlights(m_HoverList, false);
    ShowStatusCounts();
}

// The counts are those of the model on screen: a simplification hides the
// model in the first leaf and shows its result in a later one.
CBrepSolid* CGlint3DView::FirstShownSolid(CSceneGroup* root)
{
    if (!root)
        return nullptr;
    CDSList<CSceneNode*>& children = root->GetChildren();
    for (int i = 0; i < children.Size(); ++i) {
        CSceneNode* child = children.GetAt(i);
        // Only leaves directly under the root count, and both the leaf and its solid must be
        // visible.
        if (!child || (child->GetID() & scene::kTypeMask) != scene::kLeafType || !child->IsVisible())
            continue;
        CBrepSolid* solid = static_cast<CSceneLeaf*>(child)->GetSolid();
        if (solid && solid->IsVisible())
            return solid;
    }
    return nullptr;
}

void CGlint3DView::DrawNode(CSceneGroup* group)
{
    // An invisible group hides its whole subtree; the recursion follows groups to any depth.
    if (!group->IsVisible())
        return;
    CDSList<CSceneNode*>& children = group->GetChildren();
    for (int i = 0; i < children.Size(); ++i) {
        CSceneNode* child = children.GetAt(i);
        if (!child)
            continue;
        if ((child->GetID() & scene::kTypeMask) == scene::kGroupType)
            DrawNode(static_cast<CSceneGroup*>(child));
        else
            DrawLeaf(static_cast<CSceneLeaf*>(child));
    }
}

void CGlint3DView::DrawLeaf(CSceneLeaf* leaf)
{
    if (!leaf->IsVisible() || !leaf->GetSolid())
        return;
    // Passes run in a fixed order: wireframe, then shaded or textured faces, then points; the
    // faces' polygon offset keeps lines at equal depth visible.
    CBrepSolid* solid = leaf->GetSolid();
    // The wireframe ignores the solid's own visibility.
    if (m_nFlags & view::kWireframe)
        DrawEdges(solid);
    if (!solid->IsVisible())
        return;
    // Shading wins over textures when both are on.
    if (HasFaceShading(m_nFlags))
        DrawFaces(solid);
    else if (m_nFlags & view::kTexture)
        DrawTexturedFaces(solid);
    if (m_nFlags & view::kPoints)
        DrawPoints(solid);
}

void CGlint3DView::DrawEdges(CBrepSolid* solid)
{
    // The kept arrays are tried first; the walk below runs only when they are switched off or
    // cannot be had.
    if (DrawEdgeArrays(solid))
        return;
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    bool coloured = false;
    bool marked = false;
    glBegin(GL_LINES);
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* edge = edges.GetAt(i);
        CBrepVertex* a = nullptr;
        CBrepVertex* b = nullptr;
        // An edge whose ends cannot be found is skipped in both passes.
        if (!edge || !EdgeEnds(edge, a, b))
            continue;
        // The colour is sent only when it changes from the edge before.
        if (!coloured || edge->m_Marked != marked) {
            coloured = true;
            marked = edge->m_Marked;
            if (marked)
                Colour(1, 0, 0);
            else
                Colour(0.5f, 0.7f, 0.4f);
        }
        Vertex(a->GetPosition());
        Vertex(b->GetPosition());
    }
    glEnd();
    // Border edges are drawn a second time, 2 pixels wide, over the plain lines; popping the line
    // group restores width 1, while the colour set after the push stays current.
    if (m_nFlags & view::kBoundaryEdges) {
        glPushAttrib(GL_LINE_BIT);
        glLineWidth(2.0f);
        Colour(0.2f, 1, 0.2f);
        glBegin(GL_LINES);
        for (int i = 0; i < edges.Size(); ++i) {
            CBrepEdge* edge = edges.GetAt(i);
            CBrepVertex* a = nullptr;
            CBrepVertex* b = nullptr;
            if (!edge || !edge->IsBoundary() || !EdgeEnds(edge, a, b))
                continue;
            Vertex(a->GetPosition());
            Vertex(b->GetPosition());
        }
        glEnd();
        glPopAttrib();
    }
    glEnable(GL_LIGHTING);
}

void CGlint3DView::DrawFaces(CBrepSolid* solid)
{
    CMANBrepElementManager* elements = ElementManager();
    // The default material stands in for faces without one; with no manager it is null and such
    // faces keep whatever material OpenGL last had.
    const CMaterial* fallback =
        elements ? elements->GetMaterialManager().GetDefaultMaterial() : nullptr;
    if (DrawFaceArrays(solid, fallback))
        return;
    const bool faceNormals = (m_nFlags & view::kFaceNormals) != 0;
    const bool vertexNormals = (m_nFlags & view::kVertexNormals) != 0;
    // Faces are pushed back in depth so wireframe lines at the same depth stay in front.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    // Consecutive triangles share one batch: the same polygons, far fewer
    // primitives for the driver. Any other face, or a change of material,
    // closes the batch.
    bool inBatch = false;
    // applied starts null, so the first face with a material always sets it.
    const CMaterial* applied = nullptr;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* face = faces.GetAt(i);
        CBrepHalfEdge* first = face ? OuterRing(face) : nullptr;
        if (!first)
            continue;
        const CMaterial* material = face->m_Material ? face->m_Material : fallback;
        const bool triangle = IsTriangle(first);
        // Worked through for faces T, T, Q, T of one material: one GL_TRIANGLES batch takes both
        // triangles and closes before Q, Q goes as its own GL_POLYGON closed at once, and the last
        // T opens a new batch closed after the loop.
        if (inBatch && (material != applied || !triangle)) {
            glEnd();
            inBatch = false;
        }
        // Setting the same material again changes nothing.
        if (material != applied) {
            SetMaterial(material);
            applied = material;
        }
        if (!inBatch) {
            glBegin(triangle ? GL_TRIANGLES : GL_POLYGON);
            // inBatch is set only for triangles: a polygon is closed by the glEnd below, right
            // after its corners.
            inBatch = triangle;
        }
        if (faceNormals)
            Normal(face->GetNormal());
        RingCorners(first, vertexNormals);
        if (!triangle)
            glEnd();
    }
    if (inBatch)
        glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void CGlint3DView::DrawTexturedFaces(CBrepSolid* solid)
{
    if (DrawTexturedArrays(solid))
        return;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* face = faces.GetAt(i);
        CBrepHalfEdge* first = face ? OuterRing(face) : nullptr;
        if (!first)
            continue;
        // No fallback material here: a face without a material is drawn untextured.
        CTexture* texture = face->m_Material ? face->m_Material->GetTexture() : nullptr;
        // A texture whose picture never loaded got no OpenGL name this frame.
        const bool textured = texture && texture->GetTextureName() != 0;
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture->GetTextureName());
            Normal(face->GetNormal());
        }
        glBegin(GL_POLYGON);
        WalkRing(first, [&](CBrepHalfEdge* h) {
            Normal(h->GetVertex()->GetNormal());
            if (textured) {
                const kzVec2f& uv = h->GetTexCoord();
                glTexCoord2f(uv.x, uv.y);
            }
            Vertex(h->GetVertex()->GetPosition());
        });
        glEnd();
        // Texturing is switched off after each face so an untextured face that follows does not
        // inherit it.
        glDisable(GL_TEXTURE_2D);
    }
}

void CGlint3DView::DrawPoints(CBrepSolid* solid)
{
    if (DrawPointArrays(solid))
        return;
    glDisable(GL_LIGHTING);
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    const kzVec3d zero(0, 0, 0);

    glPushAttrib(GL_POINT_BIT);
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        if (!v)
            continue;
        // A vertex whose normal is exactly zero is drawn red, any other white.
        if (v->GetNormal() == zero)
            Colour(1, 0, 0);
        else
            Colour(1, 1, 1);
        Vertex(v->GetPosition());
    }
    glEnd();
    glPopAttrib();

    // Selected vertices are drawn again, 4 pixels wide in one colour, over their 1-pixel dots.
    glPushAttrib(GL_POINT_BIT);
    glPointSize(4.0f);
    Colour(0.5f, 1, 0.2f);
    glBegin(GL_POINTS);
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        if (v && v->IsSelected())
            Vertex(v->GetPosition());
    }
    glEnd();
    glPopAttrib();
    glEnable(GL_LIGHTING);
}

void CGlint3DView::SetMaterial(const CMaterial* material)
{
    // A null material changes nothing, so the one applied before stays in force.
    if (!material)
        return;
    // The material's alpha goes into diffuse, ambient and specular; emission always gets alpha 0.
    // Only front faces are set, the only ones culling leaves.
    const float a = material->m_Alpha;
    const kzVec3f& d = material->m_Diffuse;
    const kzVec3f& am = material->m_Ambient;
    const kzVec3f& s = material->m_Specular;
    const kzVec3f& e = material->m_Emissive;
    const GLfloat diffuse[4] = {d.x(), d.y(), d.z(), a};
    const GLfloat ambient[4] = {am.x(), am.y(), am.z(), a};
    const GLfloat specular[4] = {s.x(), s.y(), s.z(), a};
    const GLfloat emission[4] = {e.x(), e.y(), e.z(), 0.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, material->m_Shininess);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
}

// ---------------------------------------------------------------------------
// Solids from the kept arrays: each returns false when it has none, and the
// caller walks the solid instead.

bool CGlint3DView::DrawEdgeArrays(CBrepSolid* solid)
{
    // With m_bDrawArrays off every pass walks the solid in immediate mode.
    const CEdgeArrays* arrays = m_bDrawArrays ? m_pArrays->Edges(solid) : nullptr;
    if (!arrays)
        return false;
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    ArraysOn(arrays->positions);
    // Colours come per corner, three floats each, in step with positions.
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, arrays->colours.data());
    DrawRange(GL_LINES, 0, Corners(arrays->positions));
    glDisableClientState(GL_COLOR_ARRAY);
    if (m_nFlags & view::kBoundaryEdges) {
        glPushAttrib(GL_LINE_BIT);
        glLineWidth(2.0f);
        Colour(0.2f, 1, 0.2f);
        // Rebinding the vertex pointer to borders while the colour array is off makes every border
        // corner take the single colour just set.
        ArraysOn(arrays->borders);
        DrawRange(GL_LINES, 0, Corners(arrays->borders));
        glPopAttrib();
    }
    ArraysOff();
    glEnable(GL_LIGHTING);
    return true;
}

const CFaceArrays* CGlint3DView::FaceArrays(CBrepSolid* solid)
{
    // Vertex normals win where both kinds are asked for, as in immediate
    // mode, where each corner's normal replaced the face's.
    return m_bDrawArrays ? m_pArrays->Faces(solid, (m_nFlags & view::kVertexNormals) != 0) : nullptr;
}

bool CGlint3DView::DrawFaceArrays(CBrepSolid* solid, const CMaterial* fallback)
{
    const CFaceArrays* arrays = FaceArrays(solid);
    if (!arrays)
        return false;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    ArraysOn(arrays->positions, &arrays->normals);
    const CMaterial* applied = nullptr;
    for (const CDrawRun& run : arrays->runs) {
        // A run without a key takes the default material; consecutive runs of one material set it
        // once.
        const CMaterial* material = run.pKey ? static_cast<const CMaterial*>(run.pKey) : fallback;
        if (material != applied) {
            SetMaterial(material);
            applied = material;
        }
        DrawRange(GL_TRIANGLES, run.nFirst, run.nCount);
    }
    ArraysOff();
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

bool CGlint3DView::DrawTexturedArrays(CBrepSolid* solid)
{
    const CTexturedArrays* arrays = m_bDrawArrays ? m_pArrays->Textured(solid) : nullptr;
    if (!arrays)
        return false;
    ArraysOn(arrays->positions, &arrays->normals, &arrays->texCoords);
    for (const CDrawRun& run : arrays->runs) {
        CTexture* texture = static_cast<CTexture*>(run.pKey);
        // A texture whose picture never loaded got no OpenGL name this frame.
        if (texture && texture->GetTextureName() != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture->GetTextureName());
        }
        DrawRange(GL_TRIANGLES, run.nFirst, run.nCount);
        glDisable(GL_TEXTURE_2D);
    }
    ArraysOff();
    return true;
}

bool CGlint3DView::DrawPointArrays(CBrepSolid* solid)
{
    const CPointArrays* arrays = m_bDrawArrays ? m_pArrays->Points(solid) : nullptr;
    if (!arrays)
        return false;
    // Same two passes as DrawPoints: per-corner colours at 1 pixel, then the selected vertices at
    // 4 pixels in one colour.
    glDisable(GL_LIGHTING);
    glPushAttrib(GL_POINT_BIT);
    glPointSize(1.0f);
    ArraysOn(arrays->positions);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, arrays->colours.data());
    DrawRange(GL_POINTS, 0, Corners(arrays->positions));
    glDisableClientState(GL_COLOR_ARRAY);
    glPopAttrib();

    glPushAttrib(GL_POINT_BIT);
    glPointSize(4.0f);
    Colour(0.5f, 1, 0.2f);
    ArraysOn(arrays->selected);
    DrawRange(GL_POINTS, 0, Corners(arrays->selected));
    glPopAttrib();
    ArraysOff();
    glEnable(GL_LIGHTING);
    return true;
}

std::size_t CGlint3DView::GetDrawArraysBytes() const { return m_pArrays->Bytes(); }

// ---------------------------------------------------------------------------
// Highlights

void CGlint3DView::DrawHighlights(const CDSList<uint32_t>& ids, bool selection)
{
    CMANBrepElementManager* elements = ElementManager();
    if (!elements)
        return;
    // An element type is highlighted only in modes that draw it: faces and solids need shading,
    // edges wireframe or shading, vertices any of wireframe, shading or points; other types are
    // ignored.
    const bool shading = HasFaceShading(m_nFlags);
    const bool wire = (m_nFlags & view::kWireframe) != 0;
    const bool points = (m_nFlags & view::kPoints) != 0;
    // Elements deleted since they were listed are skipped without a word:
    // the silent lookups answer null for them.
    for (int i = 0; i < ids.Size(); ++i) {
        const uint32_t id = ids.GetAt(i);
        switch (CMANBrepElementManager::GetElementType(id)) {
        case brep::kEdgeType:
            if (wire || shading) {
                if (CBrepEdge* edge = elements->FindEdge(id))
                    DrawSelectedEdge(edge, selection);
            }
            break;
        case brep::kFaceType:
            if (shading) {
                if (CBrepFace* face = elements->FindFace(id))
                    DrawSelectedFace(face, selection);
            }
            break;
        case brep::kSolidType:
            if (shading) {
                if (CBrepSolid* solid = elements->FindSolid(id)) {
                    DrawSelectedSolid(solid, selection);
                    // The status counts follow the highlighted solid; as hover is drawn after
                    // selection, a hovered solid's counts win over a selected one's.
                    m_pStatusSolid = solid;
                }
            }
            break;
        case brep::kVertexType:
            if (wire || shading || points) {
                if (CBrepVertex* vertex = elements->FindVertex(id))
                    DrawSelectedVertex(vertex, selection);
            }
            break;
        default:
            break;
        }
    }
}

void CGlint3DView::DrawSelectedVertex(CBrepVertex* vertex, bool selection)
{
    float rgb[3];
    // On hover the colour follows the vertex's own selected flag: yellow if selected, blue
    // otherwise.
    HighlightColour(selection, vertex->IsSelected(), rgb);
    UnlitBatch(GL_POINTS, 5.0f, rgb, [&] { Vertex(vertex->GetPosition()); });
}

void CGlint3DView::DrawSelectedEdge(CBrepEdge* edge, bool selection)
{
    CBrepVertex* a = nullptr;
    CBrepVertex* b = nullptr;
    if (!EdgeEnds(edge, a, b))
        return;
    float rgb[3];
    HighlightColour(selection, edge->IsSelected(), rgb);
    UnlitBatch(GL_LINES, 2.0f, rgb, [&] {
        Vertex(a->GetPosition());
        Vertex(b->GetPosition());
    });
}

void CGlint3DView::DrawSelectedFace(CBrepFace* face, bool selection)
{
    CBrepHalfEdge* first = OuterRing(face);
    if (!first)
        return;
    const bool faceNormals = (m_nFlags & view::kFaceNormals) != 0;
    const bool vertexNormals = (m_nFlags & view::kVertexNormals) != 0;
    HighlightFill(selection, face->IsSelected(),
                  [&] { FacePolygon(face, first, faceNormals, vertexNormals); });
}

void CGlint3DView::DrawSelectedSolid(CBrepSolid* solid, bool selection)
{
    // kNewMesh counts as face normals, so the new mesh, drawn through here, gets normals even when
    // no normal mode is on.
    const bool faceNormals = (m_nFlags & (view::kFaceNormals | view::kNewMesh)) != 0;
    const bool vertexNormals = (m_nFlags & view::kVertexNormals) != 0;
    // The arrays carry one normal per corner: with neither kind asked for
    // the polygons would take whatever normal came last.
    const CFaceArrays* arrays = faceNormals || vertexNormals ? FaceArrays(solid) : nullptr;
    if (arrays) {
        HighlightFill(selection, solid->IsSelected(), [&] {
            ArraysOn(arrays->positions, &arrays->normals);
            // One call draws every run together: the highlight material, not the faces' own,
            // colours them all.
            DrawRange(GL_TRIANGLES, 0, static_cast<int>(arrays->positions.size() / 3));
            ArraysOff();
        });
        return;
    }
    // Without arrays each face goes as its own polygon, as in DrawSelectedFace.
    HighlightFill(selection, solid->IsSelected(), [&] {
        CDSList<CBrepFace*>& faces = solid->GetFaceList();
        for (int i = 0; i < faces.Size(); ++i) {
            CBrepFace* face = faces.GetAt(i);
            CBrepHalfEdge* first = face ? OuterRing(face) : nullptr;
            if (first)
                FacePolygon(face, first, faceNormals, vertexNormals);
        }
    });
}

// ---------------------------------------------------------------------------
// Textures

void CGlint3DView::CreateTextures()
{
    CMANBrepElementManager* elements = ElementManager();
    if (!elements)
        return;
    const CDSList<CTexture*> textures = elements->GetMaterialManager().GetTextureList();
    // Pictures are tightly packed RGB rows: the default 4-byte row alignment
    // would read rows of widths not divisible by 4 askew and past the end.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < textures.Size(); ++i) {
        CTexture* texture = textures.GetAt(i);
        GS_ASSERT(texture);
        if (!texture)
            continue;
        CTextureImage* image = texture->GetImage();
        // A picture that failed to load has no pixels: nothing to upload.
        if (!image || !image->GetData() || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
            // A zero name tells the draw passes not to bind, so faces with this texture draw
            // untextured.
            texture->GetTextureName() = 0;
            continue;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        texture->GetTextureName() = name;
        glBindTexture(GL_TEXTURE_2D, name);
        // The minifying filter reads mipmap levels, which gluBuild2DMipmaps below builds from the
        // one picture; GL_MODULATE multiplies the texture by the lit colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        std::cout << "Texture Name:" << name << std::endl;
        // A nonzero result is a GLU error code; the message is printed and the texture keeps its
        // name.
        if (gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, image->GetWidth(), image->GetHeight(), GL_RGB,
                              GL_UNSIGNED_BYTE, image->GetData()) != 0)
            std::cout << "Create Image Error..." << std::endl;
        // glGetError answers one recorded error and clears it; GL_NO_ERROR or any other value
        // prints Right.
        switch (glGetError()) {
        case GL_INVALID_ENUM:
            std::cout << "Error:GL_INVALID_ENUM" << std::endl;
            break;
        case GL_INVALID_VALUE:
            std::cout << "Error:GL_INVALID_VALUE" << std::endl;
            break;
        case GL_INVALID_OPERATION:
            std::cout << "Error:GL_INVALID_OPERATION" << std::endl;
            break;
        default:
            std::cout << "Right" << std::endl;
            break;
        }
    }
    // Restores the unpack alignment for any later pixel transfer.
    glPopClientAttrib();
}

void CGlint3DView::DeleteTextures()
{
    CMANBrepElementManager* elements = ElementManager();
    if (!elements)
        return;
    const CDSList<CTexture*> textures = elements->GetMaterialManager().GetTextureList();
    for (int i = 0; i < textures.Size(); ++i) {
        CTexture* texture = textures.GetAt(i);
        if (!texture)
            continue;
        GLuint name = texture->GetTextureName();
        if (name != 0)
            glDeleteTextures(1, &name);
        // Names go back to 0 so nothing between frames binds a deleted texture; each textured
        // frame uploads every picture again.
        texture->GetTextureName() = 0;
    }
}

void CGlint3DView::ShowStatusCounts()
{
    // Both counts are zero when no solid is shown or highlighted.
    int faces = 0;
    int vertices = 0;
    if (m_pStatusSolid) {
        faces = m_pStatusSolid->GetFaceList().Size();
        vertices = m_pStatusSolid->GetVertexList().Size();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s%i", "面片数: ", faces);
    platform::SetStatusPaneText(platform::kPaneFaceCount, text);
    std::snprintf(text, sizeof text, "%s%i", "顶点数: ", vertices);
    platform::SetStatusPaneText(platform::kPaneVertexCount, text);
}

// ---------------------------------------------------------------------------
// Overlays

void CGlint3DView::DrawGrid()
{
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    // Two passes of 64 lines, 0.5 apart in the y = 0 plane from -15.75 to 15.75: pass 0 runs along
    // x, pass 1 along z. E.g. i = 63 gives t = -15.75 + 31.5 = 15.75.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 64; ++i) {
            const double t = -15.75 + 0.5 * i;
            // Every tenth line, i = 9, 19 and so on to 59, is black: six dark lines per pass, the
            // first at t = -11.25.
            if ((i + 1) % 10 == 0)
                Colour(0, 0, 0);
            else
                Colour(0.3f, 0.3f, 0.3f);
            const float ft = static_cast<float>(t);
            if (pass == 0) {
                glVertex3f(-15.75f, 0.0f, ft);
                glVertex3f(15.75f, 0.0f, ft);
            } else {
                glVertex3f(ft, 0.0f, -15.75f);
                glVertex3f(ft, 0.0f, 15.75f);
            }
        }
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void CGlint3DView::DrawAxes()
{
    // Ring of the arrow head, (towards, start) across the axis: the diagonal
    // points sit at 0.028 on both, not at 0.04 cos 45.
    static const float kRing[8][2] = {{0, 0.04f},      {0.028f, 0.028f},   {0.04f, 0},
                                      {0.028f, -0.028f}, {0, -0.04f},      {-0.028f, -0.028f},
                                      {-0.04f, 0},     {-0.028f, 0.028f}};
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    // Each axis in its own colour, x red, y green, z blue: a shaft from 0 to 5 and an arrow head
    // whose ring lies at 4.9.
    for (int axis = 0; axis < 3; ++axis) {
        Colour(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
        // Point at distance 'along' the axis, a towards the coordinate the
        // ring turns to, b along the one it starts on.
        auto point = [axis](float along, float a, float b) {
            switch (axis) {
            case 0:  // X: starts on +z, turns towards +y
                glVertex3f(along, a, b);
                break;
            case 1:  // Y: starts on +z, turns towards +x
                glVertex3f(a, along, b);
                break;
            default:  // Z: starts on +y, turns towards +x
                glVertex3f(a, b, along);
                break;
            }
        };
        point(0, 0, 0);
        point(5, 0, 0);
        // Each of the 8 ring steps draws three segments: tip to r_k, r_k to r_k+1, r_k+1 to the
        // ring's centre, so one axis sends 2 + 48 vertices.
        for (int k = 0; k < 8; ++k) {
            const float* r0 = kRing[k];
            const float* r1 = kRing[(k + 1) % 8];
            point(5, 0, 0);  // tip to r_k
            point(4.9f, r0[0], r0[1]);
            point(4.9f, r1[0], r1[1]);  // r_k+1 to r_k
            point(4.9f, r0[0], r0[1]);
            point(4.9f, r1[0], r1[1]);  // r_k+1 to the ring's centre
            point(4.9f, 0, 0);
        }
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void CGlint3DView::DrawOctree(COCTNODE* node)
{
    // Only leaf boxes are drawn; inner nodes are passed through, skipping null children.
    if (!node->IsLeaf()) {
        for (COCTNODE* child : node->m_pChildren) {
            if (child)
                DrawOctree(child);
        }
        return;
    }
    const kzVec3d& M = node->m_MaxCorner;
    const kzVec3d& m = node->m_MinCorner;
    // Corners 0 to 3 lie on the max-y face and 4 to 7 straight below them on the min-y face, so
    // the edges are the two rings of four and the four uprights i to i + 4.
    const kzVec3d c[8] = {
        {M.x(), M.y(), M.z()}, {M.x(), M.y(), m.z()}, {m.x(), M.y(), m.z()},
        {m.x(), M.y(), M.z()}, {M.x(), m.y(), M.z()}, {M.x(), m.y(), m.z()},
        {m.x(), m.y(), m.z()}, {m.x(), m.y(), M.z()},
    };
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& e : kEdges) {
        Vertex(c[e[0]]);
        Vertex(c[e[1]]);
    }
    glEnd();
}

void CGlint3DView::DrawPointCloud()
{
    static const float kRed[3] = {1, 0, 0};
    PointSet(m_PointCloud, kRed);
}

void CGlint3DView::DrawPointNormals()
{
    // Normals are drawn only when there is one per cloud point; each is a segment from the point
    // along 0.05 times its normal.
    if (m_PointNormals.Size() != m_PointCloud.Size())
        return;
    static const float kCyan[3] = {0, 1, 1};
    UnlitBatch(GL_LINES, 1.0f, kCyan, [&] {
        for (int i = 0; i < m_PointCloud.Size(); ++i) {
            const kzVec3d p = m_PointCloud.GetAt(i);
            Vertex(p);
            Vertex(p + m_PointNormals.GetAt(i) * 0.05);
        }
    });
}

void CGlint3DView::DrawProjectedPoints()
{
    static const float kProjected[3] = {0.3f, 0.8f, 0.5f};
    PointSet(m_ProjectedPoints, kProjected);
}

void CGlint3DView::DrawProjectionLines()
{
    // Each cloud point is joined to the projected point of the same index, so both lists must be
    // the same size; the line is stippled.
    if (m_ProjectedPoints.Size() != m_PointCloud.Size())
        return;
    static const float kBlue[3] = {0, 0, 1};
    UnlitBatch(
        GL_LINES, 1.0f, kBlue,
        [&] {
            for (int i = 0; i < m_PointCloud.Size(); ++i) {
                Vertex(m_PointCloud.GetAt(i));
                Vertex(m_ProjectedPoints.GetAt(i));
            }
        },
        0xAAAA);
}

void CGlint3DView::DropStaleNewMesh()
{
    // The new mesh belongs to the element manager; once that manager no
    // longer lists it (cleared, or another workspace bound) the pointer
    // dangles. Compare pointers only: a dangling one must not be read.
    if (!m_pNewMesh)
        return;
    // With no element manager bound the mesh is dropped as well.
    CMANBrepElementManager* elements = ElementManager();
    if (elements) {
        CDSList<CBrepSolid*>& solids = elements->GetSolidList();
        for (int i = 0; i < solids.Size(); ++i) {
            if (solids.GetAt(i) == m_pNewMesh)
                return;
        }
    }
    m_pNewMesh = nullptr;
}

void CGlint3DView::DrawNewMesh()
{
    // Drawn in the hover colours, blue or yellow when the solid is selected; wireframe and points
    // follow the flags as for any solid.
    DrawSelectedSolid(m_pNewMesh, false);
    if (m_nFlags & view::kWireframe)
        DrawEdges(m_pNewMesh);
    if (m_nFlags & view::kPoints)
        DrawPoints(m_pNewMesh);
}

void CGlint3DView::DrawSplats()
{
    CMANSceneManager* scene = GetSceneManager();
    if (!scene)
        return;
    // Each splat is outlined as a closed quadrilateral of green 2-pixel lines.
    CDSList<CSplat>& splats = scene->GetSplatList();
    for (int i = 0; i < splats.Size(); ++i)
        DrawSplat(splats.GetAt(i));
}

void CGlint3DView::DrawSplat(CSplat splat)
{
    glDisable(GL_LIGHTING);
    glPushAttrib(GL_LINE_BIT);
    glLineWidth(2.0f);
    Colour(0, 1, 0);
    glBegin(GL_LINES);
    // Line k runs to corner k + 1, wrapping from 3 back to 0 so the outline closes.
    for (int k = 0; k < 4; ++k) {
        Vertex(splat.m_Corners[k]);
        Vertex(splat.m_Corners[(k + 1) % 4]);
    }
    glEnd();
    glPopAttrib();
}
