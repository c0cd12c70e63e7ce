/*
 * Zoom step: keeps the eye's direction from the centre and changes only its distance.
 */
#include "interaction/IAZoomCommand.h"

#include "interaction/Camera.h"

CIAZoomCommand::CIAZoomCommand() : m_dDelta(0.0) {}

CIAZoomCommand::~CIAZoomCommand() = default;

void CIAZoomCommand::Execute() {
    kzVec3d toEye = m_pCamera->GetEye() - m_pCamera->GetCenter();
    double dDistance = toEye.Length();
    toEye.Normalize();
    dDistance = dDistance + m_dDelta;
    // Near first: the eye never comes closer than the near plane.
    if (m_pCamera->GetNear() > dDistance) dDistance = m_pCamera->GetNear();
    if (m_pCamera->GetFar() < dDistance) dDistance = m_pCamera->GetFar();
    // The eye goes along the current direction but around the saved centre, with the saved up. For
    // example, distance 10, delta 1, near 0.1 and far 100 give 11.
    m_pCamera->SetLookAt(m_SavedCenter + toEye * dDistance, m_SavedCenter, m_SavedUp);
}

void CIAZoomCommand::Undo() { RestoreCamera(); }

void CIAZoomCommand::Reserved1() {}

void CIAZoomCommand::Reserved2() {}
