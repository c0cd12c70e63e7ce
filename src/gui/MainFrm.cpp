/*
 * Builds the main window's menus, toolbars, status bar and shortcuts from numeric command ids,
 * keeping one QAction per id in m_Actions, so a menu entry, its toolbar button and its shortcut
 * share one action. Triggering an action calls RouteCommand, which first asks QueryCommandUI
 * whether the id is enabled and then offers it to the targets in m_Before, to the frame itself and
 * to m_pAfter, in that order, stopping at the first that handles it. UpdateCommandUI runs every
 * action through the same query to set its enabled and check state; it runs after each routed
 * command, whenever a menu opens and after the recent-file list changes. Until SetRouteTargets is
 * called only the frame's own handlers answer.
 */
#include "gui/MainFrm.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "gui/LockKeys.h"
#include "gui/Resource.h"
#include "gui/ToolbarIcons.h"
#include "platform/Debug.h"
#include "platform/StatusPane.h"

using namespace res;

namespace {

// Indicator strings: their length, trailing blanks included, sets the pane
// width.
const char* const kIndicatorText[] = {
    "", "顶点数              ", "面片数                   ", "相机坐标                                  ",
    "CAP", "NUM", "SCRL"};

// Sets the application's wait cursor for the life of the object and restores it on every exit from
// its scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The bars are built only in OnCreate, so the check handlers test their pointers and can answer a
// query made before then.
CMainFrame::CMainFrame()
{
    setWindowTitle(QStringLiteral("Gemsurf"));
    OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_wndToolBar && m_wndToolBar->isVisible()); });
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(m_wndStatusBar && m_wndStatusBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); });
    // The camera pane is always reported as enabled.
    OnUpdate(ID_INDICATOR_CAMERA, [this](CCmdUI& ui) { OnUpdateCameraPane(ui); });
}

CMainFrame::~CMainFrame() = default;

// Menus come before toolbars and shortcuts: the later MakeAction calls pass no text and so reuse
// the menu's actions with their names intact.
int CMainFrame::OnCreate()
{
    BuildMenus();
    BuildToolBars();
    if (!m_wndToolBar) {
        platform::Trace("Failed to create toolbar\n");
        return -1;
    }
    if (!m_wndSelectBar) {
        platform::Trace("Failed to create Select toolbar\n");
        return -1;
    }
    if (!BuildStatusBar()) {
        platform::Trace("Failed to create status bar\n");
        return -1;
    }
    BuildAccelerators();
    // The select bar is added to the window only here, in the main bar's area.
    DockControlBarLeftOf(m_wndSelectBar, m_wndToolBar);
    // The lock-key panes follow every key.
    qApp->installEventFilter(this);
    // Sets the first enabled and check states, since every new action starts disabled.
    UpdateCommandUI();
    return 0;
}

// Null entries of the before list are skipped when routing and querying.
void CMainFrame::SetRouteTargets(std::vector<CCmdTarget*> before, CCmdTarget* after)
{
    m_Before = std::move(before);
    m_pAfter = after;
}

void CMainFrame::SetView(CGemsurfView* view) { m_pView = view; }

// A second call for an id returns the same action, renaming it only when text is non-empty; a new
// action starts disabled until the next UpdateCommandUI and is owned by the frame.
QAction* CMainFrame::MakeAction(int id, const QString& text)
{
    auto found = m_Actions.find(id);
    if (found != m_Actions.end()) {
        if (!text.isEmpty())
            found->second->setText(text);
        return found->second;
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_Actions[id] = action;
    return action;
}

// Returns null for an id that has no action.
QAction* CMainFrame::Action(int id) const
{
    auto found = m_Actions.find(id);
    return found == m_Actions.end() ? nullptr : found->second;
}

// Indices follow creation order in BuildMenus, file 0 to help 5; an index outside that range gives
// null.
QMenu* CMainFrame::MainMenu(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_MainMenus.size()))
        return nullptr;
    return m_MainMenus[static_cast<std::size_t>(index)];
}

