/*
 * Maps a pixel to the near-plane point under it, from the camera's eye, look direction, field of
 * view and aspect.
 */
#include "interaction/IAScreenPoint.h"

#include <cmath>

#include "interaction/Camera.h"

kzVec3d ScreenToNearPlane(const CCamera& camera, int x, int y) {
    // Both coordinates are normalised to [-1, 1]: with width 800, x 400 gives 0; ny flips y so
    // that up is positive.
    const double nx = 2.0 * x / static_cast<double>(camera.GetWidth()) - 1.0;
    const double ny = 1.0 - 2.0 * y / static_cast<double>(camera.GetHeight());
    const kzVec3d eye = camera.GetEye();
    kzVec3d dir = camera.GetCenter() - eye;
    dir.Normalize();
    kzVec3d up = camera.GetUp();
    up = up - dir * up.Dot(dir);
    up.Normalize();
    kzVec3d right = up.Cross(-dir);
    right.Normalize();
    const double dNear = camera.GetNear();
    // Half-height of the near plane at distance dNear; w widens it by the aspect.
    const double h = std::tan(camera.GetFov() * DEG2RAD / 2) * dNear;
    const double w = camera.GetAspect() * h;
    return (eye + dir * dNear) + up * (ny * h) + right * (nx * w);
}
