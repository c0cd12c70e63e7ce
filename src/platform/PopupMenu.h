#pragma once
// Context (pop-up) menus: a sub-menu of a menu resource shown at a screen
// point, as the select tool opens the vertex, face or solid menu at the
// cursor. The provider shows it and returns the chosen command ID (0 when
// the menu was dismissed). After the menu has closed the chosen command is
// handed to the command sink, which the view installs, just as the original
// platform delivered it to the menu's owner window.

#include <deque>
#include <functional>
#include <vector>

namespace platform {

struct ScreenPoint {
    int x;
    int y;
};

struct PopupMenuRequest {
    int menuId;   // menu resource, e.g. 139
    int subMenu;  // index of the sub-menu shown
    ScreenPoint at;
};

class PopupMenuProvider {
public:
    virtual ~PopupMenuProvider() = default;
    // Shows the menu; returns the chosen command ID, or 0.
    virtual int Track(const PopupMenuRequest& request) = 0;
    // Maps a point of the view's client area to the screen.
    virtual ScreenPoint ClientToScreen(ScreenPoint client) { return client; }
};

// The provider; null restores the headless one. The caller keeps ownership.
// Returns the previous provider.
PopupMenuProvider* SetPopupMenuProvider(PopupMenuProvider* provider);

using MenuCommandSink = std::function<void(int commandId)>;

// Where a chosen command goes; an empty sink drops it. Returns the previous.
MenuCommandSink SetMenuCommandSink(MenuCommandSink sink);

// A point of the view's client area on the screen (the headless provider
// keeps it as it is).
ScreenPoint ClientToScreen(ScreenPoint client);

// Shows sub-menu subMenu of menu menuId at the screen point and returns when
// it closes; a chosen command goes to the command sink, after the menu has
// closed, and is also returned (0 when none was chosen).
int TrackPopupMenu(int menuId, int subMenu, ScreenPoint at);

// The headless provider: records each request, prints
// "[PopupMenu] <menu>/<sub-menu> at (<x>, <y>): <command>" to stdout and
// answers with the next scripted command ID, or 0 (dismissed) when the script
// is empty.
class HeadlessPopupMenus : public PopupMenuProvider {
public:
    int Track(const PopupMenuRequest& request) override;

    void ScriptChoice(int commandId) { m_Choices.push_back(commandId); }
    const std::vector<PopupMenuRequest>& History() const { return m_History; }
    // Forgets the script and the history.
    void Reset();

private:
    std::deque<int> m_Choices;
    std::vector<PopupMenuRequest> m_History;
};

// The process's headless provider, active while no other is installed.
HeadlessPopupMenus& HeadlessMenus();

}  // namespace platform
