/*
 * Provides the screenshot, modal-dialog and fixture helpers for the GUI tests. GuiApp::SetUp
 * resets the headless services and recent files, starts the application, waits until its window is
 * exposed, then lets events settle. TearDown destroys the application before resetting the
 * services again.
 */
#include "GuiFixture.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "platform/qt/QtServices.h"

namespace guitest {

QString ArtifactDir()
{
    // mkpath creates any missing parent folders and does nothing if the folder already exists.
    QString dir = QString::fromUtf8(GEMSURF_TEST_OUTPUT_DIR) + QStringLiteral("/gui");
    QDir().mkpath(dir);
    return dir;
}

QImage GrabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the result is a null QImage, and SaveScreenshot then writes no file.
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

QString SaveScreenshot(const QString& name)
{
    QString path = ArtifactDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    GrabScreen().save(path);
    return path;
}

void WhenModal(std::function<void(QWidget*)> action)
{
    // The timer is polled every 10 ms and gives up after 500 empty ticks, about five seconds. It
    // is heap-allocated and removed with deleteLater from its own slot.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The count is shared because the lambda holds copies of its captures.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (++*tries > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // The timer is stopped before the action runs, so the action runs only once, even if it
        // opens another modal.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

void GuiApp::SetUp()
{
    platform::ResetHeadlessServices();
    platform::HeadlessFileDialog().ClearScript();
    platform::HeadlessFileDialog().ClearHistory();
    // Each test starts with no recent files.
    QSettings(QString::fromLatin1(CGemsurfApp::kRegistryKey), QStringLiteral("Gemsurf")).clear();
    m_pApp = std::make_unique<CGemsurfApp>();
    ASSERT_TRUE(m_pApp->InitInstance());
    // Scripted file dialogs and message boxes; the rest stays Qt's.
    platform::SetFileDialogProvider(nullptr);
    platform::SetMessageBoxProvider(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    Settle(100);
}

void GuiApp::TearDown()
{
    // The application is destroyed while the headless services are still in place, and only then
    // are they reset.
    m_pApp.reset();
    platform::ResetHeadlessServices();
    Settle(20);
}

bool GuiApp::Command(int id) { return Frame()->RouteCommand(id); }

void GuiApp::Settle(int ms) { QTest::qWait(ms); }

}  // namespace guitest
