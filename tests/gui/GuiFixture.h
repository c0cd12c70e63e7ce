#pragma once
// The program, started as its main starts it, for one test: application,
// document, main frame and view in a real window on the X server. File
// dialogs and message boxes are scripted (the headless providers), so no
// test blocks on them; modal Qt dialogs are driven with WhenModal.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui/Gemsurf.h"
#include "gui/GemsurfDoc.h"
#include "gui/GemsurfView.h"
#include "gui/MainFrm.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"

namespace guitest {

// Folder for artifacts (screenshots) of the GUI tests.
QString ArtifactDir();

// The whole screen as the X server shows it (the OpenGL frames included).
QImage GrabScreen();
// Saves the screen under the artifact folder; returns the path.
QString SaveScreenshot(const QString& name);

// Runs action on the next modal widget once it is up (polling the event
// loop), then lets the caller's modal call return.
void WhenModal(std::function<void(QWidget*)> action);

// The program as its main runs it, closed after start-up by 文件 > 退出
// (way "exit") or the window's close button ("close"); returns the exit
// code. Run by the test binary in a child process (--closing-child=way).
int RunClosingChild(const QString& way);

class GuiApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame* Frame() const { return m_pApp->GetMainWnd(); }
    CGemsurfDoc* Doc() const { return m_pApp->GetDocument(); }
    CGemsurfView* View() const { return m_pApp->GetView(); }
    CGemsurfApp& App() { return *m_pApp; }

    // Chooses a menu entry or button as a user would (disabled: false).
    bool Command(int id);
    CCmdUI State(int id) { return Frame()->QueryCommandUI(id); }
    // Lets queued events (repaints, exposure) run.
    void Settle(int ms = 50);

    std::unique_ptr<CGemsurfApp> m_pApp;
};

}  // namespace guitest