void CMainFrame::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Every top menu and sub-menu refreshes all command states just before it opens, so its
    // entries show the current state.
    auto addMenu = [&](const QString& title) {
        QMenu* menu = bar->addMenu(title);
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
        m_MainMenus.push_back(menu);
        return menu;
    };
    auto addEntry = [&](QMenu* menu, int id, const QString& text) { menu->addAction(MakeAction(id, text)); };
    auto addSub = [&](QMenu* menu, const QString& title) {
        QMenu* sub = menu->addMenu(title);
        connect(sub, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
        return sub;
    };

    QMenu* file = addMenu(QStringLiteral("文件(&F)"));
    m_pFileMenu = file;
    addEntry(file, ID_FILE_NEW, QStringLiteral("新建(&N)"));
    addEntry(file, ID_FILE_OPEN, QStringLiteral("打开(&O)..."));
    addEntry(file, ID_FILE_SAVE, QStringLiteral("保存(&S)"));
    addEntry(file, ID_FILE_SAVE_AS, QStringLiteral("另存为(&A)..."));
    file->addSeparator();
    // The placeholder takes the first recent-file id; recent files are later inserted in front of
    // it, keeping their place in the File menu.
    m_pRecentAnchor = MakeAction(ID_FILE_MRU_FILE1, QStringLiteral("最近文件"));
    file->addAction(m_pRecentAnchor);
    addEntry(addSub(file, QStringLiteral("导入")), ID_IMPORT_OBJ, QStringLiteral("导入 ( .Obj )"));
    addEntry(addSub(file, QStringLiteral("导出")), ID_EXPORT_OBJ, QStringLiteral("导出为 (*.obj)"));
    file->addSeparator();
    addEntry(file, ID_APP_EXIT, QStringLiteral("退出(&X)"));

    QMenu* edit = addMenu(QStringLiteral("编辑(&E)"));
    addEntry(edit, ID_EDIT_UNDO, QStringLiteral("撤消(&U)"));
    edit->addSeparator();
    addEntry(edit, ID_EDIT_CUT, QStringLiteral("剪切(&T)"));
    addEntry(edit, ID_EDIT_COPY, QStringLiteral("复制(&C)"));
    addEntry(edit, ID_EDIT_PASTE, QStringLiteral("粘贴(&P)"));

    QMenu* view = addMenu(QStringLiteral("查看(&V)"));
    addEntry(view, ID_VIEW_TOOLBAR, QStringLiteral("工具栏(&T)"));
    addEntry(view, ID_VIEW_STATUS_BAR, QStringLiteral("状态栏(&S)"));
    view->addSeparator();
    addEntry(view, ID_SHOW_POINTS, QStringLiteral("显示点模型"));
    addEntry(view, ID_SHOW_WIREFRAME, QStringLiteral("显示线框"));
    QMenu* solid = addSub(view, QStringLiteral("显示体模型"));
    addEntry(solid, ID_FACE_NORMAL_MODE, QStringLiteral("面法向模式"));
    addEntry(solid, ID_VERTEX_NORMAL_MODE, QStringLiteral("点法向模式"));
    addEntry(view, ID_SHOW_TEXTURE, QStringLiteral("显示纹理"));
    QMenu* aid = addSub(view, QStringLiteral("重构辅助显示"));
    addEntry(aid, ID_SHOW_OCTREE, QStringLiteral("显示八叉树"));
    addEntry(aid, ID_SHOW_CLOUDNORMALS, QStringLiteral("显示点云法向"));
    addEntry(aid, ID_SHOW_POINTCLOUD, QStringLiteral("显示点云"));
    addEntry(aid, ID_SHOW_PROJECTEDPOINTS, QStringLiteral("显示投影点"));
    addEntry(aid, ID_SHOW_PROJECTIONLINES, QStringLiteral("显示投影线"));
    addEntry(aid, ID_SHOW_NEWMESH, QStringLiteral("显示新网格"));
    addEntry(aid, ID_SHOW_ORIGINALMODEL, QStringLiteral("显示原模型"));
    addEntry(aid, ID_SHOW_SPLATS, QStringLiteral("显示分割面"));

    QMenu* functions = addMenu(QStringLiteral("功能"));
    QMenu* rebuild = addSub(functions, QStringLiteral("模型重建"));
    addEntry(rebuild, ID_PROJECTION_SAMPLING, QStringLiteral("投影采样"));
    addEntry(rebuild, ID_INITIAL_MESH, QStringLiteral("构造初始网格"));
    // A doubled ampersand shows one literal ampersand rather than marking a mnemonic.
    QMenu* refine = addSub(rebuild, QStringLiteral("细化 && 光顺"));
    addEntry(refine, ID_HIERARCHICAL_SUBDIVISION, QStringLiteral("层次细分算法"));
    addEntry(refine, ID_INCREMENTAL_CONNECTION, QStringLiteral("递增连接算法"));
    addEntry(refine, ID_TWOSTEP_CORRESPONDENCE, QStringLiteral("两步对应算法"));
    addEntry(refine, ID_ENERGY_FUNCTION, QStringLiteral("能量函数算法"));
    addEntry(refine, ID_SPACE_PARTITION, QStringLiteral("空间剖分算法"));
    QMenu* optimise = addSub(rebuild, QStringLiteral("优化网格"));
    addEntry(optimise, ID_OPTIMIZE_1, QStringLiteral("Optimize 1"));
    addEntry(optimise, ID_OPTIMIZE_2, QStringLiteral("Optimize 2"));
    addEntry(optimise, ID_OPTIMIZE_3, QStringLiteral("Optimize 3"));
    QMenu* simplify = addSub(functions, QStringLiteral("简化模型"));
    addEntry(simplify, ID_SIMPLIFY_20, QStringLiteral("20%"));
    addEntry(simplify, ID_SIMPLIFY_50, QStringLiteral("50%"));
    addEntry(simplify, ID_SIMPLIFY_80, QStringLiteral("80%"));
    QMenu* subdivide = addSub(functions, QStringLiteral("细分模型"));
    addEntry(subdivide, ID_LOOP_SUBDIVISION, QStringLiteral("Loop 细分"));
    addEntry(subdivide, ID_ADAPTIVE_SUBDIVISION, QStringLiteral("自适应细分"));

    QMenu* assist = addMenu(QStringLiteral("辅助"));
    addEntry(addSub(assist, QStringLiteral("模型质量")), ID_ASPECT_RATIO, QStringLiteral("纵横比"));

    QMenu* help = addMenu(QStringLiteral("帮助(&H)"));
    addEntry(help, ID_APP_ABOUT, QStringLiteral("关于 Gemsurf(&A)..."));
}

