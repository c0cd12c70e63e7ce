/*
 * Registers the set-material command with the factory and runs it. The wire function calls
 * SetElementManager first, which also derives the material library that Execute needs, then passes
 * the element type and view. Execute keeps the element's own material in m_pMaterial and points
 * the element at a working copy that the dialog edits.
 */
#include "interaction/IASetMaterialCommand.h"

#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SetMaterialDlg.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANMaterialManager.h"
#include "platform/Debug.h"

namespace {

// Element types that Execute compares against; any other value makes Execute return without
// touching the model.
constexpr uint32_t kFaceType = 0xC0000000u;
constexpr uint32_t kSolidType = 0xE0000000u;

void WireSetMaterial(CIACommand* pCommand, const CommandInputs& inputs)
{
    auto* command = static_cast<CIASetMaterialCommand*>(pCommand);
    command->SetElementManager(inputs.pElementManager);
    command->SetElementType(inputs.nElementType);
    command->SetView(inputs.pView);
}

}  // namespace

void RegisterSetMaterialCommand()
{
    CMANCommandManager::Register<CIASetMaterialCommand>(cmd::kSetMaterial, WireSetMaterial);
}

CIASetMaterialCommand::CIASetMaterialCommand()
    : m_pView(nullptr),
      m_nElementType(kSolidType),
      m_pElementManager(nullptr),
      m_pMaterialManager(nullptr),
      m_pMaterial(nullptr),
      m_pWorkMaterial(nullptr)
{
}

CIASetMaterialCommand::~CIASetMaterialCommand() = default;

void CIASetMaterialCommand::SetElementManager(CMANBrepElementManager* pElementManager)
{
    m_pElementManager = pElementManager;
    // A null manager leaves both pointers null, and Execute then rejects them after its
    // assertions.
    m_pMaterialManager = pElementManager ? &pElementManager->GetMaterialManager() : nullptr;
}

void CIASetMaterialCommand::Execute()
{
    GS_ASSERT(m_pElementManager);
    GS_ASSERT(m_pMaterialManager);
    if (!m_pElementManager || !m_pMaterialManager)
        return;
    CDSList<uint32_t>& selection = m_pElementManager->GetSelectionList();
    if (selection.Size() == 0)
        return;
    // Only the first selected ID is used, so the other selected elements keep their materials.
    uint32_t id = selection.GetAt(0);
    m_pWorkMaterial = m_pMaterialManager->CreateMaterial();

    // The element takes the working material, so that the dialog's changes
    // show on it; a lookup that finds no element (reported by the element
    // manager) opens no dialog.
    if (m_nElementType == kFaceType) {
        CBrepFace* face = m_pElementManager->GetFace(id);
        if (!face)
            return;
        m_pMaterial = face->m_Material;
        // An element with no material leaves the working material as the library created it.
        if (m_pMaterial)
            *m_pWorkMaterial = *m_pMaterial;
        face->m_Material = m_pWorkMaterial;
    } else if (m_nElementType == kSolidType) {
        CBrepSolid* solid = m_pElementManager->GetSolid(id);
        if (!solid)
            return;
        m_pMaterial = solid->m_Material;
        if (m_pMaterial)
            *m_pWorkMaterial = *m_pMaterial;
        solid->SetMaterial(m_pWorkMaterial);
    } else {
        return;
    }

    auto* dialog = new CSetMaterialDlg(nullptr);
    dialog->SetMaterial(m_pWorkMaterial);
    dialog->Create(m_pView ? m_pView->GetWnd() : nullptr);
}
