#pragma once
// The point of the camera's near plane under a pixel of the view (origin top
// left, y downwards). The up vector is only normalised, not made orthogonal
// to the viewing direction, so with the camera's constructed up vector the
// point drifts off the drawn image away from the centre row until the first
// camera command; the splat drawing and the picking share this so that they
// agree with each other.

#include "math/kzVec3d.h"

class CCamera;

kzVec3d ScreenToNearPlane(const CCamera& camera, int x, int y);
