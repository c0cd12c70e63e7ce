#include "interaction/IAOrbitCommand.h"

#include "interaction/Camera.h"

CIAOrbitCommand::CIAOrbitCommand() = default;

CIAOrbitCommand::~CIAOrbitCommand() = default;

void CIAOrbitCommand::Execute() {
    const double k = 0.1;
    const kzVec3d eye = m_pCamera->GetEye();
    const kzVec3d center = m_pCamera->GetCenter();
    kzVec3d forward = Norm(eye - center);
    const kzVec3d right = Norm(m_pCamera->GetUp().Cross(forward));
    kzVec3d up = Norm(forward.Cross(right));
    forward = Norm(forward - (up * m_dDeltaY) * k);
    up = Norm(up - (forward * m_dDeltaY) * k);
    forward = Norm(forward - (right * m_dDeltaX) * k);
    // The horizontal step takes the right-vector term off the up vector as
    // well, which rolls the view a little; the drag feel depends on it.
    up = Norm(up - (right * m_dDeltaX) * k);
    const double dDistance = (eye - center).Length();
    m_pCamera->SetLookAt(center + forward * dDistance, center, up);
}

void CIAOrbitCommand::Undo() { RestoreCamera(); }

void CIAOrbitCommand::Reserved1() {}

void CIAOrbitCommand::Reserved2() {}
