#include "gui/LockKeys.h"

#include <QGuiApplication>

// After Qt: the X headers define macros (KeyRelease, None, ...) that clash
// with Qt's names.
#include <X11/XKBlib.h>

unsigned LockIndicators()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    unsigned state = 0;
    if (!display || XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != 0)
        return 0;
    return state;
}