void CMainFrame::BuildToolBars()
{
    auto newBar = [&](const QString& name) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(name);
        bar->setIconSize(QSize(24, 24));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        return bar;
    };
    m_wndToolBar = newBar(QStringLiteral("MainToolBar"));
    // Each button takes its icon and tips by id and shares the action, and so the state, of the
    // menu entry with that id.
    auto button = [&](QToolBar* bar, int id) {
        QAction* action = MakeAction(id);
        action->setIcon(ToolbarIcon(id));
        const ToolbarButtonText text = ToolbarText(id);
        action->setToolTip(text.tooltip);
        action->setStatusTip(text.prompt);
        bar->addAction(action);
    };
    button(m_wndToolBar, ID_FILE_NEW);
    button(m_wndToolBar, ID_FILE_OPEN);
    button(m_wndToolBar, ID_FILE_SAVE);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_ORBIT_TOOL);
    button(m_wndToolBar, ID_MOVEVIEW_TOOL);
    button(m_wndToolBar, ID_AROUND_TOOL);
    button(m_wndToolBar, ID_ZOOM_TOOL);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_LOOP_SUBDIVISION);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_SHOW_AXES);
    button(m_wndToolBar, ID_SHOW_GRID);
    button(m_wndToolBar, ID_SET_LIGHTING);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_TWOSTEP_REFINE);
    button(m_wndToolBar, ID_TWOSTEP_RESTORE);
    button(m_wndToolBar, ID_TWOSTEP_UPDATE);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_ADD_SPLAT_IN_SCENE);
    m_wndToolBar->addSeparator();
    button(m_wndToolBar, ID_APP_ABOUT);

    m_wndSelectBar = newBar(QStringLiteral("SelectToolBar"));
    button(m_wndSelectBar, ID_SELECT_VERTEX);
    button(m_wndSelectBar, ID_SELECT_EDGE);
    button(m_wndSelectBar, ID_SELECT_FACE);
    button(m_wndSelectBar, ID_SELECT_SOLID);
    button(m_wndSelectBar, ID_SELECT_TOOL);

    // Only the main bar is placed here; OnCreate places the select bar next to it.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf)
{
    // The same area as the reference bar, with no break: the same row,
    // directly to its right.
    Qt::ToolBarArea area = toolBarArea(leftOf);
    // A bar not yet in any area falls back to the top area.
    if (area == Qt::NoToolBarArea)
        area = Qt::TopToolBarArea;
    addToolBar(area, bar);
}

