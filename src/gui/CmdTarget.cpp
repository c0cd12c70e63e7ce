#include "gui/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(int id)
{
    auto found = m_Handlers.find(id);
    if (found == m_Handlers.end())
        return false;
    // A copy: the handler may replace this target's tables (a new document).
    Handler handler = found->second;
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(int id, CCmdUI& ui)
{
    auto update = m_Updates.find(id);
    if (update != m_Updates.end()) {
        ui.Enable(true);
        update->second(ui);
        return true;
    }
    if (m_Handlers.count(id)) {
        ui.Enable(true);
        return true;
    }
    return false;
}
