#pragma once
// The pick as it is defined, without any of the command's shortcuts, for
// tests that compare the command's picks with it.

#include <cmath>

#include "interaction/Camera.h"
#include "model/DSBrep.h"

namespace interaction_test {

// The face the pick must find, by the plain walk the picks are defined by:
// every face of every solid, the winding of its corners about the ray
// (2 pi when it faces the eye; a corner on the ray counts when the face
// does), the plane's depth along the view, the nearest in front of the near
// plane, the first in list order on a tie.
inline CBrepFace* FaceByFullWalk(const CCamera& camera, CBrepSolid* solid, const kzVec3d& nearPoint) {
    const kzVec3d eye = camera.GetEye();
    const kzVec3d dir = nearPoint - eye;
    kzVec3d view = camera.GetCenter() - eye;
    view.Normalize();
    CBrepFace* best = nullptr;
    double bestDepth = camera.GetFar();
    for (int i = 0; i < solid->GetFaceList().Size(); ++i) {
        CBrepFace* f = solid->GetFaceList().GetAt(i);
        CBrepHalfEdge* first = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        double sum = 0;
        bool throughCorner = false;
        CBrepHalfEdge* h = first;
        do {
            kzVec3d a = (h->GetVertex()->GetPosition() - eye).Cross(dir);
            kzVec3d b = (h->GetNext()->GetVertex()->GetPosition() - eye).Cross(dir);
            if (!(a.Length() > kzVec3d_zero) || !(b.Length() > kzVec3d_zero)) {
                throughCorner = true;
                break;
            }
            a.Normalize();
            b.Normalize();
            const double c = a.Dot(b);
            const double angle = c > 1 ? 0.0 : (c < -1 ? std::acos(-1.0) : std::acos(c));
            sum += a.Cross(b).Dot(dir) > 0 ? -angle : angle;
            h = h->GetNext();
        } while (h != first);
        const double error = sum - 2 * 3.1415926535;
        const bool hit = throughCorner ? f->ComputeNormal().Dot(dir) < 0 : error * error < 1e-6;
        if (!hit) continue;
        const kzVec3d n = f->ComputeNormal();
        const double depth = dir.Dot(view) * ((f->ComputeCentroid() - eye).Dot(n) / dir.Dot(n));
        if (depth >= camera.GetNear() && depth < bestDepth) {
            best = f;
            bestDepth = depth;
        }
    }
    return best;
}

}  // namespace interaction_test
