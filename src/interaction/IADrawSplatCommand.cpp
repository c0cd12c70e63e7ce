/*
 * Builds a four-corner splat from two screen points on the camera's near plane, and on Execute
 * appends it to the scene's splat list.
 */
#include "interaction/IADrawSplatCommand.h"

#include "interaction/Camera.h"
#include "interaction/IAScreenPoint.h"
#include "model/MANSceneManager.h"
#include "model/Splat.h"

CIADrawSplatCommand::CIADrawSplatCommand()
    : m_pCamera(nullptr), m_pSceneManager(nullptr), m_nStartX(0), m_nStartY(0), m_nEndX(0),
      m_nEndY(0) {}

CIADrawSplatCommand::~CIADrawSplatCommand() = default;

kzVec3d CIADrawSplatCommand::ScreenToNearPlane(int x, int y) const {
    // The leading :: calls the free function of the same name, not this member.
    return ::ScreenToNearPlane(*m_pCamera, x, y);
}

void CIADrawSplatCommand::ComputeSplat(int x1, int y1, int x2, int y2, CSplat& splat) const {
    kzVec3d dir = m_pCamera->GetCenter() - m_pCamera->GetEye();
    // Normalizing makes the offset 0.01 long, whatever the distance from the eye to the centre.
    dir.Normalize();
    const kzVec3d p1 = ScreenToNearPlane(x1, y1);
    const kzVec3d p2 = ScreenToNearPlane(x2, y2);
    const kzVec3d offset = dir * static_cast<double>(0.01f);
    // The corner order is p1 toward the eye, p2 toward the eye, p2 away, p1 away, so the edges run
    // round the quad without crossing.
    splat.m_Corners[0] = p1 - offset;
    splat.m_Corners[1] = p2 - offset;
    splat.m_Corners[2] = p2 + offset;
    splat.m_Corners[3] = p1 + offset;
}

void CIADrawSplatCommand::Execute() {
    CSplat splat;
    ComputeSplat(m_nStartX, m_nStartY, m_nEndX, m_nEndY, splat);
    // Without a scene manager the splat is computed and then dropped.
    if (m_pSceneManager != nullptr) m_pSceneManager->GetSplatList().Add(splat);
}
