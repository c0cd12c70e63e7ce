#include "reconstruction/RingNeighbourhood.h"

#include <algorithm>
#include <cstdint>

#include "model/DSBrep.h"

namespace recon {

namespace {

thread_local VisitMarks t_VertexMarks;
thread_local VisitMarks t_FaceMarks;

// Calls visit for every half-edge leaving u. Inside the mesh the mate is
// found by pointer (a turn round a vertex is the hot loop of the crossing
// checks); at a border the walk starts again the way that turns back there.
template <class Visit>
void ForEachOutgoing(CBrepVertex* u, Visit&& visit) {
    CBrepHalfEdge* start = u->m_HalfEdge;
    CBrepHalfEdge* h = start;
    brep::TurnGuard guard(start);
    do {
        visit(h);
        // A turn that never gets back (a broken model) is given up.
        if (guard.Exceeded()) return;
        CBrepEdge* e = h->m_Edge;
        CBrepHalfEdge* mate = !e ? nullptr : (e->m_HalfEdge1 == h ? e->m_HalfEdge2 : e->m_HalfEdge1);
        if (!mate) {
            brep::RotateAroundVertex(start, [&](CBrepHalfEdge* g) {
                visit(g);
                return false;
            });
            return;
        }
        h = mate->m_Next;
    } while (h && h != start);
}

}  // namespace

RingNeighbourhood GatherRings(CBrepVertex* start, int rings) {
    RingNeighbourhood near;
    if (!start || !start->m_HalfEdge) return near;
    // The visited vertices are the queue's history, so the queue is a
    // cursor into them (the start vertex comes first).
    VisitMarks& vertexMarks = t_VertexMarks;
    VisitMarks& faceMarks = t_FaceMarks;
    vertexMarks.Begin();
    faceMarks.Begin();
    std::vector<CBrepVertex*> queue{start};
    size_t front = 0;
    for (int ring = 0; ring < rings && front < queue.size(); ++ring) {
        for (const size_t end = queue.size(); front < end; ++front) {
            CBrepVertex* u = queue[front];
            ForEachOutgoing(u, [&](CBrepHalfEdge* h) {
                CBrepVertex* to = h->m_Next ? h->m_Next->m_Vertex : nullptr;
                if (!to || !vertexMarks.FirstVisit(brep::IndexOf(to->m_ID, brep::kVertexType))) return;
                near.vertices.push_back(to);
                if (to != start) queue.push_back(to);
                CBrepFace* face = h->m_Loop ? h->m_Loop->m_Face : nullptr;
                if (face && faceMarks.FirstVisit(brep::IndexOf(face->m_ID, brep::kFaceType)))
                    near.faces.push_back(face);
            });
        }
    }
    return near;
}

}  // namespace recon
