#pragma once
// The application object: the console set-up, start-up (settings key, recent
// files, document, main frame and view, the shell command line, the window
// shown maximised) and the application's own commands (About, File New,
// File Open, the recent files, Exit). The QApplication is the caller's: the
// program's main creates it before this object, tests create one for all
// their application objects.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

#include "gui/CmdTarget.h"

class CDebugOutputWindow;
class CMainFrame;
class CGemsurfDoc;
class CGemsurfView;
class CQtMaterialPresenter;

class CGemsurfApp : public CCmdTarget {
public:
    // The settings key and the recent-file list in it.
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
    static constexpr const char* kRecentSection = "Recent File List";

    CGemsurfApp();
    ~CGemsurfApp() override;
    CGemsurfApp(const CGemsurfApp&) = delete;
    CGemsurfApp& operator=(const CGemsurfApp&) = delete;

    // Start-up; args are the command-line arguments after the program name
    // (none: a new document; one file: that file opened). False when the
    // window cannot be created or the shell command fails.
    bool InitInstance(const QStringList& args = {});
    // Closes the window and destroys view, frame and document.
    void ExitInstance();

    static CGemsurfApp* Instance();
    CMainFrame* GetMainWnd() const { return m_pMainFrame.get(); }
    // The console window "DebugOutput", open from construction on.
    CDebugOutputWindow* GetConsoleWindow() const { return m_pConsole.get(); }
    CGemsurfDoc* GetDocument() const { return m_pDocument.get(); }
    CGemsurfView* GetView() const;

    // Commands.
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // The framework's open: true when the file was opened (its name is the
    // title and it heads the recent files).
    bool OpenDocumentFile(const QString& path);

    // Recent files, most recent first, at most four.
    const std::vector<QString>& RecentFiles() const { return m_RecentFiles; }
    void AddToRecentFileList(const QString& path);

    // Whether the About box is up (tests close it).
    bool IsAboutBoxOpen() const { return m_bAboutOpen; }

private:
    void LoadStdProfileSettings();
    void LoadQtTranslations();
    void SaveRecentFileList();
    void OnOpenRecentFile(int index);
    void InitialUpdateFrame();

    std::unique_ptr<CDebugOutputWindow> m_pConsole;
    std::unique_ptr<QTranslator> m_pQtTranslator;
    std::unique_ptr<QSettings> m_pSettings;
    std::unique_ptr<CGemsurfDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CQtMaterialPresenter> m_pMaterialPresenter;
    std::vector<QString> m_RecentFiles;
    bool m_bAboutOpen = false;
};
