#pragma once
// The one camera of the view: a symmetric perspective frustum, a look-at
// frame and the viewport size in pixels. A plain value object; the renderer
// owns it and everybody else reaches it through CGlint3DView::GetCamera.

#include "math/kzVec3d.h"

class CCamera {
public:
    CCamera();

    // Stores eye and centre and replaces up by its part orthogonal to the
    // viewing direction, normalised. A degenerate frame (eye on the centre,
    // or up parallel to the viewing direction) has no such up vector: the
    // camera then keeps its previous eye, centre and up.
    void SetLookAt(kzVec3d eye, kzVec3d center, kzVec3d up);

    kzVec3d GetEye() const { return m_Eye; }
    kzVec3d GetCenter() const { return m_Center; }
    kzVec3d GetUp() const { return m_Up; }
    // Centre minus eye, not normalised.
    kzVec3d GetDirection() const;
    // (centre - eye) x up, not normalised.
    kzVec3d GetRight() const;

    float GetNear() const { return m_fNear; }
    float GetFar() const { return m_fFar; }
    float GetFov() const { return m_fFovy; }  // degrees, vertical
    float GetAspect() const { return m_fAspect; }
    void SetAspect(float aspect) { m_fAspect = aspect; }

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetWidth(int width) { m_nWidth = width; }
    void SetHeight(int height) { m_nHeight = height; }

private:
    float m_fNear;
    float m_fFar;
    float m_fFovy;
    float m_fAspect;
    kzVec3d m_Eye;
    kzVec3d m_Center;
    kzVec3d m_Up;
    // Set by the renderer's resize before anything reads them; zero until then.
    int m_nWidth;
    int m_nHeight;
};
