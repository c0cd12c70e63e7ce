/*
 * Wires an OpenGL window, embedded through a container widget, to the renderer m_GLView, the tools
 * manager and the command manager, and turns the window's callbacks into view handlers. The calls
 * come in a fixed order: the constructor builds the window and registers every command and check
 * handler; OnCreate makes both contexts, binds the document's workspace and starts the select
 * tool; OnInitialUpdate initialises GL; OnDestroy undoes the bindings exactly once. m_bContext
 * gates drawing, resizing and GL setup, so nothing reaches the renderer before its context exists
 * or after it is gone.
 */
#include "gui/GemsurfView.h"

#include <QVBoxLayout>

#include "gui/GemsurfDoc.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "interaction/IAMoveTool.h"
#include "interaction/IASelectTool.h"
#include "interaction/Workspace.h"
#include "gui/MainFrm.h"
#include "model/MANBrepElementManager.h"
#include "platform/Debug.h"
#include "platform/ViewInvalidate.h"

using namespace res;

// The window is created with no parent; the container made from it, a child of this widget, takes
// ownership of it as Qt's createWindowContainer does.
CGemsurfView::CGemsurfView(CGemsurfDoc* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_pWindow(new platform::QtGLWindow)
{
    m_pContainer = QWidget::createWindowContainer(m_pWindow, this);
    // Strong focus lets the container take focus on click and tab, so key events reach the window
    // and, through the key callback, the current tool.
    m_pContainer->setFocusPolicy(Qt::StrongFocus);
    m_pContainer->setMinimumSize(64, 64);
    // Zero margins make the GL window fill the whole widget, so the sizes passed to OnSize are the
    // widget's client area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pContainer);

    // Each window event lands on one view handler; an expose event draws a frame, which is how
    // requested updates are finally painted.
    platform::QtGLWindow::Callbacks callbacks;
    callbacks.mouse = [this](platform::MouseEventKind kind, int x, int y, unsigned flags) { OnMouse(kind, x, y, flags); };
    callbacks.key = [this](bool down, unsigned nChar, unsigned flags) { OnKey(down, nChar, flags); };
    callbacks.expose = [this] { OnDraw(); };
    callbacks.resize = [this](int cx, int cy) { OnSize(cx, cy); };
    callbacks.setCursor = [this] { OnSetCursor(); };
    m_pWindow->SetCallbacks(std::move(callbacks));

    // The cast selects the QWidget base of this doubly derived class.
    m_GLView.SetParentWnd(static_cast<QWidget*>(this));
    // Commands are mapped here, before OnCreate, so the frame can query their state before any
    // context exists.
    MapCommands();
}

// Safe to reach after an earlier OnDestroy: the m_bDestroyed flag makes the second call return at
// once.
CGemsurfView::~CGemsurfView() { OnDestroy(); }

// Binds id to a member handler; a nonzero bit also adds a check handler that reads that bit from
// the renderer's display flags, while bit 0 adds none.
void CGemsurfView::FlagSwitch(int id, void (CGemsurfView::*handler)(), uint32_t bit)
{
    OnCommand(id, [this, handler] { (this->*handler)(); });
    if (bit)
        OnUpdate(id, [this, bit](CCmdUI& ui) { ui.SetCheck((m_GLView.GetDisplayFlags() & bit) != 0); });
}

void CGemsurfView::MapCommands()
{
    FlagSwitch(ID_SHOW_POINTS, &CGemsurfView::OnShowPoints, view::kPoints);
    FlagSwitch(ID_SHOW_WIREFRAME, &CGemsurfView::OnShowWireframe, view::kWireframe);
    FlagSwitch(ID_FACE_NORMAL_MODE, &CGemsurfView::OnFaceNormalMode, view::kFaceNormals);
    FlagSwitch(ID_VERTEX_NORMAL_MODE, &CGemsurfView::OnVertexNormalMode, view::kVertexNormals);
    FlagSwitch(ID_SHOW_TEXTURE, &CGemsurfView::OnShowTexture, 0);
    FlagSwitch(ID_SHOW_OCTREE, &CGemsurfView::OnShowOctree, view::kOctree);
    FlagSwitch(ID_SHOW_CLOUDNORMALS, &CGemsurfView::OnShowCloudNormals, view::kPointNormals);
    FlagSwitch(ID_SHOW_POINTCLOUD, &CGemsurfView::OnShowPointCloud, view::kPointCloud);
    FlagSwitch(ID_SHOW_PROJECTEDPOINTS, &CGemsurfView::OnShowProjectedPoints, view::kProjectedPoints);
    FlagSwitch(ID_SHOW_PROJECTIONLINES, &CGemsurfView::OnShowProjectionLines, view::kProjectionLines);
    FlagSwitch(ID_SHOW_NEWMESH, &CGemsurfView::OnShowNewMesh, view::kNewMesh);
    FlagSwitch(ID_SHOW_ORIGINALMODEL, &CGemsurfView::OnShowOriginalModel, 0);
    // The original-model switch has no display-flag bit, so its check comes from the renderer's
    // own visibility state.
    OnUpdate(ID_SHOW_ORIGINALMODEL, [this](CCmdUI& ui) { ui.SetCheck(m_GLView.IsOriginalModelVisible()); });
    FlagSwitch(ID_SHOW_SPLATS, &CGemsurfView::OnShowSplats, view::kSplats);
    FlagSwitch(ID_SHOW_GRID, &CGemsurfView::OnShowGrid, 0);
    FlagSwitch(ID_SHOW_AXES, &CGemsurfView::OnShowAxes, 0);

    // Each selection button both sets its mode and is checked only while a workspace is bound and
    // the renderer's mode equals that mode, so at most one of the four shows checked.
    const std::pair<int, uint32_t> modes[] = {{ID_SELECT_VERTEX, kSelectVertex},
                                              {ID_SELECT_EDGE, kSelectEdge},
                                              {ID_SELECT_FACE, kSelectFace},
                                              {ID_SELECT_SOLID, kSelectSolid}};
    for (const auto& [id, mode] : modes) {
        // A plain copy for the lambdas: structured bindings cannot be captured before C++20.
        uint32_t m = mode;
        OnCommand(id, [this, m] { OnSelectMode(m); });
        OnUpdate(id, [this, m](CCmdUI& ui) { ui.SetCheck(m_GLView.GetWorkspace() && m_GLView.GetSelectionMode() == m); });
    }
    OnCommand(ID_SET_LIGHTING, [this] { OnSetLighting(); });

    OnCommand(ID_AROUND_TOOL, [this] { OnActivateTool(tool::kAround); });
    OnCommand(ID_ORBIT_TOOL, [this] { OnActivateTool(tool::kOrbit); });
    OnCommand(ID_MOVEVIEW_TOOL, [this] { OnActivateTool(tool::kMoveView); });
    OnCommand(ID_ZOOM_TOOL, [this] { OnActivateTool(tool::kZoom); });
    OnCommand(ID_SELECT_TOOL, [this] { OnActivateTool(tool::kSelect); });
    // Only the select tool button gets a check handler; the camera tool buttons register commands
    // alone.
    OnUpdate(ID_SELECT_TOOL, [this](CCmdUI& ui) {
        CIATool* current = m_ToolsManager.GetCurrentTool();
        ui.SetCheck(current && current->GetID() == tool::kSelect);
    });

    // One context-menu move: the entry id, the move tool to push and the direction handed to that
    // tool.
    struct Move {
        int id;
        int tool;
        double x, y, z;
    };
    const Move moves[] = {
        {ID_MOVE_VERTEX_X, tool::kMoveVertex, 1, 0, 0}, {ID_MOVE_VERTEX_Y, tool::kMoveVertex, 0, 1, 0},
        {ID_MOVE_VERTEX_Z, tool::kMoveVertex, 0, 0, 1}, {ID_MOVE_VERTEX_NORMAL, tool::kMoveVertex, 1, 1, 1},
        {ID_MOVE_FACE_X, tool::kMoveFace, 1, 0, 0},     {ID_MOVE_FACE_Y, tool::kMoveFace, 0, 1, 0},
        {ID_MOVE_FACE_Z, tool::kMoveFace, 0, 0, 1},     {ID_MOVE_FACE_NORMAL, tool::kMoveFace, 1, 1, 1},
        {ID_MOVE_SOLID_X, tool::kMoveSolid, 1, 0, 0},   {ID_MOVE_SOLID_Y, tool::kMoveSolid, 0, 1, 0},
        {ID_MOVE_SOLID_Z, tool::kMoveSolid, 0, 0, 1},
    };
    // Each lambda captures its Move by value, so the table can go out of scope after mapping.
    for (const Move& m : moves)
        OnCommand(m.id, [this, m] { OnMove(m.tool, m.x, m.y, m.z); });
    OnCommand(ID_ADD_SPLATS_IN_MODEL, [this] { OnAddSplatsInModel(); });
}

// The window's context must exist before the renderer's context is made on that window; on either
// failure -1 returns with m_bContext still false, which keeps OnDraw, OnSize and OnInitialUpdate
// inert.
int CGemsurfView::OnCreate()
{
    if (!m_pWindow->CreateContext())
        return -1;
    if (m_GLView.CreateContext(m_pWindow) != 0)
        return -1;
    m_bContext = true;
    BindWorkspace();
    m_ToolsManager.SetView(&m_GLView);
    m_ToolsManager.SetCommandManager(&m_CommandManager);
    // The select tool is the first current tool; without it no tool is current and mouse and key
    // events are dropped.
    if (CIATool* select = m_ToolsManager.FindTool(tool::kSelect))
        m_ToolsManager.PushTool(select);
    // Any invalidate request, whatever its flag, becomes a window update request, which later
    // arrives as an expose and so as OnDraw.
    platform::SetInvalidateHandler([this](bool) {
        if (m_pWindow)
            m_pWindow->requestUpdate();
    });
    return 0;
}

void CGemsurfView::OnInitialUpdate()
{
    if (!m_bContext)
        return;
    m_GLView.InitGL();
    // The new document is drawn at the next chance.
    m_pWindow->requestUpdate();
}

// The invalidate handler is removed first so nothing asks the dying window for an update, and the
// renderer's context goes before the window's own.
void CGemsurfView::OnDestroy()
{
    // Once: the application calls it before the document goes, the
    // destructor again after.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    platform::SetInvalidateHandler({});
    if (m_pDocument && m_pDocument->GetWorkspace())
        m_pDocument->GetWorkspace()->SetView(nullptr);
    m_GLView.SetWorkspace(nullptr);
    if (m_bContext) {
        m_GLView.DestroyContext();
        m_bContext = false;
    }
    m_pWindow->DestroyContext();
}

// Only frames for which Render returns 0 are counted in m_nFrames.
void CGemsurfView::OnDraw()
{
    if (!m_bContext)
        return;
    GS_ASSERT(m_pDocument != nullptr);
    if (m_GLView.Render() == 0)
        ++m_nFrames;
}

// Does nothing without a document or workspace; called from OnCreate and again after the document
// replaces its workspace on File New.
void CGemsurfView::BindWorkspace()
{
    CWorkspace* workspace = m_pDocument ? m_pDocument->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    workspace->SetView(&m_GLView);
    workspace->SetCommandManager(&m_CommandManager);
    // Clearing tells the tools that the model was replaced: a move in
    // progress is dropped and the select tool forgets its last pick.
    workspace->SetToolsManager(&m_ToolsManager);
    workspace->Clear();
}

void CGemsurfView::BindSceneToSelectTool(CMANSceneManager* sceneManager)
{
    // The current select tool, and also one that lies under another tool
    // with its command: it must never pick in a replaced scene.
    auto* select = static_cast<CIASelectTool*>(m_ToolsManager.FindTool(tool::kSelect));
    if (!select)
        return;
    CIATool* current = m_ToolsManager.GetCurrentTool();
    if ((current && current->GetID() == tool::kSelect) || select->GetCommand())
        select->SetSceneManager(sceneManager);
}

void CGemsurfView::OnActivateTool(int toolId) { m_ToolsManager.ActivateTool(toolId); }

// The tool under toolId must be a move tool; any other tool, or none, makes the entry do nothing.
void CGemsurfView::OnMove(int toolId, double x, double y, double z)
{
    auto* move = dynamic_cast<CIAMoveTool*>(m_ToolsManager.FindTool(toolId));
    if (!move)
        return;
    // The direction is set before the push so the tool starts with it.
    move->SetDirection(kzVec3d(x, y, z));
    m_ToolsManager.PushTool(move);
}

void CGemsurfView::OnAddSplatsInModel()
{
    if (CIATool* splat = m_ToolsManager.FindTool(tool::kDrawSplat))
        m_ToolsManager.PushTool(splat);
}

// Without a bound workspace, or when the mode is already current, nothing changes.
void CGemsurfView::OnSelectMode(uint32_t mode)
{
    if (!m_GLView.GetWorkspace() || m_GLView.GetSelectionMode() == mode)
        return;
    m_GLView.SetSelectionMode(mode);
}

void CGemsurfView::OnSetLighting()
{
    CWorkspace* workspace = m_GLView.GetWorkspace();
    if (!workspace)
        return;
    CSetLightingDlg::Open(workspace->GetSceneManager(), this);
}

// The viewport runs from the origin to the new width and height; before a context exists the size
// is ignored.
void CGemsurfView::OnSize(int cx, int cy)
{
    if (m_bContext)
        m_GLView.Resize(0, 0, cx, cy);
}

void CGemsurfView::OnMouse(platform::MouseEventKind kind, int x, int y, unsigned flags)
{
    // With no current tool every mouse event is dropped, including focus on click.
    if (!m_ToolsManager.GetCurrentTool())
        return;
    using K = platform::MouseEventKind;
    switch (kind) {
    case K::LButtonDown:
        // A left click focuses the container so later key presses go to the tool.
        m_pContainer->setFocus();
        m_ToolsManager.OnLButtonDown(x, y, flags);
        break;
    case K::LButtonUp:
        m_ToolsManager.OnLButtonUp(x, y, flags);
        break;
    case K::RButtonDown:
        m_ToolsManager.OnRButtonDown(x, y, flags);
        break;
    case K::RButtonUp:
        m_ToolsManager.OnRButtonUp(x, y, flags);
        break;
    case K::Move:
        // The cursor is asked for before every move, as the window system
        // does, so the current tool keeps its cursor.
        OnSetCursor();
        m_ToolsManager.OnMouseMove(x, y, flags);
        break;
    }
    // A click may have changed the current tool (a move tool pops itself).
    if (kind != K::Move)
        if (auto* frame = dynamic_cast<CMainFrame*>(window()))
            frame->UpdateCommandUI();
}

// Ignored, like mouse events, while no tool is current.
void CGemsurfView::OnKey(bool down, unsigned nChar, unsigned flags)
{
    if (!m_ToolsManager.GetCurrentTool())
        return;
    if (down)
        m_ToolsManager.OnKeyDown(nChar, flags);
    else
        m_ToolsManager.OnKeyUp(nChar, flags);
}

void CGemsurfView::OnSetCursor()
{
    if (m_ToolsManager.GetCurrentTool())
        m_ToolsManager.OnSetCursor();
}
