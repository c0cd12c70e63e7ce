#include "interaction/Workspace.h"

#include <string>

#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "interaction/MANToolsManager.h"
#include "model/IOLoadObj.h"
#include "model/IOSaveObj.h"
#include "platform/CurrentDirectory.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

namespace {

constexpr unsigned int kSolidType = 0xE0000000u;
constexpr unsigned int kSplatsShown = 0x20000u;

CWorkspace::TwoStepOperations& TwoStep() {
    static CWorkspace::TwoStepOperations operations;
    return operations;
}

// The file name's last four characters against two endings; a name shorter
// than four characters is compared whole.
bool HasEnding(const std::string& name, const char* lower, const char* upper) {
    const std::string tail = name.size() < 4 ? name : name.substr(name.size() - 4);
    return tail == lower || tail == upper;
}

std::string FileNameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder of path the current directory; a bare name is already in
// it. False (nothing changed) when the folder cannot be entered.
bool EnterFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() || platform::SetCurrentDirectory(folder);
}

void SetSplatsShown(CWorkspace& workspace) {
    CGlint3DView* pView = workspace.GetView();
    if (pView != nullptr) pView->SetFlags(pView->GetDisplayFlags() | kSplatsShown);
}

}  // namespace

CWorkspace::CWorkspace() = default;

CWorkspace::~CWorkspace() {
    if (m_pView && m_pView->GetWorkspace() == this) m_pView->SetWorkspace(nullptr);
}

void CWorkspace::RegisterTwoStepOperations(const TwoStepOperations& operations) {
    TwoStep() = operations;
}

void CWorkspace::SetView(CGlint3DView* view) {
    // A renderer that drew this workspace before draws nothing now.
    if (m_pView && m_pView != view && m_pView->GetWorkspace() == this) m_pView->SetWorkspace(nullptr);
    m_pView = view;
    if (m_pView) m_pView->SetWorkspace(this);
}

void CWorkspace::Clear() {
    m_SceneManager.Clear();
    m_ElementManager.Clear();
    OnModelReplaced();
}

void CWorkspace::ClearForImport() {
    m_SceneManager.Reset();
    m_ElementManager.Clear();
    OnModelReplaced();
}

void CWorkspace::OnModelReplaced() {
    m_pIncrementalCommand = nullptr;
    m_pTwoStepCommand = nullptr;
    // Clearing the element manager has emptied the selection already.
    if (m_pView) m_pView->ForgetModel();
    if (m_pToolsManager) m_pToolsManager->OnModelReplaced();
}

void CWorkspace::Redraw() {
    if (m_pView) m_pView->Render();
}

// ---- File exchange ------------------------------------------------------

void CWorkspace::ImportObj() {
    const std::optional<std::string> path =
        platform::OpenFileDialog(".obj", "Wavefront OBJ(*.obj)|*.obj||", "打开");
    if (!path) return;
    if (!HasEnding(FileNameOf(*path), ".obj", ".OBJ")) {
        platform::MessageBox("不能导入此类型文件!", "错误", platform::kMbOk);
        return;
    }
    // The names inside the OBJ and MTL files are relative to the OBJ's folder.
    platform::CurrentDirectoryGuard guard;
    if (!EnterFolderOf(*path)) {
        platform::AppMessageBox("无法读取 " + *path + "!");
        return;
    }
    CIOLoadObj reader(&m_SceneManager, &m_ElementManager);
    // A file that cannot be read or built from leaves the loaded model as it
    // is: everything is checked before the model is cleared.
    if (!reader.ParseObj(path->c_str())) {
        platform::AppMessageBox("无法读取 " + *path + "!");
        return;
    }
    if (!reader.CanBuild()) {
        platform::AppMessageBox("无法导入 " + *path + "!");
        return;
    }
    ClearForImport();
    if (reader.Build() == nullptr) platform::AppMessageBox("无法导入 " + *path + "!");
}

void CWorkspace::ExportObj() {
    const std::optional<std::string> path =
        platform::SaveFileDialog(".obj", "Obj Files(*.obj)|*.obj||", "另存为");
    if (!path) return;
    const std::string name = FileNameOf(*path);
    if (!HasEnding(name, ".obj", ".OBJ")) {
        platform::MessageBox("不能保存成此类型文件!", "错误", platform::kMbOk);
        return;
    }
    // The file goes into the folder chosen in the dialog; a folder that cannot
    // be entered gets nothing, rather than the bare name in the current one.
    platform::CurrentDirectoryGuard guard;
    if (!EnterFolderOf(*path)) {
        platform::AppMessageBox("无法写入 " + *path + "!");
        return;
    }
    CIOSaveObj writer(&m_SceneManager, &m_ElementManager);
    if (!writer.Save(name.c_str())) platform::AppMessageBox("无法写入 " + *path + "!");
}

