#include "gui/GemsurfView.h"

#include <QVBoxLayout>

#include "gui/GemsurfDoc.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "interaction/Workspace.h"
#include "model/MANBrepElementManager.h"
#include "platform/Debug.h"
#include "platform/ViewInvalidate.h"

using namespace res;

CGemsurfView::CGemsurfView(CGemsurfDoc* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_pWindow(new platform::QtGLWindow)
{
    m_pContainer = QWidget::createWindowContainer(m_pWindow, this);
    m_pContainer->setFocusPolicy(Qt::StrongFocus);
    m_pContainer->setMinimumSize(64, 64);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pContainer);

    platform::QtGLWindow::Callbacks callbacks;
    callbacks.mouse = [this](platform::MouseEventKind kind, int x, int y, unsigned flags) { OnMouse(kind, x, y, flags); };
    callbacks.key = [this](bool down, unsigned nChar, unsigned flags) { OnKey(down, nChar, flags); };
    callbacks.expose = [this] { OnDraw(); };
    callbacks.resize = [this](int cx, int cy) { OnSize(cx, cy); };
    callbacks.setCursor = [this] { OnSetCursor(); };
    m_pWindow->SetCallbacks(std::move(callbacks));

    m_GLView.SetParentWnd(static_cast<QWidget*>(this));
    MapCommands();
}

CGemsurfView::~CGemsurfView() { OnDestroy(); }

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
    OnUpdate(ID_SHOW_ORIGINALMODEL, [this](CCmdUI& ui) { ui.SetCheck(m_GLView.IsOriginalModelVisible()); });
    FlagSwitch(ID_SHOW_SPLATS, &CGemsurfView::OnShowSplats, view::kSplats);
    FlagSwitch(ID_SHOW_GRID, &CGemsurfView::OnShowGrid, 0);
    FlagSwitch(ID_SHOW_AXES, &CGemsurfView::OnShowAxes, 0);

    const std::pair<int, uint32_t> modes[] = {{ID_SELECT_VERTEX, kSelectVertex},
                                              {ID_SELECT_EDGE, kSelectEdge},
                                              {ID_SELECT_FACE, kSelectFace},
                                              {ID_SELECT_SOLID, kSelectSolid}};
    for (const auto& [id, mode] : modes) {
        uint32_t m = mode;
        OnCommand(id, [this, m] { OnSelectMode(m); });
        OnUpdate(id, [this, m](CCmdUI& ui) { ui.SetCheck(m_GLView.GetWorkspace() && m_GLView.GetSelectionMode() == m); });
    }
    OnCommand(ID_SET_LIGHTING, [this] { OnSetLighting(); });
}

int CGemsurfView::OnCreate()
{
    if (!m_pWindow->CreateContext())
        return -1;
    if (m_GLView.CreateContext(m_pWindow) != 0)
        return -1;
    m_bContext = true;
    BindWorkspace();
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

void CGemsurfView::OnDraw()
{
    if (!m_bContext)
        return;
    GS_ASSERT(m_pDocument != nullptr);
    if (m_GLView.Render() == 0)
        ++m_nFrames;
}

void CGemsurfView::BindWorkspace()
{
    CWorkspace* workspace = m_pDocument ? m_pDocument->GetWorkspace() : nullptr;
    if (!workspace)
        return;
    workspace->SetView(&m_GLView);
    workspace->SetCommandManager(&m_CommandManager);
    workspace->Clear();
}

void CGemsurfView::BindSceneToSelectTool(CMANSceneManager*) {}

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

void CGemsurfView::OnSize(int cx, int cy)
{
    if (m_bContext)
        m_GLView.Resize(0, 0, cx, cy);
}

void CGemsurfView::OnMouse(platform::MouseEventKind, int, int, unsigned) {}

void CGemsurfView::OnKey(bool, unsigned, unsigned) {}

void CGemsurfView::OnSetCursor() {}
