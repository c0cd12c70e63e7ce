/*
 * Locks or unlocks caps lock through the X keyboard extension on the running Qt application's
 * display, then syncs so the server applies it before returning.
 */
#include "X11Keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace guitest {

bool SetCapsLock(bool on)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    XkbLockModifiers(x11->display(), XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(x11->display(), 0);
    return true;
}

}  // namespace guitest
