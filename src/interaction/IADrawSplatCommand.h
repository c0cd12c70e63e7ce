#pragma once
// Turns a rectangle dragged on the screen into a splat: the segment between
// the two dragged points on the camera's near plane, thickened by 0.01 to
// either side along the viewing direction. Execute appends it to the scene's
// splat list.

#include "interaction/IACommand.h"
#include "math/kzVec3d.h"

class CCamera;
class CMANSceneManager;
class CSplat;

class CIADrawSplatCommand : public CIACommand {
public:
    CIADrawSplatCommand();
    ~CIADrawSplatCommand() override;

    void SetCamera(CCamera* pCamera) { m_pCamera = pCamera; }
    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetStartPoint(int x, int y) {
        m_nStartX = x;
        m_nStartY = y;
    }
    void SetEndPoint(int x, int y) {
        m_nEndX = x;
        m_nEndY = y;
    }

    void Execute() override;

    // The splat of a drag from (x1, y1) to (x2, y2), in client pixels.
    void ComputeSplat(int x1, int y1, int x2, int y2, CSplat& splat) const;
    kzVec3d ScreenToNearPlane(int x, int y) const;

private:
    CCamera* m_pCamera;
    CMANSceneManager* m_pSceneManager;
    int m_nStartX;
    int m_nStartY;
    int m_nEndX;
    int m_nEndY;
};
