/*
 * Shows context menus through one process-wide provider, falling back to the headless one while
 * none is installed, and forwards each chosen command to a single command sink. Both setters swap
 * in the new value with std::exchange and return the old one, so a caller can put it back later.
 * The headless provider answers from a first-in, first-out queue of choices and records every
 * request.
 */
#include "platform/PopupMenu.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

PopupMenuProvider*& CurrentProvider()
{
    static PopupMenuProvider* provider = nullptr;
    return provider;
}

PopupMenuProvider& Active()
{
    PopupMenuProvider* provider = CurrentProvider();
    return provider ? *provider : HeadlessMenus();
}

MenuCommandSink& CurrentSink()
{
    static MenuCommandSink sink;
    return sink;
}

}  // namespace

PopupMenuProvider* SetPopupMenuProvider(PopupMenuProvider* provider)
{
    return std::exchange(CurrentProvider(), provider);
}

MenuCommandSink SetMenuCommandSink(MenuCommandSink sink)
{
    return std::exchange(CurrentSink(), std::move(sink));
}

ScreenPoint ClientToScreen(ScreenPoint client) { return Active().ClientToScreen(client); }

int TrackPopupMenu(int menuId, int subMenu, ScreenPoint at)
{
    int command = Active().Track({menuId, subMenu, at});
    // Copied, so a command that installs another sink does not pull this
    // one from under the call.
    MenuCommandSink sink = CurrentSink();
    // A dismissed menu (0) never reaches the sink, and an empty sink drops the command; either way
    // the command is still returned to the caller.
    if (command != 0 && sink)
        sink(command);
    return command;
}

int HeadlessPopupMenus::Track(const PopupMenuRequest& request)
{
    int command = 0;
    if (!m_Choices.empty()) {
        command = m_Choices.front();
        m_Choices.pop_front();
    }
    std::printf("[PopupMenu] %d/%d at (%d, %d): %d\n", request.menuId, request.subMenu, request.at.x,
                request.at.y, command);
    std::fflush(stdout);
    m_History.push_back(request);
    return command;
}

void HeadlessPopupMenus::Reset()
{
    m_Choices.clear();
    m_History.clear();
}

HeadlessPopupMenus& HeadlessMenus()
{
    static HeadlessPopupMenus headless;
    return headless;
}

}  // namespace platform