// Pane i takes its text from kIndicatorText[i]; the message pane stretches while all others stay
// fixed at the right.
bool CMainFrame::BuildStatusBar()
{
    m_wndStatusBar = new QStatusBar(this);
    setStatusBar(m_wndStatusBar);
    QFontMetrics metrics(m_wndStatusBar->font());
    for (int pane = 0; pane < platform::kStatusPaneCount; ++pane) {
        auto* label = new QLabel(m_wndStatusBar);
        QString indicator = QString::fromUtf8(kIndicatorText[pane]);
        if (pane == platform::kPaneMessage) {
            label->setText(QStringLiteral("就绪"));
            m_wndStatusBar->addWidget(label, 1);
        } else {
            // The lock panes start blank and are filled by UpdateLockPanes; the other panes show
            // their indicator text.
            label->setText(pane >= platform::kPaneCapsLock ? QString() : indicator);
            // The width is the indicator string's pixel advance, trailing blanks included, plus 8
            // pixels, so a longer padded string gives a wider pane.
            label->setMinimumWidth(metrics.horizontalAdvance(indicator) + 8);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_wndStatusBar->addPermanentWidget(label);
        }
        m_Panes.push_back(label);
    }
    return true;
}

// Returns null for a pane index outside the built panes.
QLabel* CMainFrame::PaneLabel(int pane) const
{
    if (pane < 0 || pane >= static_cast<int>(m_Panes.size()))
        return nullptr;
    return m_Panes[static_cast<std::size_t>(pane)];
}

