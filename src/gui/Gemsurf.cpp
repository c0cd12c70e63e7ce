/*
 * The application object, which owns the console window, settings, document, main frame and
 * material presenter, and keeps a process-wide pointer to itself. The constructor registers the
 * app's commands. InitInstance then builds everything in order: locale and settings, Qt services
 * and command registrations, document, frame, view, command routing and listeners, then the first
 * document from the command line. ExitInstance tears down in reverse so that nothing routes to or
 * draws into objects being destroyed. The recent-file list lives in m_RecentFiles and is mirrored
 * to the settings group and the frame's menu after every change.
 */
#include "gui/Gemsurf.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScreen>

#include "gui/AboutDlg.h"
#include "gui/DebugOutput.h"
#include "gui/GemsurfDoc.h"
#include "gui/GemsurfView.h"
#include "gui/MainFrm.h"
#include "gui/Resource.h"
#include "gui/SetMaterialWindow.h"
#include "gui/SubdivisionDialog.h"
#include "interaction/IASetMaterialCommand.h"
#include "processing/ProcessingCommands.h"
#include "reconstruction/ReconstructionCommands.h"
#include "platform/Console.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/qt/QtServices.h"

using namespace res;

namespace {

// A function-local static avoids order-of-initialisation issues; it is null before any app exists
// and after the registered one is destroyed.
CGemsurfApp*& TheApp()
{
    static CGemsurfApp* app = nullptr;
    return app;
}

}  // namespace

CGemsurfApp::CGemsurfApp()
{
    // The console: the terminal the program was started from, if any, and
    // the window "DebugOutput", open before the main window.
    platform::SetUpConsole();
    // Created before the main window so that console lines printed during start-up already reach
    // it.
    m_pConsole = std::make_unique<CDebugOutputWindow>();
    m_pConsole->show();
    TheApp() = this;
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    // One handler per recent-file slot; command IDs are consecutive from ID_FILE_MRU_FILE1, and
    // each lambda captures its own index.
    for (int i = 0; i < kRecentFileCount; ++i)
        OnCommand(ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); });
    // The placeholder entry of an empty list stays disabled.
    OnUpdate(ID_FILE_MRU_FILE1, [this](CCmdUI& ui) { ui.Enable(!m_RecentFiles.empty()); });
}

CGemsurfApp::~CGemsurfApp()
{
    // On a second call, after an explicit ExitInstance, the frame, presenter and settings pointers
    // are already null and their steps are skipped.
    ExitInstance();
    // Only clears the pointer if it still names this object, since tests create several
    // application objects one after another.
    if (TheApp() == this)
        TheApp() = nullptr;
}

CGemsurfApp* CGemsurfApp::Instance() { return TheApp(); }

CGemsurfView* CGemsurfApp::GetView() const { return m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr; }

