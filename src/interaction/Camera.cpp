#include "interaction/Camera.h"

CCamera::CCamera()
    : m_fNear(0.1f),
      m_fFar(200.0f),
      m_fFovy(45.0f),
      m_fAspect(1.0f),
      m_Eye(10, 4, 10),
      m_Center(0, 0, 0),
      m_Up(0, 1, 0),
      m_nWidth(0),
      m_nHeight(0)
{
}

void CCamera::SetLookAt(kzVec3d eye, kzVec3d center, kzVec3d up)
{
    // u = d x (up x d) = |d|^2 up - (d . up) d: the part of up orthogonal to
    // the viewing direction, on the same side as up.
    const kzVec3d d = eye - center;
    const kzVec3d a = up.Cross(d);
    kzVec3d u = d.Cross(a);
    if (!(u.Length() > kzVec3d_zero))
        return;
    u.Normalize();
    m_Eye = eye;
    m_Center = center;
    m_Up = u;
}

kzVec3d CCamera::GetDirection() const
{
    return m_Center - m_Eye;
}

kzVec3d CCamera::GetRight() const
{
    return (m_Center - m_Eye).Cross(m_Up);
}
