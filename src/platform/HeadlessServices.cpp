/*
 * Puts the headless backend's scripted dialogs, menus, status panes and repaint count back to
 * their start-up state, and makes the arrow the current cursor.
 */
#include "platform/HeadlessServices.h"

#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/StatusPane.h"
#include "platform/ViewInvalidate.h"

namespace platform {

void ResetHeadlessServices()
{
    Headless().Reset();
    HeadlessDialogs().Reset();
    HeadlessMenus().Reset();
    ResetStatusPanes();
    ResetInvalidateCount();
    SetCursor(LoadStandardCursor(StandardCursor::Arrow));
}

}  // namespace platform
