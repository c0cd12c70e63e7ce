#include "reconstruction/RingNeighbourhood.h"

#include <deque>
#include <unordered_set>

#include "model/DSBrep.h"

namespace recon {

RingNeighbourhood GatherRings(CBrepVertex* start, int rings) {
    RingNeighbourhood near;
    if (!start || !start->m_HalfEdge) return near;
    std::unordered_set<CBrepVertex*> visited;
    std::unordered_set<CBrepFace*> met;
    std::deque<CBrepVertex*> queue{start};
    for (int ring = 0; ring < rings && !queue.empty(); ++ring) {
        for (size_t n = queue.size(); n > 0; --n) {
            CBrepVertex* u = queue.front();
            queue.pop_front();
            brep::RotateAroundVertex(u->m_HalfEdge, [&](CBrepHalfEdge* h) {
                CBrepVertex* end = h->m_Next ? h->m_Next->m_Vertex : nullptr;
                if (!end || !visited.insert(end).second) return false;
                near.vertices.push_back(end);
                queue.push_back(end);
                CBrepFace* face = h->m_Loop ? h->m_Loop->m_Face : nullptr;
                if (face && met.insert(face).second) near.faces.push_back(face);
                return false;
            });
        }
    }
    return near;
}

}  // namespace recon
