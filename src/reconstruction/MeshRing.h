#pragma once
// Walks around a model vertex and over a face's corners, as the fitting
// commands need them. The walks turn back at a border (as the valence count
// does) instead of stepping through a missing mate, and an isolated vertex
// has an empty ring.

#include <vector>

#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

namespace recon {

// Appends the faces around v, in ring order from v's outgoing half-edge, to
// faces, skipping those already there.
void AppendFacesAround(CBrepVertex* v, std::vector<CBrepFace*>& faces);

// Whether some face around v satisfies pred (the walk stops at the first).
template <class Pred>
bool AnyFaceAround(CBrepVertex* v, Pred pred);

// The vertices joined to v by an edge, in ring order; at a border both
// border neighbours are included.
std::vector<CBrepVertex*> RingNeighbours(CBrepVertex* v);

// The corners of the face's first loop from its first half-edge, when there
// are exactly three; false (corners untouched) for any other face.
bool TriangleCorners(CBrepFace* face, CBrepVertex* corners[3]);
bool TrianglePositions(CBrepFace* face, kzVec3d positions[3]);

}  // namespace recon

#include "reconstruction/MeshRing.inl"
