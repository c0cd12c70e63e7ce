/*
 * Pans the camera: Execute shifts eye and centre by one offset built from the unit right and up
 * vectors, so the view direction is kept; Undo restores the saved camera.
 */
#include "interaction/IAMoveViewCommand.h"

#include "interaction/Camera.h"

CIAMoveViewCommand::CIAMoveViewCommand() = default;

CIAMoveViewCommand::~CIAMoveViewCommand() = default;

void CIAMoveViewCommand::Execute() {
    const kzVec3d right = Norm(m_pCamera->GetRight());
    const kzVec3d up = Norm(m_pCamera->GetUp());
    const kzVec3d shift = right * m_dDeltaX + up * m_dDeltaY;
    m_pCamera->SetLookAt(m_pCamera->GetEye() + shift, m_pCamera->GetCenter() + shift, up);
}

void CIAMoveViewCommand::Undo() { RestoreCamera(); }

void CIAMoveViewCommand::Reserved1() {}

void CIAMoveViewCommand::Reserved2() {}