bool CGemsurfApp::InitInstance(const QStringList& args)
{
    // Qt sets the numeric locale from the environment when it starts.
    platform::UseCNumericLocale();
    platform::SetApplicationTitle("Gemsurf");
    LoadQtTranslations();
    QGuiApplication::setApplicationDisplayName(QString());
    m_pSettings = std::make_unique<QSettings>(QString::fromLatin1(kRegistryKey), QStringLiteral("Gemsurf"));
    // Needs m_pSettings from the line above, because it dereferences it unconditionally.
    LoadStdProfileSettings();

    platform::InstallQtServices();
    RegisterSubdivisionDialog();
    RegisterSetMaterialCommand();
    RegisterProcessingCommands();
    RegisterReconstructionCommands();

    m_pDocument = std::make_unique<CGemsurfDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainFrame->setWindowIcon(GemsurfIcon());
    // Closing the main window ends the program, also while the console
    // window or a modeless dialog is still open; the console closes with it.
    m_pMainFrame->SetCloseListener([this] {
        if (m_pConsole)
            m_pConsole->close();
        QCoreApplication::quit();
    });
    platform::QtProviders().dialogs.SetParent(m_pMainFrame.get());
    m_pMaterialPresenter = std::make_unique<CQtMaterialPresenter>(m_pMainFrame.get());
    CSetMaterialDlg::SetPresenter(m_pMaterialPresenter.get());
    // A non-zero OnCreate means the frame failed to build; start-up stops there.
    if (m_pMainFrame->OnCreate() != 0)
        return false;
    for (int pane = 0; pane < platform::kStatusPaneCount; ++pane)
        platform::QtProviders().statusPanes.SetLabel(pane, m_pMainFrame->PaneLabel(pane));
    auto* view = new CGemsurfView(m_pDocument.get(), m_pMainFrame.get());
    m_pMainFrame->setCentralWidget(view);
    m_pMainFrame->SetView(view);
    m_pDocument->SetView(view);
    // Commands are offered to the view, then the document, with the app as the last target.
    m_pMainFrame->SetRouteTargets({view, m_pDocument.get()}, this);
    m_pDocument->SetTitleListener([this](const QString& title) {
        m_pMainFrame->setWindowTitle(title + QStringLiteral(" - Gemsurf"));
    });
    m_pDocument->SetPathListener([this](const QString& path) { AddToRecentFileList(path); });
    m_pMainFrame->setWindowTitle(m_pDocument->GetTitle() + QStringLiteral(" - Gemsurf"));
    m_pMainFrame->SetRecentFiles(m_RecentFiles);
    platform::QtServices& qt = platform::QtProviders();
    qt.cursors.SetWindow(view->GLWindow());
    qt.popupMenus.SetClientWindow(view->GLWindow());
    // Only the context-menu resource is built; any other menu ID, or a missing frame, yields null.
    qt.popupMenus.SetBuilder([this](int menuId, int subMenu) -> QMenu* {
        if (menuId != IDR_CONTEXT_MENU || !m_pMainFrame)
            return nullptr;
        return m_pMainFrame->CreateContextMenu(subMenu);
    });
    if (view->OnCreate() != 0)
        return false;
    // This sink is cleared first in ExitInstance, so no popup command reaches a frame being torn
    // down.
    platform::SetMenuCommandSink([this](int id) {
        if (m_pMainFrame)
            m_pMainFrame->RouteCommand(id);
    });

    // The shell command: a new document, or the file named on the line.
    bool ok = true;
    // Only the first argument is used; further arguments are ignored.
    if (args.isEmpty()) {
        ok = m_pDocument->OnNewDocument();
    } else {
        ok = m_pDocument->OnOpenDocument(args.first());
        if (ok)
            m_pDocument->SetPathName(args.first());
    }
    if (!ok)
        return false;

    // Maximised: without a window manager the request is not honoured, so
    // the window also takes the screen's available area itself.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_pMainFrame->setGeometry(screen->availableGeometry());
    m_pMainFrame->showMaximized();
    InitialUpdateFrame();
    // Refreshes enabled and checked states once the document and view are ready.
    m_pMainFrame->UpdateCommandUI();
    return true;
}

void CGemsurfApp::ExitInstance()
{
    platform::SetMenuCommandSink({});
    if (m_pMainFrame) {
        if (CGemsurfView* view = m_pMainFrame->GetActiveView())
            view->OnDestroy();
        m_pMainFrame->SetRouteTargets({}, nullptr);
        m_pMainFrame->hide();
    }
    // The document first: its workspace's lights and materials go with it,
    // and the dialogs on them close before.
    m_pDocument.reset();
    m_pMainFrame.reset();
    if (m_pMaterialPresenter) {
        // Open material dialogs are closed and the static presenter detached before the presenter
        // object is freed.
        CSetMaterialDlg::CloseAll();
        CSetMaterialDlg::SetPresenter(nullptr);
        m_pMaterialPresenter.reset();
    }
    platform::RemoveQtServices();
    // Last, because SaveRecentFileList returns early once m_pSettings is null.
    m_pSettings.reset();
}

// Qt's own dialogs (file dialogs, the overwrite prompt, standard buttons)
// in Simplified Chinese beside the program's Chinese menus.
void CGemsurfApp::LoadQtTranslations()
{
    if (m_pQtTranslator)
        return;
    auto translator = std::make_unique<QTranslator>();
    // A failed load returns without storing the translator, so a later call tries again.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_pQtTranslator = std::move(translator);
}

