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

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/DSBrepFwd.h"

namespace recon {

struct RingNeighbourhood {
    std::vector<CBrepVertex*> vertices;  // in the order they were visited
    std::vector<CBrepFace*> faces;       // in the order they were met
};

RingNeighbourhood GatherRings(CBrepVertex* start, int rings);

// Whether an element has been met in the current gathering: a mark per
// element slot (the index part of its ID; one object per element type), set
// to the gathering's number, so a new gathering starts by taking the next
// number rather than by clearing. Searching what has been gathered instead
// costs the rings' size at every step, and a hash set was slower still.
class VisitMarks {
public:
    void Begin() {
        if (++m_Generation == 0) {  // wrapped: old marks could match again
            std::fill(m_Marks.begin(), m_Marks.end(), 0u);
            m_Generation = 1;
        }
    }
    // True the first time the slot is met since Begin.
    bool FirstVisit(uint32_t slot) {
        if (slot >= m_Marks.size()) m_Marks.resize(std::max<std::size_t>(slot + 1, m_Marks.size() * 2), 0u);
        if (m_Marks[slot] == m_Generation) return false;
        m_Marks[slot] = m_Generation;
        return true;
    }

private:
    std::vector<uint32_t> m_Marks;
    uint32_t m_Generation = 0;
};

}  // namespace recon
