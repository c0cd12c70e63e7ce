#pragma once
// Command routing of the menus, toolbars, accelerators and the context menu.
// Each command target has a table of command handlers and update handlers by
// command ID. The main frame offers a command to its targets in order (view,
// then document, then frame, then application); the first that handles it
// runs it. An entry's state comes from the first target with an update
// handler or a command handler for its ID; an entry no target handles is
// disabled.

#include <functional>
#include <map>
#include <optional>

class CCmdUI {
public:
    void Enable(bool enable = true) { m_bEnabled = enable; }
    void SetCheck(bool check = true) { m_Checked = check; }

    bool IsEnabled() const { return m_bEnabled; }
    // Unset when the handler said nothing about a check mark.
    const std::optional<bool>& Checked() const { return m_Checked; }

private:
    bool m_bEnabled = true;
    std::optional<bool> m_Checked;
};

class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    // Runs the handler of id; false when this target has none.
    bool OnCmdMsg(int id);
    // Fills ui from the update handler of id, or enables it when there is
    // only a command handler; false when this target knows neither.
    bool OnUpdateCmdUI(int id, CCmdUI& ui);
    bool HasCommandHandler(int id) const { return m_Handlers.count(id) != 0; }

protected:
    void OnCommand(int id, Handler handler) { m_Handlers[id] = std::move(handler); }
    void OnUpdate(int id, UpdateHandler handler) { m_Updates[id] = std::move(handler); }

private:
    std::map<int, Handler> m_Handlers;
    std::map<int, UpdateHandler> m_Updates;
};
