#pragma once
// Small helpers of the interaction tests: solids put into a scene, a camera
// with a viewport, and the pixel under which a world point appears.

#include <cmath>
#include <utility>

#include "interaction/Camera.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "support/MeshFixtures.h"

namespace interaction_test {

// Builds the mesh into a new solid with its normals, shown by a new leaf
// under the scene root.
inline CBrepSolid* AddSolid(CMANBrepElementManager& elements, CMANSceneManager& scene,
                            testsupport::IndexedMesh mesh) {
    CBrepSolid* pSolid =
        elements.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    if (pSolid == nullptr) return nullptr;
    pSolid->UpdateNormals();
    CSceneLeaf* pLeaf = scene.CreateLeaf();
    pLeaf->SetSolid(pSolid);
    scene.GetRoot()->AddChild(pLeaf);
    return pSolid;
}

// One triangle with the given corners (counter-clockwise as seen from the
// side its normal points to).
inline testsupport::IndexedMesh Triangle(kzVec3d a, kzVec3d b, kzVec3d c) {
    testsupport::IndexedMesh m;
    for (const kzVec3d& p : {a, b, c}) m.AddPosition(p.x(), p.y(), p.z());
    m.AddFace({1, 2, 3});
    return m;
}

// The cube of side 2 centred at the origin, faces outward: the model an
// import of a cube leaves after normalisation.
inline testsupport::IndexedMesh CenteredCube() {
    testsupport::IndexedMesh unit = testsupport::CubeQuads();
    testsupport::IndexedMesh m;
    for (int i = 0; i < unit.positions.Size(); ++i) {
        const kzVec3d p = unit.positions.GetAt(i);
        m.AddPosition(2 * p.x() - 1, 2 * p.y() - 1, 2 * p.z() - 1);
    }
    m.corners = unit.corners;
    m.cornersPerFace = unit.cornersPerFace;
    return m;
}

// A camera with an 800 x 600 viewport looking from eye to center.
inline void SetUpCamera(CCamera& camera, kzVec3d eye, kzVec3d center) {
    camera.SetWidth(800);
    camera.SetHeight(600);
    camera.SetAspect(static_cast<float>(800.0 / 600.0));
    camera.SetLookAt(eye, center, kzVec3d(0, 1, 0));
}

// The pixel (x, y) under which p appears, rounded to whole pixels. Needs an
// up vector orthogonal to the viewing direction (any camera after SetLookAt).
inline std::pair<int, int> PixelOf(const CCamera& camera, const kzVec3d& p) {
    const kzVec3d eye = camera.GetEye();
    kzVec3d dir = camera.GetCenter() - eye;
    dir.Normalize();
    kzVec3d up = camera.GetUp();
    up.Normalize();
    kzVec3d right = up.Cross(-dir);
    right.Normalize();
    const double dNear = camera.GetNear();
    const kzVec3d toP = p - eye;
    const kzVec3d onNear = eye + toP * (dNear / toP.Dot(dir));
    const kzVec3d offset = onNear - (eye + dir * dNear);
    const double h = std::tan(camera.GetFov() * DEG2RAD / 2) * dNear;
    const double w = camera.GetAspect() * h;
    const double nx = offset.Dot(right) / w;
    const double ny = offset.Dot(up) / h;
    return {static_cast<int>(std::lround((nx + 1) * camera.GetWidth() / 2)),
            static_cast<int>(std::lround((1 - ny) * camera.GetHeight() / 2))};
}

}  // namespace interaction_test
