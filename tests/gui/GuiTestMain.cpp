// Runs the GUI tests inside one QApplication. The settings go to a fresh
// folder, so the tests neither read nor change the user's recent files.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "GuiFixture.h"
#include "platform/qt/QtGLWindow.h"

int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    platform::SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    const QString closing = QStringLiteral("--closing-child=");
    if (argc == 2 && QString::fromLocal8Bit(argv[1]).startsWith(closing))
        return guitest::RunClosingChild(QString::fromLocal8Bit(argv[1]).mid(closing.size()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
