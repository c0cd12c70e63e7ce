/*
 * Saves and restores a view command's camera frame. Both need SetCamera first, and RestoreCamera
 * returns to the last SaveCamera.
 */
#include "interaction/IAViewCommand.h"

#include "interaction/Camera.h"

CIAViewCommand::CIAViewCommand() : m_pCamera(nullptr) {}

CIAViewCommand::~CIAViewCommand() = default;

void CIAViewCommand::SaveCamera() {
    m_SavedEye = m_pCamera->GetEye();
    m_SavedCenter = m_pCamera->GetCenter();
    m_SavedUp = m_pCamera->GetUp();
}

void CIAViewCommand::RestoreCamera() {
    m_pCamera->SetLookAt(m_SavedEye, m_SavedCenter, m_SavedUp);
}
