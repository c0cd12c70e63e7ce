// Gemsurf: the desktop program.

#include <QApplication>

#include "gui/Gemsurf.h"
#include "platform/qt/QtGLWindow.h"

int main(int argc, char** argv)
{
    // The view's OpenGL format must be the default before the application
    // object exists.
    platform::SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    CGemsurfApp app;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args))
        return 1;
    int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
