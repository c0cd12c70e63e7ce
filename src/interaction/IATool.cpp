/*
 * Default tool behaviour: every event slot does nothing, so a tool overrides only the events it
 * uses; two helpers serve all tools.
 */
#include "interaction/IATool.h"

#include "interaction/Glint3DView.h"

CIATool::CIATool()
    : m_nID(0), m_pView(nullptr), m_pCommandManager(nullptr), m_pToolsManager(nullptr) {}

CIATool::CIATool(int /*nUnused*/) : CIATool() {}

CIATool::~CIATool() = default;

void CIATool::Begin() {}
void CIATool::End() {}
void CIATool::OnLButtonDown(int, int, unsigned int) {}
void CIATool::OnLButtonUp(int, int, unsigned int) {}
void CIATool::OnRButtonDown(int, int, unsigned int) {}
void CIATool::OnRButtonUp(int, int, unsigned int) {}
void CIATool::OnMouseMove(int, int, unsigned int) {}
void CIATool::OnKeyDown(unsigned int, unsigned int) {}
void CIATool::OnReservedEvent(int, int, int) {}
void CIATool::OnSetCursor() {}
void CIATool::OnModelReplaced() {}

void CIATool::Redraw() {
    if (m_pView != nullptr) m_pView->Render();
}

double CIATool::DragScale() const {
    // Needs a view to be set, and the tools manager sets it on push. For example, a centre 60
    // units from the eye with far 1000 gives 60 / 6000 = 0.01.
    CCamera* pCamera = m_pView->GetCamera();
    const double dFar6 = pCamera->GetFar() * 6.0;
    return (pCamera->GetCenter() - pCamera->GetEye()).Length() / dFar6;
}
