/*
 * Runs the camera tools' state machine. Begin creates the tool's command and saves the camera. A
 * left press starts a drag, and each move hands the delta to the subclass's SetDeltas, executes
 * the command, updates the status pane and redraws. End deletes the command, so these tools put
 * nothing into the history.
 */
#include "interaction/IAViewTool.h"

#include <cstdio>

#include "interaction/Camera.h"
#include "interaction/Glint3DView.h"
#include "interaction/IAViewCommand.h"
#include "interaction/MANCommandManager.h"
#include "platform/Cursor.h"
#include "platform/StatusPane.h"

std::string CameraStatusText(double x, double y, double z) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s%s%.2f%s%.2f%s%.2f%s", "相机位置: ", "(", x, ",", y,
                  ",", z, ")");
    return text;
}

CIAViewTool::CIAViewTool() : m_nLastX(0), m_nLastY(0), m_nState(0), m_pCommand(nullptr),
      m_hCursor(platform::kNoCursor) {}

CIAViewTool::CIAViewTool(int /*nUnused*/) : CIAViewTool() {}

CIAViewTool::~CIAViewTool() { delete m_pCommand; }

void CIAViewTool::Begin() {
    // A null result (unknown ID or failed allocation) still makes the tool ready, but moves are
    // then ignored.
    m_pCommand = static_cast<CIAViewCommand*>(m_pCommandManager->CreateCommand(GetCommandID()));
    if (m_pCommand != nullptr) {
        m_pCommand->SetCamera(m_pView->GetCamera());
        m_pCommand->SaveCamera();
    }
    m_nState = 1;
}

void CIAViewTool::End() {
    // A tool ended while dragging keeps state 2 until it begins again.
    if (m_nState == 1) m_nState = 0;
    delete m_pCommand;
    m_pCommand = nullptr;
}

void CIAViewTool::OnLButtonDown(int x, int y, unsigned int) {
    if (m_nState != 1) return;
    m_nState = 2;
    m_nLastX = x;
    m_nLastY = y;
}

void CIAViewTool::OnLButtonUp(int, int, unsigned int) {
    if (m_nState == 2) m_nState = 1;
}

void CIAViewTool::OnMouseMove(int x, int y, unsigned int) {
    if (m_nState != 2 || m_pCommand == nullptr) return;
    SetDeltas(x, y);
    m_pCommand->Execute();
    // Stored after the step, so the next delta is measured from this move and not from the press
    // point.
    m_nLastX = x;
    m_nLastY = y;
    UpdateCameraStatus();
    Redraw();
}

void CIAViewTool::OnSetCursor() {
    if (m_hCursor == platform::kNoCursor) {
        // Loaded on first use and cached for the tool's lifetime.
        m_hCursor = platform::LoadCursorFromFile(GetCursorFile(), GetFallbackCursor());
    }
    platform::SetCursor(m_hCursor);
}

void CIAViewTool::UpdateCameraStatus() {
    const kzVec3d eye = m_pView->GetCamera()->GetEye();
    platform::SetStatusPaneText(platform::kPaneCameraPosition, CameraStatusText(eye.x(), eye.y(), eye.z()));
}
