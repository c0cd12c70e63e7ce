#pragma once
// The point of the camera's near plane under a pixel of the view (origin top
// left, y downwards); the splat drawing and the picking share it. The frame
// is the one the renderer's look-at builds: up made orthogonal to the
// viewing direction, which the camera's constructed up vector is not.

#include "math/kzVec3d.h"

class CCamera;

kzVec3d ScreenToNearPlane(const CCamera& camera, int x, int y);
