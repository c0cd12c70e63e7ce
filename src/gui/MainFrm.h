#pragma once
// The main window: the main menu, the main toolbar and the selection toolbar
// on one row, the status bar with its seven panes, and the accelerators.
// Every menu entry, button and key carries its command ID; the frame routes a
// command to the view first, then to the document, then to itself and the
// application, and shows an entry disabled when nobody handles it.

#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

#include "gui/CmdTarget.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QStatusBar;
class CGemsurfView;

class CMainFrame : public QMainWindow, public CCmdTarget {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds menus, toolbars, status bar and accelerators (window creation).
    // Returns 0, or -1 when a bar cannot be created.
    int OnCreate();

    // The targets asked before the frame itself, in order (view, document),
    // and the one asked after it (the application).
    void SetRouteTargets(std::vector<CCmdTarget*> before, CCmdTarget* after);
    void SetView(CGemsurfView* view);
    CGemsurfView* GetActiveView() const { return m_pView; }

    // Routes a command; false when nobody handles it (or it is disabled).
    bool RouteCommand(int id);
    // Refreshes enabled and checked states of every entry and button.
    void UpdateCommandUI();
    // The state an entry would show now.
    CCmdUI QueryCommandUI(int id);

    // The action of a command ID (menu entry, button or accelerator).
    QAction* Action(int id) const;
    QToolBar* MainToolBar() const { return m_wndToolBar; }
    QToolBar* SelectBar() const { return m_wndSelectBar; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    QLabel* PaneLabel(int pane) const;
    QMenu* MainMenu(int index) const;

    // A new context menu for sub-menu subMenu of the context menu resource;
    // its entries carry their command IDs as data and route nothing
    // themselves (the pop-up menu service hands the choice over).
    QMenu* CreateContextMenu(int subMenu) const;

    // The recent-file entries (paths, most recent first).
    void SetRecentFiles(const std::vector<QString>& paths);

    // Pane 3 of the status bar: the camera position.
    void OnUpdateCameraPane(CCmdUI& ui);
    // Panes 4 to 6: "CAP", "NUM", "SCRL" while the lock is on, blank off.
    void UpdateLockPanes();

    // No menu of toolbars on a right click in the bar area: the program has
    // none, and Qt's would offer switches without names.
    QMenu* createPopupMenu() override { return nullptr; }

    // Called once the window has closed (退出 or the close button).
    void SetCloseListener(std::function<void()> listener) { m_CloseListener = std::move(listener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(int id, const QString& text = QString());
    void BuildMenus();
    void BuildToolBars();
    bool BuildStatusBar();
    void BuildAccelerators();
    void DockControlBarLeftOf(QToolBar* bar, QToolBar* leftOf);

    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndSelectBar = nullptr;

    std::map<int, QAction*> m_Actions;
    std::vector<QMenu*> m_MainMenus;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;
    std::vector<QAction*> m_RecentActions;
    std::vector<QLabel*> m_Panes;
    std::vector<CCmdTarget*> m_Before;
    CCmdTarget* m_pAfter = nullptr;
    CGemsurfView* m_pView = nullptr;
    bool m_bRouting = false;
    std::function<void()> m_CloseListener;
};
