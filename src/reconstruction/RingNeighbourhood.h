#pragma once
// The neighbourhood of a vertex grown ring by ring, breadth first: the
// two-step command's crossing checks look at the faces within a few rings of
// a point before they accept a way through the surface.
//
// The queue starts with the vertex alone and the visited list empty. Each
// ring takes the vertices the queue held when the ring began; around each it
// follows the half-edges leaving it, and the end of each half-edge not yet
// visited is visited, queued, and brings the half-edge's face into the face
// list (each face once). The start vertex is visited only when a neighbour's
// walk reaches it. The walks turn back at a border.
//
//   recon::RingNeighbourhood near = recon::GatherRings(v, 3);
//   for (CBrepFace* f : near.faces) ...

#include <vector>

class CBrepFace;
class CBrepVertex;

namespace recon {

struct RingNeighbourhood {
    std::vector<CBrepVertex*> vertices;  // in the order they were visited
    std::vector<CBrepFace*> faces;       // in the order they were met
};

RingNeighbourhood GatherRings(CBrepVertex* start, int rings);

}  // namespace recon