void CWorkspace::ExportVrml() {
    const std::optional<std::string> path =
        platform::SaveFileDialog(".wrl", "Vrml Files(*.wrl)|*.wrl||", "另存为");
    if (!path) return;
    if (!HasEnding(FileNameOf(*path), ".wrl", ".WRL")) {
        platform::MessageBox("不能保存成此类型文件!", "错误", platform::kMbOk);
    }
}

// ---- Menu commands ------------------------------------------------------

CIACommand* CWorkspace::RunCommand(int nID, float fRatio, int nMode, unsigned int nElementType,
                                   void (*pfnBefore)(CWorkspace&)) {
    if (m_pCommandManager == nullptr) return nullptr;
    CIACommand* pCommand = m_pCommandManager->CreateCommand(nID);
    if (pCommand == nullptr) return nullptr;  // the factory has said why
    CommandInputs inputs;
    inputs.pElementManager = &m_ElementManager;
    inputs.pSceneManager = &m_SceneManager;
    inputs.pView = m_pView;
    inputs.fRatio = fRatio;
    inputs.nMode = nMode;
    inputs.nElementType = nElementType;
    if (CMANCommandManager::WireFunction pfnWire = CMANCommandManager::GetWireFunction(nID)) {
        pfnWire(pCommand, inputs);
    }
    if (pfnBefore != nullptr) pfnBefore(*this);
    pCommand->Execute();
    // Commands edit positions, normals and materials in place.
    m_ElementManager.NoteModelChange();
    m_pCommandManager->AddCommand(pCommand);
    return pCommand;
}

void CWorkspace::LoopSubdivide() {
    if (RunCommand(cmd::kSubLoop)) Redraw();
}

// The adaptive subdivision rebuilds the model from scratch (unless its dialog
// is cancelled): whatever pointed into the old one must let go.
void CWorkspace::AdaptiveSubdivide() {
    const unsigned int nClears = m_ElementManager.GetClearCount();
    if (RunCommand(cmd::kSubAdaptive) == nullptr) return;
    if (m_ElementManager.GetClearCount() != nClears) OnModelReplaced();
    Redraw();
}

void CWorkspace::ProjectionSampling() {
    if (RunCommand(cmd::kProjection)) Redraw();
}

void CWorkspace::BuildInitialMesh() {
    if (RunCommand(cmd::kReconstruction)) Redraw();
}

void CWorkspace::HierarchicalSubdivision() {
    if (RunCommand(cmd::kSmooth)) Redraw();
}

void CWorkspace::IncrementalConnection() {
    CIACommand* pCommand = RunCommand(cmd::kIncremental);
    if (pCommand == nullptr) return;
    m_pIncrementalCommand = pCommand;
    Redraw();
}

void CWorkspace::TwoStepCorrespondence() {
    CIACommand* pCommand = RunCommand(cmd::kTwoStep);
    if (pCommand == nullptr) return;
    m_pTwoStepCommand = pCommand;
    Redraw();
}

void CWorkspace::EnergyFunction() {
    if (RunCommand(cmd::kEnergyFunction)) Redraw();
}

void CWorkspace::Simplify(float fRatio) {
    if (RunCommand(cmd::kSimplify, fRatio)) Redraw();
}

void CWorkspace::Optimize(int nMode) {
    if (RunCommand(cmd::kRefineMesh, 0.0f, nMode)) Redraw();
}

void CWorkspace::SetMaterial() {
    if (RunCommand(cmd::kSetMaterial, 0.0f, 0, kSolidType)) Redraw();
}

// The generated splats are shown even when their display was off.
void CWorkspace::AddSplatInScene() {
    if (RunCommand(cmd::kGenerateSplat, 0.0f, 0, 0, SetSplatsShown)) Redraw();
}

// ---- Two-step continuation ----------------------------------------------

bool CWorkspace::CanContinueTwoStep() const {
    if (m_pTwoStepCommand == nullptr) return false;
    return TwoStep().pfnWentThrough == nullptr || TwoStep().pfnWentThrough(m_pTwoStepCommand);
}

void CWorkspace::ContinueTwoStep(void (*pfnOperation)(CIACommand*)) {
    if (!CanContinueTwoStep() || pfnOperation == nullptr) return;
    pfnOperation(m_pTwoStepCommand);
    m_ElementManager.NoteModelChange();
    Redraw();
}

void CWorkspace::TwoStepRefine() { ContinueTwoStep(TwoStep().pfnRefineOnce); }

void CWorkspace::TwoStepRestore() { ContinueTwoStep(TwoStep().pfnRestoreMesh); }

void CWorkspace::TwoStepUpdate() { ContinueTwoStep(TwoStep().pfnUpdateMesh); }
