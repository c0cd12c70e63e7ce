/*
 * Hover and click selection tool: Begin takes a select command from the command manager and points
 * it at the view's camera, scene and element managers. Each mouse move picks under the cursor with
 * the view's current selection mode, puts the hit into the hover list and renders. A left click
 * toggles the element that the last move picked, and a right click opens the mode's context menu.
 */
#include "interaction/IASelectTool.h"

#include <iostream>

#include "interaction/Glint3DView.h"
#include "interaction/IASelectCommand.h"
#include "interaction/MANCommandManager.h"
#include "platform/PopupMenu.h"

namespace {
// Any other mode picks whole solids.
constexpr unsigned int kModeVertex = 0x5000002;
constexpr unsigned int kModeEdge = 0x5000003;
constexpr unsigned int kModeFace = 0x5000004;
constexpr int kActive = 4;
}  // namespace

CIASelectTool::CIASelectTool() : m_nState(0), m_pCommand(nullptr) {}

CIASelectTool::CIASelectTool(int nUnused) : CIATool(nUnused), m_nState(0), m_pCommand(nullptr) {}

CIASelectTool::~CIASelectTool() { delete m_pCommand; }

unsigned int CIASelectTool::PickTypeForMode(unsigned int nMode) {
    switch (nMode) {
        case kModeVertex: return CIASelectCommand::kPickVertex;
        case kModeEdge: return CIASelectCommand::kPickEdge;
        case kModeFace: return CIASelectCommand::kPickFace;
        default: return CIASelectCommand::kPickSolid;
    }
}

// Returns -1 for the edge mode and for unknown modes, so the right click then shows no menu.
int CIASelectTool::ContextMenuForMode(unsigned int nMode) {
    switch (nMode) {
        case kModeVertex: return kVertexMenu;
        case kModeFace: return kFaceMenu;
        case 0x5000005: return kSolidMenu;
        default: return -1;
    }
}

void CIASelectTool::Begin() {
    m_pCommand = static_cast<CIASelectCommand*>(m_pCommandManager->CreateCommand(cmd::kSelect));
    if (m_pCommand != nullptr) {
        m_pCommand->SetCamera(m_pView->GetCamera());
        m_pCommand->SetSceneManager(m_pView->GetSceneManager());
        m_pCommand->SetElementManager(m_pView->GetElementManager());
    }
    // The state is set even without a command; the handlers then return on the null check.
    m_nState = kActive;
}

void CIASelectTool::End() {
    // The command goes back through the manager that created it and is nulled, so the destructor
    // does not delete it a second time.
    m_pCommandManager->DeleteCommand(m_pCommand);
    m_pCommand = nullptr;
}

void CIASelectTool::SetSceneManager(CMANSceneManager* pSceneManager) {
    if (m_pCommand != nullptr) m_pCommand->SetSceneManager(pSceneManager);
}

// Re-reads the view's managers and drops the old pick, so a click cannot toggle an ID from the
// replaced model.
void CIASelectTool::OnModelReplaced() {
    if (m_pCommand == nullptr) return;
    m_pCommand->SetSceneManager(m_pView != nullptr ? m_pView->GetSceneManager() : nullptr);
    m_pCommand->SetElementManager(m_pView != nullptr ? m_pView->GetElementManager() : nullptr);
    m_pCommand->ResetPick();
}

void CIASelectTool::OnMouseMove(int x, int y, unsigned int) {
    if (m_nState != kActive || m_pCommand == nullptr) return;
    m_pCommand->SetScreenPoint(x, y);
    // The mode is read at every move, so a mode change applies from the next motion.
    m_pCommand->SetPickType(PickTypeForMode(m_pView->GetSelectionMode()));
    m_pCommand->Execute();
    CDSList<unsigned int>* pHover = m_pView->GetHoverList();
    // The hover list holds at most the one picked ID; a miss leaves it empty.
    pHover->RemoveAll();
    if (m_pCommand->IsHit()) pHover->Add(m_pCommand->GetPickedID());
    m_pView->Render();
}

// The click acts on what the last mouse move picked; it does not pick again.
void CIASelectTool::OnLButtonDown(int, int, unsigned int) {
    // IsHit decides rather than the ID, because ID 0 is also vertex 0.
    if (m_pCommand == nullptr || !m_pCommand->IsHit()) return;
    const unsigned int nID = m_pCommand->GetPickedID();
    m_pView->ToggleSelection(nID);
    m_pView->Render();
    std::cout << "ELEMENT ID:" << nID << std::endl;
}

void CIASelectTool::OnLButtonUp(int, int, unsigned int) {}

// The menu opens at the cursor, whose client coordinates are converted to screen coordinates.
void CIASelectTool::OnRButtonDown(int x, int y, unsigned int) {
    const int nSubMenu = ContextMenuForMode(m_pView->GetSelectionMode());
    if (nSubMenu < 0) return;
    // The chosen entry reaches the view as a command after the menu closed.
    platform::TrackPopupMenu(kContextMenu, nSubMenu, platform::ClientToScreen({x, y}));
}

void CIASelectTool::OnKeyDown(unsigned int, unsigned int) {}
