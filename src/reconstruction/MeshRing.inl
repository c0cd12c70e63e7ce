// Template part of MeshRing.h.
#include "model/DSBrep.h"

namespace recon {

template <class Pred>
bool AnyFaceAround(CBrepVertex* v, Pred pred) {
    if (!v || !v->GetHalfEdge() || v->GetHalfEdge()->GetVertex() != v) return false;
    return brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
               CBrepLoop* loop = h->GetLoop();
               return loop && loop->GetFace() && pred(loop->GetFace());
           }) == brep::RotationEnd::kStopped;
}

}  // namespace recon
