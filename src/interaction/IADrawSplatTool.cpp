#include "interaction/IADrawSplatTool.h"

#include "interaction/Glint3DView.h"
#include "interaction/IADrawSplatCommand.h"
#include "interaction/MANCommandManager.h"
#include "model/Splat.h"

namespace {
constexpr int kReady = 1;
constexpr int kDragging = 2;
}  // namespace

CIADrawSplatTool::CIADrawSplatTool()
    : m_pCommand(nullptr), m_nState(0), m_nStartX(0), m_nStartY(0) {}

// A command still held (the view closed while the tool was current) is the
// tool's own.
CIADrawSplatTool::~CIADrawSplatTool() { delete m_pCommand; }

void CIADrawSplatTool::Begin() {
    m_pCommand =
        static_cast<CIADrawSplatCommand*>(m_pCommandManager->CreateCommand(cmd::kDrawSplat));
    if (m_pCommand != nullptr) {
        m_pCommand->SetCamera(m_pView->GetCamera());
        m_pCommand->SetSceneManager(m_pView->GetSceneManager());
    }
    m_nState = kReady;
}

void CIADrawSplatTool::End() {
    m_pCommandManager->DeleteCommand(m_pCommand);
    m_pCommand = nullptr;
}

void CIADrawSplatTool::OnLButtonDown(int x, int y, unsigned int) {
    if (m_nState != kReady || m_pCommand == nullptr) return;
    m_nState = kDragging;
    m_nStartX = x;
    m_nStartY = y;
    m_pCommand->SetStartPoint(x, y);
}

void CIADrawSplatTool::OnMouseMove(int x, int y, unsigned int) {
    if (m_nState != kDragging || m_pCommand == nullptr) return;
    CSplat band;
    m_pCommand->ComputeSplat(m_nStartX, m_nStartY, x, y, band);
    // The frame, then the band over it in a second pass.
    m_pView->Render();
    if (m_pView->GetHDC() == nullptr || m_pView->MakeCurrent() != 0) return;
    m_pView->DrawSplat(band);
    m_pView->SwapBuffers();
    m_pView->ReleaseCurrent();
}

// The stored splat shows only while the splat display is on; the last rubber
// band stays on screen until the next frame.
void CIADrawSplatTool::OnLButtonUp(int x, int y, unsigned int) {
    if (m_nState != kDragging || m_pCommand == nullptr) return;
    m_nState = kReady;
    m_pCommand->SetEndPoint(x, y);
    m_pCommand->Execute();
}

void CIADrawSplatTool::OnModelReplaced() {
    if (m_pCommand != nullptr && m_pView != nullptr) {
        m_pCommand->SetSceneManager(m_pView->GetSceneManager());
    }
}