void CGemsurfApp::InitialUpdateFrame()
{
    if (CGemsurfView* view = GetView())
        view->OnInitialUpdate();
}

void CGemsurfApp::OnAppAbout()
{
    CAboutDlg about(m_pMainFrame.get());
    // The flag stays true for the whole modal loop of exec(), which is when tests look at it.
    m_bAboutOpen = true;
    platform::ArrowWhileModal arrow;
    about.exec();
    m_bAboutOpen = false;
}

void CGemsurfApp::OnFileNew()
{
    // When the new document fails, the view keeps its old content.
    if (!m_pDocument->OnNewDocument())
        return;
    InitialUpdateFrame();
}

void CGemsurfApp::OnFileOpen()
{
    // The template has no filter: every file is offered.
    auto chosen = platform::OpenFileDialog("", "", "打开", platform::kOfnHideReadOnly);
    if (!chosen)
        return;
    OpenDocumentFile(platform::ToQString(*chosen));
}

bool CGemsurfApp::OpenDocumentFile(const QString& path)
{
    if (!m_pDocument->OnOpenDocument(path))
        return false;
    m_pDocument->SetPathName(path);
    InitialUpdateFrame();
    return true;
}

void CGemsurfApp::OnOpenRecentFile(int index)
{
    // Guards against slots whose list entry has already been removed.
    if (index < 0 || index >= static_cast<int>(m_RecentFiles.size()))
        return;
    QString path = m_RecentFiles[static_cast<std::size_t>(index)];
    if (!OpenDocumentFile(path)) {
        // A recent file that cannot be opened leaves the list.
        m_RecentFiles.erase(m_RecentFiles.begin() + index);
        SaveRecentFileList();
        if (m_pMainFrame)
            m_pMainFrame->SetRecentFiles(m_RecentFiles);
    }
}

void CGemsurfApp::OnAppExit()
{
    if (m_pMainFrame)
        m_pMainFrame->close();
}

void CGemsurfApp::LoadStdProfileSettings()
{
    m_RecentFiles.clear();
    m_pSettings->beginGroup(QString::fromLatin1(kRecentSection));
    for (int i = 1; i <= kRecentFileCount; ++i) {
        QString path = m_pSettings->value(QStringLiteral("File%1").arg(i)).toString();
        // Empty keys are skipped, so gaps close up: File1=a, File2 empty, File3=b loads as [a, b].
        if (!path.isEmpty())
            m_RecentFiles.push_back(path);
    }
    m_pSettings->endGroup();
}

void CGemsurfApp::SaveRecentFileList()
{
    if (!m_pSettings)
        return;
    m_pSettings->beginGroup(QString::fromLatin1(kRecentSection));
    // An empty key inside a group removes all its keys, so a list that shrank from four to three
    // drops the stale File4.
    m_pSettings->remove(QString());
    for (std::size_t i = 0; i < m_RecentFiles.size(); ++i)
        m_pSettings->setValue(QStringLiteral("File%1").arg(i + 1), m_RecentFiles[i]);
    m_pSettings->endGroup();
    m_pSettings->sync();
}

void CGemsurfApp::AddToRecentFileList(const QString& path)
{
    // Stored absolute, so one file reached by different relative paths is listed once.
    QString absolute = QFileInfo(path).absoluteFilePath();
    auto same = std::find(m_RecentFiles.begin(), m_RecentFiles.end(), absolute);
    if (same != m_RecentFiles.end())
        m_RecentFiles.erase(same);
    // Example with a limit of four: adding c to [a, b, c, d] gives [c, a, b, d]; adding e then
    // gives [e, c, a, b, d], trimmed to [e, c, a, b].
    m_RecentFiles.insert(m_RecentFiles.begin(), absolute);
    if (m_RecentFiles.size() > static_cast<std::size_t>(kRecentFileCount))
        m_RecentFiles.resize(kRecentFileCount);
    SaveRecentFileList();
    if (m_pMainFrame)
        m_pMainFrame->SetRecentFiles(m_RecentFiles);
}
