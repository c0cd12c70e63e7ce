#include "interaction/IAAroundCommand.h"

#include <cmath>

#include "interaction/Camera.h"

CIAAroundCommand::CIAAroundCommand() = default;

CIAAroundCommand::~CIAAroundCommand() = default;

void CIAAroundCommand::Execute() {
    const kzVec3d eye = m_pCamera->GetEye();
    const kzVec3d dir = m_pCamera->GetCenter() - eye;
    const double r = dir.Length();
    double dElevation = std::asin(dir.y() / r) / DEG2RAD;
    // The azimuth is measured against the z axis in space, not in the
    // horizontal plane, so a tilted view drifts a little even without a
    // horizontal delta.
    double dAzimuth = std::acos(dir.z() / r) / DEG2RAD;
    if (dir.x() < 0) dAzimuth = 360 - dAzimuth;
    dElevation = dElevation + m_dDeltaY;
    dAzimuth = dAzimuth + m_dDeltaX;
    if (dElevation > 89) dElevation = 89;
    if (dElevation < -89) dElevation = -89;
    const double el = dElevation * DEG2RAD;
    const double az = dAzimuth * DEG2RAD;
    const kzVec3d v(r * std::cos(el) * std::sin(az), r * std::sin(el),
                    r * std::cos(el) * std::cos(az));
    m_pCamera->SetLookAt(eye, eye + v, kzVec3d(0, 1, 0));
}

// Looking around keeps no frame to go back to.
void CIAAroundCommand::Undo() {}

void CIAAroundCommand::Reserved1() {}

void CIAAroundCommand::Reserved2() {}
