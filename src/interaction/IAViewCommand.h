#pragma once
// Common base of the camera commands: the camera they move and the frame
// (eye, centre, up) saved when their tool became current.

#include "interaction/IACommand.h"
#include "math/kzVec3d.h"

class CCamera;

class CIAViewCommand : public CIACommand {
public:
    CIAViewCommand();
    ~CIAViewCommand() override;

    void SetCamera(CCamera* pCamera) { m_pCamera = pCamera; }
    // Copies the camera's current eye, centre and up.
    void SaveCamera();

protected:
    // Puts the saved frame back.
    void RestoreCamera();

    kzVec3d m_SavedEye;
    kzVec3d m_SavedCenter;
    kzVec3d m_SavedUp;
    CCamera* m_pCamera;
};
