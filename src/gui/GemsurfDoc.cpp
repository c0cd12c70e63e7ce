#include "gui/GemsurfDoc.h"

#include <QFile>
#include <QFileInfo>

#include "gui/GemsurfView.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "interaction/SetMaterialDlg.h"
#include "interaction/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtServices.h"

using namespace res;

CGemsurfDoc::CGemsurfDoc() : m_pWorkspace(new CWorkspace)
{
    SetDefaultTitle();
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    MapCommands();
}

CGemsurfDoc::~CGemsurfDoc()
{
    CloseModelDialogs();
    delete m_pWorkspace;
}

void CGemsurfDoc::MapCommands() {}

void CGemsurfDoc::CloseModelDialogs()
{
    CSetLightingDlg::CloseAll();
    CSetMaterialDlg::CloseAll();
}

bool CGemsurfDoc::OnNewDocument()
{
    m_PathName.clear();
    SetDefaultTitle();
    // The dialogs editing the old workspace's lights and materials close
    // before that workspace goes.
    CloseModelDialogs();
    delete m_pWorkspace;
    m_pWorkspace = new CWorkspace;
    if (m_pView) {
        m_pView->BindWorkspace();
        m_pView->BindSceneToSelectTool(m_pWorkspace->GetSceneManager());
    }
    return true;
}

bool CGemsurfDoc::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::AppMessageBox(platform::FromQString(path) + "\n打开文档失败。",
                                platform::kMbOk | platform::kMbIconWarning);
        return false;
    }
    Serialize(false);
    return true;
}

bool CGemsurfDoc::OnSaveDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::AppMessageBox(platform::FromQString(path) + "\n保存文档失败。",
                                platform::kMbOk | platform::kMbIconWarning);
        return false;
    }
    Serialize(true);
    return true;
}

void CGemsurfDoc::Serialize(bool) {}

void CGemsurfDoc::SetPathName(const QString& path)
{
    m_PathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (m_PathListener)
        m_PathListener(m_PathName);
}

void CGemsurfDoc::SetDefaultTitle() { SetTitle(QStringLiteral("无标题")); }

void CGemsurfDoc::SetTitle(const QString& title)
{
    m_Title = title;
    if (m_TitleListener)
        m_TitleListener(m_Title);
}

void CGemsurfDoc::OnFileSave() { DoSave(m_PathName); }

void CGemsurfDoc::OnFileSaveAs() { DoSave(QString()); }

bool CGemsurfDoc::DoSave(const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        std::string initial = platform::FromQString(m_PathName.isEmpty() ? m_Title : m_PathName);
        auto chosen = platform::SaveFileDialog("", "", "另存为",
                                               platform::kOfnHideReadOnly | platform::kOfnOverwritePrompt, initial);
        if (!chosen)
            return false;
        target = platform::ToQString(*chosen);
    }
    if (!OnSaveDocument(target))
        return false;
    SetPathName(target);
    return true;
}
