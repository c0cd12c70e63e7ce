#include "gui/GemsurfDoc.h"

#include <QFile>
#include <QFileInfo>

#include "gui/GemsurfView.h"
#include "gui/Resource.h"
#include "gui/SetLightingDlg.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SetMaterialDlg.h"
#include "interaction/Workspace.h"
#include "platform/CurrentDirectory.h"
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

void CGemsurfDoc::MapCommands()
{
    // Import and export keep the current directory: the dialogs may leave
    // another one, and the data files of the other commands are found
    // relative to it.
    OnCommand(ID_IMPORT_OBJ, [this] {
        {
            platform::CurrentDirectoryGuard guard;
            m_pWorkspace->ImportObj();
        }
        m_pWorkspace->Redraw();
    });
    OnCommand(ID_EXPORT_OBJ, [this] {
        platform::CurrentDirectoryGuard guard;
        m_pWorkspace->ExportObj();
    });
    // An entry whose command class is not in this build shows disabled,
    // instead of answering with the factory's "does not exist" box.
    auto available = [this](int id, int commandId) {
        OnUpdate(id, [commandId](CCmdUI& ui) { ui.Enable(CMANCommandManager::GetCreateFunction(commandId) != nullptr); });
    };
    auto run = [&](int id, int commandId, std::function<void(CWorkspace&)> operation) {
        OnCommand(id, [this, operation] { operation(*m_pWorkspace); });
        if (commandId)
            available(id, commandId);
    };
    run(ID_LOOP_SUBDIVISION, cmd::kSubLoop, [](CWorkspace& w) { w.LoopSubdivide(); });
    run(ID_ADAPTIVE_SUBDIVISION, cmd::kSubAdaptive, [](CWorkspace& w) { w.AdaptiveSubdivide(); });
    run(ID_PROJECTION_SAMPLING, cmd::kProjection, [](CWorkspace& w) { w.ProjectionSampling(); });
    run(ID_INITIAL_MESH, cmd::kReconstruction, [](CWorkspace& w) { w.BuildInitialMesh(); });
    run(ID_HIERARCHICAL_SUBDIVISION, cmd::kSmooth, [](CWorkspace& w) { w.HierarchicalSubdivision(); });
    run(ID_INCREMENTAL_CONNECTION, cmd::kIncremental, [](CWorkspace& w) { w.IncrementalConnection(); });
    run(ID_TWOSTEP_CORRESPONDENCE, cmd::kTwoStep, [](CWorkspace& w) { w.TwoStepCorrespondence(); });
    run(ID_ENERGY_FUNCTION, cmd::kEnergyFunction, [](CWorkspace& w) { w.EnergyFunction(); });
    // The two-step buttons continue the workspace's last two-step command:
    // enabled once one has gone through on its model.
    auto continueTwoStep = [&](int id, std::function<void(CWorkspace&)> operation) {
        run(id, 0, std::move(operation));
        OnUpdate(id, [this](CCmdUI& ui) { ui.Enable(m_pWorkspace->CanContinueTwoStep()); });
    };
    continueTwoStep(ID_TWOSTEP_REFINE, [](CWorkspace& w) { w.TwoStepRefine(); });
    continueTwoStep(ID_TWOSTEP_RESTORE, [](CWorkspace& w) { w.TwoStepRestore(); });
    continueTwoStep(ID_TWOSTEP_UPDATE, [](CWorkspace& w) { w.TwoStepUpdate(); });
    run(ID_SET_MATERIAL, cmd::kSetMaterial, [](CWorkspace& w) { w.SetMaterial(); });
    run(ID_ADD_SPLAT_IN_SCENE, cmd::kGenerateSplat, [](CWorkspace& w) { w.AddSplatInScene(); });
    // "20%" keeps about a fifth of the faces: it removes 0.8 of them.
    run(ID_SIMPLIFY_20, cmd::kSimplify, [](CWorkspace& w) { w.Simplify(0.8f); });
    run(ID_SIMPLIFY_50, cmd::kSimplify, [](CWorkspace& w) { w.Simplify(0.5f); });
    run(ID_SIMPLIFY_80, cmd::kSimplify, [](CWorkspace& w) { w.Simplify(0.2f); });
    run(ID_OPTIMIZE_1, cmd::kRefineMesh, [](CWorkspace& w) { w.Optimize(1); });
    run(ID_OPTIMIZE_2, cmd::kRefineMesh, [](CWorkspace& w) { w.Optimize(2); });
    run(ID_OPTIMIZE_3, cmd::kRefineMesh, [](CWorkspace& w) { w.Optimize(3); });
}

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

// The document holds no model data: saving writes an empty file. A file
// that holds something (a user's model opened by File Open, say) is left
// byte for byte, with a pointer to the export; it is opened without
// truncation, so nothing is lost even if it changes in between.
bool CGemsurfDoc::OnSaveDocument(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        platform::AppMessageBox(platform::FromQString(path) + "\n保存文档失败。",
                                platform::kMbOk | platform::kMbIconWarning);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        platform::AppMessageBox(platform::FromQString(path) + "\n保存文档失败。",
                                platform::kMbOk | platform::kMbIconWarning);
        return false;
    }
    if (file.size() > 0) {
        platform::AppMessageBox(platform::FromQString(path) +
                                    "\n此文件不是空的，没有保存：文档不含模型数据，保存会清空此文件。\n"
                                    "要保存模型，请用“文件 > 导出”。",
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
