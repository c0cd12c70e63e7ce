/*
 * Walks the half-edge structure around a vertex and around a triangle's loop, guarding every
 * pointer so that broken or border topology gives an empty or false result instead of a crash.
 */
#include "reconstruction/MeshRing.h"

#include <algorithm>

namespace recon {

namespace {

// A vertex has a ring only when its stored half-edge starts at it; a null vertex or a foreign
// half-edge yields no ring.
bool HasRing(CBrepVertex* v) {
    return v && v->GetHalfEdge() && v->GetHalfEdge()->GetVertex() == v;
}

}  // namespace

void AppendFacesAround(CBrepVertex* v, std::vector<CBrepFace*>& faces) {
    // Returning false keeps AnyFaceAround walking to the end, so every face is visited; find keeps
    // each face once, at a linear cost per face.
    AnyFaceAround(v, [&](CBrepFace* face) {
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
        return false;
    });
}

std::vector<CBrepVertex*> RingNeighbours(CBrepVertex* v) {
    std::vector<CBrepVertex*> ring;
    if (!HasRing(v)) return ring;
    auto add = [&ring](CBrepVertex* w) {
        if (w && std::find(ring.begin(), ring.end(), w) == ring.end()) ring.push_back(w);
    };
    brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
        if (h->GetNext()) add(h->GetNext()->GetVertex());
        // The edge coming in along the border has no outgoing half-edge of
        // v: its far end is a neighbour too.
        CBrepHalfEdge* in = h->GetPrev();
        if (in && !in->GetMate()) add(in->GetVertex());
        return false;
    });
    return ring;
}

bool TriangleCorners(CBrepFace* face, CBrepVertex* corners[3]) {
    if (!face || face->GetLoopList().Size() == 0) return false;
    CBrepLoop* loop = face->GetLoopList().GetAt(0);
    CBrepHalfEdge* first = loop ? loop->GetFirstHalfEdge() : nullptr;
    if (!first) return false;
    CBrepHalfEdge* h = first;
    CBrepVertex* found[3];
    for (int i = 0; i < 3; ++i) {
        if (!h || !h->GetVertex()) return false;
        found[i] = h->GetVertex();
        h = h->GetNext();
    }
    // After three steps a triangle's loop is back at its first half-edge; a quad lands on its
    // fourth, so it fails here and corners is never written.
    if (h != first) return false;
    std::copy(found, found + 3, corners);
    return true;
}

bool TrianglePositions(CBrepFace* face, kzVec3d positions[3]) {
    CBrepVertex* corners[3];
    if (!TriangleCorners(face, corners)) return false;
    for (int i = 0; i < 3; ++i) positions[i] = corners[i]->GetPosition();
    return true;
}

}  // namespace recon
