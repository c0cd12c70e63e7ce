/*
 * Owns every tool and routes events to the current one. The constructor builds all nine tools into
 * m_ToolList, which owns them for the manager's lifetime, while m_ToolStack only refers to them.
 * PushTool hands each tool the manager's view and command manager before Begin, so both setters
 * must be called before the first push. ActivateTool replaces the top tool by popping and then
 * pushing. The forwarders do nothing while no tool is current.
 */
#include "interaction/MANToolsManager.h"

#include <iostream>

#include "interaction/IAAroundTool.h"
#include "interaction/IADrawSplatTool.h"
#include "interaction/IAMoveFaceTool.h"
#include "interaction/IAMoveSolidTool.h"
#include "interaction/IAMoveVertexTool.h"
#include "interaction/IAMoveViewTool.h"
#include "interaction/IAOrbitTool.h"
#include "interaction/IASelectTool.h"
#include "interaction/IAZoomTool.h"
#include "platform/Debug.h"
#include "platform/MessageBox.h"

CMANToolsManager::CMANToolsManager()
    : m_pCurrentTool(nullptr), m_pView(nullptr), m_pCommandManager(nullptr) {
    // Runs before any view is set, so a tool gets the view only when it is pushed, never when it
    // is created.
    CreateAllTools();
}

CMANToolsManager::CMANToolsManager(CGlint3DView* pView) : CMANToolsManager() {
    m_pView = pView;
}

CMANToolsManager::~CMANToolsManager() {
    // Tools still on the stack get no End: each deletes what it still holds.
    for (int i = 0; i < m_ToolList.Size(); ++i) {
        delete m_ToolList.GetAt(i);
    }
    m_ToolList.RemoveAll();
    m_ToolStack.RemoveAll();
}

void CMANToolsManager::CreateAllTools() {
    const int ids[] = {tool::kSelect, tool::kAround,     tool::kOrbit,
                       tool::kZoom,   tool::kMoveView,   tool::kMoveVertex,
                       tool::kMoveFace, tool::kMoveSolid, tool::kDrawSplat};
    for (int nID : ids) CreateTool(nID);
}

CIATool* CMANToolsManager::CreateTool(int nID) {
    CIATool* pTool = nullptr;
    switch (nID) {
        case tool::kMoveView: pTool = new CIAMoveViewTool; break;
        case tool::kZoom: pTool = new CIAZoomTool; break;
        case tool::kOrbit: pTool = new CIAOrbitTool; break;
        case tool::kAround: pTool = new CIAAroundTool; break;
        case tool::kSelect: pTool = new CIASelectTool; break;
        case tool::kDrawSplat: pTool = new CIADrawSplatTool; break;
        case tool::kMoveVertex: pTool = new CIAMoveVertexTool; break;
        case tool::kMoveFace: pTool = new CIAMoveFaceTool; break;
        case tool::kMoveSolid: pTool = new CIAMoveSolidTool; break;
        default:
            platform::AppMessageBox("This tool does not exist!");
            return nullptr;
    }
    // Added to the list before returning, so the manager owns the tool. Creating the same ID again
    // adds a second tool that FindTool never returns, since it returns the first match.
    pTool->SetID(nID);
    m_ToolList.Add(pTool);
    pTool->SetToolsManager(this);
    return pTool;
}

CIATool* CMANToolsManager::FindTool(int nID) {
    for (int i = 0; i < m_ToolList.Size(); ++i) {
        CIATool* pTool = m_ToolList.GetAt(i);
        if (pTool != nullptr && pTool->GetID() == nID) return pTool;
    }
    return nullptr;
}

void CMANToolsManager::PushTool(CIATool* pTool) {
    GS_ASSERT(pTool != nullptr);
    // Pushing the current tool again is ignored, so that tool does not get a second Begin.
    if (pTool == nullptr || pTool == m_pCurrentTool) return;
    m_ToolStack.Add(pTool);
    pTool->SetView(m_pView);
    pTool->SetCommandManager(m_pCommandManager);
    pTool->Begin();
    m_pCurrentTool = pTool;
}

CIATool* CMANToolsManager::PopTool() {
    std::cout << "Size of current tool stack: " << m_ToolStack.Size() << std::endl;
    GS_ASSERT(m_ToolStack.Size() > 0);
    if (m_ToolStack.Size() == 0) return nullptr;
    const int nTop = m_ToolStack.Size() - 1;
    CIATool* pTool = m_ToolStack.GetAt(nTop);
    pTool->End();
    // Shrinks the stack by one without deleting the tool, which the list still owns.
    m_ToolStack.SetSize(nTop);
    // An emptied stack leaves the ended tool named current until the next push.
    if (nTop > 0) m_pCurrentTool = m_ToolStack.GetAt(nTop - 1);
    return pTool;
}

void CMANToolsManager::ActivateTool(int nID) {
    CIATool* pTool = FindTool(nID);
    if (pTool == nullptr || pTool == m_pCurrentTool) return;
    // The old top ends before the new tool begins. For example, with select alone on the stack,
    // ActivateTool(tool::kZoom) ends select, begins zoom, and leaves the stack one deep.
    PopTool();
    PushTool(pTool);
}

void CMANToolsManager::OnLButtonDown(int x, int y, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnLButtonDown(x, y, nFlags);
}

void CMANToolsManager::OnLButtonUp(int x, int y, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnLButtonUp(x, y, nFlags);
}

void CMANToolsManager::OnRButtonDown(int x, int y, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnRButtonDown(x, y, nFlags);
}

void CMANToolsManager::OnRButtonUp(int x, int y, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnRButtonUp(x, y, nFlags);
}

void CMANToolsManager::OnMouseMove(int x, int y, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnMouseMove(x, y, nFlags);
}

void CMANToolsManager::OnKeyDown(unsigned int nChar, unsigned int nFlags) {
    if (m_pCurrentTool) m_pCurrentTool->OnKeyDown(nChar, nFlags);
}

// Key releases are not forwarded, so no tool receives them.
void CMANToolsManager::OnKeyUp(unsigned int, unsigned int) {}

void CMANToolsManager::OnReservedEvent(int a, int b, int c) {
    if (m_pCurrentTool) m_pCurrentTool->OnReservedEvent(a, b, c);
}

void CMANToolsManager::OnSetCursor() {
    if (m_pCurrentTool) m_pCurrentTool->OnSetCursor();
}

void CMANToolsManager::OnModelReplaced() {
    // Walks the whole list rather than the stack, so tools that are not current also drop what
    // points into the old model.
    for (int i = 0; i < m_ToolList.Size(); ++i) {
        CIATool* pTool = m_ToolList.GetAt(i);
        if (pTool != nullptr) pTool->OnModelReplaced();
    }
}