void CMainFrame::BuildAccelerators()
{
    auto keys = [&](int id, std::initializer_list<QKeySequence> sequences) {
        QAction* action = MakeAction(id);
        action->setShortcuts(QList<QKeySequence>(sequences));
        // Only while the main window is active: Ctrl+N pressed in a modeless
        // dialog must not start a new document behind it.
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window makes its shortcut work even where no menu or toolbar
        // shows it; ids made here alone, such as the pane keys, also join m_Actions and get their
        // state updated.
        addAction(action);
    };
    keys(ID_FILE_NEW, {QKeySequence(Qt::CTRL | Qt::Key_N)});
    keys(ID_FILE_OPEN, {QKeySequence(Qt::CTRL | Qt::Key_O)});
    keys(ID_FILE_SAVE, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    keys(ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    keys(ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    keys(ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    keys(ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    keys(ID_NEXT_PANE, {QKeySequence(Qt::Key_F6)});
    keys(ID_PREV_PANE, {QKeySequence(Qt::SHIFT | Qt::Key_F6)});
}

// Old entries leave the menu and the map first; deleteLater keeps an action alive while its own
// signal may still be running.
void CMainFrame::SetRecentFiles(const std::vector<QString>& paths)
{
    for (QAction* action : m_RecentActions) {
        m_pFileMenu->removeAction(action);
        m_Actions.erase(action->data().toInt());
        action->deleteLater();
    }
    m_RecentActions.clear();
    // With no recent file the placeholder "最近文件" stands, disabled.
    m_pRecentAnchor->setVisible(paths.empty());
    // With files present the placeholder is hidden and dropped from the map, so the first file's
    // action takes over the first recent-file id.
    if (paths.empty())
        m_Actions[ID_FILE_MRU_FILE1] = m_pRecentAnchor;
    else
        m_Actions.erase(ID_FILE_MRU_FILE1);
    int index = 0;
    for (const QString& path : paths) {
        if (index >= kRecentFileCount)
            break;
        // Ids and labels count from the first recent-file id: three paths give ids +0, +1, +2
        // labelled "&1", "&2" and "&3"; paths past kRecentFileCount are ignored.
        int id = ID_FILE_MRU_FILE1 + index;
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(index + 1).arg(path), this);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        m_pFileMenu->insertAction(m_pRecentAnchor, action);
        m_RecentActions.push_back(action);
        m_Actions[id] = action;
        ++index;
    }
    // The new entries get their enabled state here, since they are not created disabled through
    // MakeAction.
    UpdateCommandUI();
}

// Indices 0, 2 and 3 give the vertex, face and solid menus; any other index gives null. Entries
// carry their id as data and are not connected to any slot.
QMenu* CMainFrame::CreateContextMenu(int subMenu) const
{
    auto entry = [](QMenu* menu, int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
    };
    // A move sub-menu with one entry per axis.
    auto axes = [&](QMenu* parent, const QString& title, int idX, int idY, int idZ) {
        QMenu* move = parent->addMenu(title);
        entry(move, idX, QStringLiteral("沿 X 轴"));
        entry(move, idY, QStringLiteral("沿 Y 轴"));
        entry(move, idZ, QStringLiteral("沿 Z 轴"));
        return move;
    };
    // The const_cast only supplies a parent, so the menu is deleted with the frame if nobody
    // deletes it earlier.
    auto* menu = new QMenu(const_cast<CMainFrame*>(this));
    switch (subMenu) {
    case 0: {
        QMenu* move = axes(menu, QStringLiteral("移动顶点"), ID_MOVE_VERTEX_X, ID_MOVE_VERTEX_Y,
                           ID_MOVE_VERTEX_Z);
        entry(move, ID_MOVE_VERTEX_NORMAL, QStringLiteral("沿法向量"));
        break;
    }
    case 2: {
        QMenu* move = axes(menu, QStringLiteral("移动面"), ID_MOVE_FACE_X, ID_MOVE_FACE_Y,
                           ID_MOVE_FACE_Z);
        entry(move, ID_MOVE_FACE_NORMAL, QStringLiteral("沿法向量"));
        break;
    }
    case 3: {
        axes(menu, QStringLiteral("移动体"), ID_MOVE_SOLID_X, ID_MOVE_SOLID_Y, ID_MOVE_SOLID_Z);
        menu->addSeparator();
        entry(menu, ID_SET_MATERIAL, QStringLiteral("设置材质"));
        break;
    }
    default:
        // Index 1 is the plain entry "边操作", which has no sub-menu.
        delete menu;
        return nullptr;
    }
    // Entries nobody handles show disabled, as in the main menu.
    std::function<void(QMenu*)> update = [&](QMenu* m) {
        for (QAction* action : m->actions()) {
            if (action->menu())
                update(action->menu());
            else if (!action->isSeparator())
                action->setEnabled(const_cast<CMainFrame*>(this)->QueryCommandUI(action->data().toInt()).IsEnabled());
        }
    };
    update(menu);
    return menu;
}

// The first target whose update handler answers decides the state; when none answers the id is
// disabled.
CCmdUI CMainFrame::QueryCommandUI(int id)
{
    CCmdUI ui;
    for (CCmdTarget* target : m_Before)
        if (target && target->OnUpdateCmdUI(id, ui))
            return ui;
    if (OnUpdateCmdUI(id, ui))
        return ui;
    if (m_pAfter && m_pAfter->OnUpdateCmdUI(id, ui))
        return ui;
    ui.Enable(false);
    return ui;
}

void CMainFrame::UpdateCommandUI()
{
    for (auto& [id, action] : m_Actions) {
        CCmdUI ui = QueryCommandUI(id);
        action->setEnabled(ui.IsEnabled());
        // An action becomes checkable only while a handler sets a check; once no check is given it
        // is unchecked and made plain again.
        if (ui.Checked()) {
            action->setCheckable(true);
            action->setChecked(*ui.Checked());
        } else if (action->isCheckable()) {
            action->setChecked(false);
            action->setCheckable(false);
        }
    }
    // The lock and camera panes are refreshed on each update as well.
    UpdateLockPanes();
    if (QLabel* camera = PaneLabel(platform::kPaneCameraPosition)) {
        CCmdUI ui = QueryCommandUI(ID_INDICATOR_CAMERA);
        camera->setEnabled(ui.IsEnabled());
    }
}

bool CMainFrame::RouteCommand(int id)
{
    // The state is queried again because it may have changed since the action was last updated; a
    // disabled id is neither run nor counted as handled.
    if (!QueryCommandUI(id).IsEnabled())
        return false;
    // Commands run to completion here, some for seconds on a large model:
    // the wait cursor says the window is busy, not frozen.
    WaitCursor wait;
    bool handled = false;
    for (CCmdTarget* target : m_Before) {
        if (target && target->OnCmdMsg(id)) {
            handled = true;
            break;
        }
    }
    if (!handled)
        handled = OnCmdMsg(id);
    if (!handled && m_pAfter)
        handled = m_pAfter->OnCmdMsg(id);
    // Every routed command, handled or not, is followed by a full refresh of the command states.
    UpdateCommandUI();
    return handled;
}

void CMainFrame::OnUpdateCameraPane(CCmdUI& ui) { ui.Enable(true); }

// Bit i of the indicator state shows pane kPaneCapsLock + i: a state of 2 shows only "NUM";
// without an X display all three stay blank.
void CMainFrame::UpdateLockPanes()
{
    unsigned state = LockIndicators();
    const char* texts[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = PaneLabel(platform::kPaneCapsLock + i);
        if (label)
            label->setText((state >> i) & 1u ? QString::fromLatin1(texts[i]) : QString());
    }
}

// Each key release anywhere in the application refreshes the lock panes; the event itself goes on
// to the base filter's decision.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        UpdateLockPanes();
    return QMainWindow::eventFilter(watched, event);
}


// The close listener runs only when the base handler has accepted the close.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && m_CloseListener)
        m_CloseListener();
}
