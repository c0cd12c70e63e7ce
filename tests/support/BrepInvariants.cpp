/*
 * Checks a boundary-representation model held in an element manager for structural consistency and
 * reports any faults as text. CheckBrep walks a single solid. CheckManager first checks that every
 * list slot matches its element's ID, then walks every solid, then flags live elements that no
 * solid reached. CheckSolid works in stages: the solid's own lists, then the half-edge rings of
 * each face's loops, then edges and vertices checked against the half-edges found. Each stage
 * returns early once any fault exists, so later stages never dereference pointers an earlier stage
 * found bad. BrepIsValid and ManagerIsValid wrap the text as gtest assertion results.
 */
#include "support/BrepInvariants.h"

#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace testsupport {

namespace {

// Collects fault lines, keeping only the first few of each kind so a broken
// large mesh gives a readable message.
class Faults {
public:
    template <class... Args>
    void Add(const char* kind, Args&&... parts) {
        // Counts are kept per kind. Only the first five of a kind are written; later ones are only
        // counted. For example, 8 "face listed twice" faults give five lines plus "face listed
        // twice: ... 3 more".
        int& n = m_Count[kind];
        if (++n > kPerKind) return;
        std::ostringstream line;
        line << kind << ":";
        ((line << " " << parts), ...);
        m_Lines << line.str() << "\n";
    }
    // Built fresh on each call. Callers use an empty result to mean no fault so far, which holds
    // because the first fault of any kind is always written.
    std::string Text() const {
        std::ostringstream out;
        out << m_Lines.str();
        for (const auto& [kind, n] : m_Count) {
            if (n > kPerKind) out << kind << ": ... " << n - kPerKind << " more\n";
        }
        return out.str();
    }

private:
    static constexpr int kPerKind = 5;
    std::map<std::string, int> m_Count;
    std::ostringstream m_Lines;
};

// An element is live only if it is non-null, its ID carries the requested type, the index taken
// from its ID is within the list, and that slot holds this same pointer.
template <class T>
bool IsLive(const CDSList<T*>& list, T* element, uint32_t type) {
    if (!element) return false;
    const uint32_t index = brep::IndexOf(element->GetID(), type);
    return brep::TypeOf(element->GetID()) == type && index < static_cast<uint32_t>(list.Size()) && list.GetAt(index) == element;
}

// Every element of the manager's list sits in the slot its ID names.
template <class T>
void CheckSlots(const CDSList<T*>& list, uint32_t type, const char* what, Faults& faults) {
    for (int i = 0; i < list.Size(); ++i) {
        T* e = list.GetAt(i);
        // The ID must equal the slot index OR'd with the type bits: slot 7 must hold ID 7|type.
        // Null slots are skipped.
        if (e && e->GetID() != (i | type)) faults.Add("ID does not name its slot", what, i, e->GetID());
    }
}

// Filled across every solid walked, so CheckOrphans can tell which manager elements belong to some
// solid.
struct Reached {
    std::unordered_set<CBrepFace*> faces;
    std::unordered_set<CBrepLoop*> loops;
    std::unordered_set<CBrepHalfEdge*> halfEdges;
    std::unordered_set<CBrepEdge*> edges;
    std::unordered_set<CBrepVertex*> vertices;
};

void CheckSolid(CMANBrepElementManager& m, CBrepSolid* solid, const BrepCheckOptions& options,
                Faults& faults, Reached& reached) {
    if (!IsLive(m.GetSolidList(), solid, brep::kSolidType)) {
        faults.Add("solid not live in the manager", solid ? solid->GetID() : 0u);
        return;
    }
    // The solid's own lists.
    std::unordered_set<CBrepFace*> faces;
    for (int i = 0; i < solid->m_FaceList.Size(); ++i) {
        CBrepFace* f = solid->m_FaceList.GetAt(i);
        if (!f) { faults.Add("null in face list", i); continue; }
        if (!faces.insert(f).second) faults.Add("face listed twice", f->GetID());
        // A dead face is not dereferenced further.
        if (!IsLive(m.GetFaceList(), f, brep::kFaceType)) { faults.Add("face not live", i); continue; }
        if (f->m_Solid != solid) faults.Add("face's solid is another", f->GetID());
    }
    std::unordered_set<CBrepEdge*> edges;
    for (int i = 0; i < solid->m_EdgeList.Size(); ++i) {
        CBrepEdge* e = solid->m_EdgeList.GetAt(i);
        if (!e) { faults.Add("null in edge list", i); continue; }
        if (!edges.insert(e).second) faults.Add("edge listed twice", e->GetID());
        if (!IsLive(m.GetEdgeList(), e, brep::kEdgeType)) faults.Add("edge not live", i);
    }
    std::unordered_set<CBrepVertex*> vertices;
    for (int i = 0; i < solid->m_VertexList.Size(); ++i) {
        CBrepVertex* v = solid->m_VertexList.GetAt(i);
        if (!v) { faults.Add("null in vertex list", i); continue; }
        if (!vertices.insert(v).second) faults.Add("vertex listed twice", v->GetID());
        if (!IsLive(m.GetVertexList(), v, brep::kVertexType)) faults.Add("vertex not live", i);
    }
    // In CheckManager the Faults object is shared, so a fault from an earlier solid also stops
    // later solids here, after their list checks.
    if (!faults.Text().empty()) return;  // the walks below would follow dead pointers

    // A ring cannot hold more half-edges than the manager does, so more steps than this means the
    // ring cycles without returning to its first half-edge.
    const size_t halfEdgeBound = m.GetHalfEdgeList().Size();
    std::unordered_set<CBrepHalfEdge*> halfEdges;
    for (CBrepFace* f : faces) {
        reached.faces.insert(f);
        if (f->m_LoopList.Size() == 0) { faults.Add("face without loop", f->GetID()); continue; }
        for (int l = 0; l < f->m_LoopList.Size(); ++l) {
            CBrepLoop* loop = f->m_LoopList.GetAt(l);
            if (!IsLive(m.GetLoopList(), loop, brep::kLoopType)) { faults.Add("loop not live", f->GetID()); continue; }
            reached.loops.insert(loop);
            if (loop->m_Face != f) faults.Add("loop's face is another", loop->GetID());
            CBrepHalfEdge* first = loop->m_FirstHalfEdge;
            if (!first) { faults.Add("loop without half-edge", loop->GetID()); continue; }
            // Counts the half-edges visited: for a triangle, h comes back to first after 3 steps.
            size_t steps = 0;
            CBrepHalfEdge* h = first;
            do {
                if (!IsLive(m.GetHalfEdgeList(), h, brep::kHalfEdgeType)) {
                    faults.Add("ring reaches a dead or null half-edge", loop->GetID());
                    break;
                }
                halfEdges.insert(h);
                reached.halfEdges.insert(h);
                if (h->m_Loop != loop) faults.Add("half-edge's loop is another", h->GetID());
                if (!h->m_Next || h->m_Next->m_Prev != h) faults.Add("next/prev not symmetric", h->GetID());
                if (!h->m_Prev || h->m_Prev->m_Next != h) faults.Add("prev/next not symmetric", h->GetID());
                if (!h->m_Vertex) faults.Add("half-edge without vertex", h->GetID());
                else if (!vertices.count(h->m_Vertex)) faults.Add("corner vertex not in solid", h->GetID());
                else reached.vertices.insert(h->m_Vertex);
                h = h->m_Next;
                if (++steps > halfEdgeBound) {
                    faults.Add("ring does not close", loop->GetID());
                    break;
                }
            } while (h && h != first);
            // A null h here means a next pointer ended the ring before it closed.
            if (!h) faults.Add("ring broken by a null next", loop->GetID());
            // Only the first loop of each face is required to have three half-edges.
            if (options.trianglesOnly && l == 0 && steps != 3) faults.Add("face is not a triangle", f->GetID(), steps);
        }
    }
    // Passing this point means every ring closed with symmetric next/prev links, so m_Next is
    // non-null in the edge checks below.
    if (!faults.Text().empty()) return;

    for (CBrepHalfEdge* h : halfEdges) {
        CBrepEdge* e = h->m_Edge;
        if (!e) {
            // A half-edge without an edge is accepted only when it is its own next, a
            // one-half-edge loop.
            if (h->m_Next != h) faults.Add("half-edge without edge", h->GetID());
            continue;
        }
        if (!edges.count(e)) { faults.Add("half-edge's edge not in solid", h->GetID()); continue; }
        if (e->m_HalfEdge1 != h && e->m_HalfEdge2 != h) faults.Add("edge does not point back", h->GetID(), e->GetID());
    }
    for (CBrepEdge* e : edges) {
        reached.edges.insert(e);
        CBrepHalfEdge* h1 = e->m_HalfEdge1;
        CBrepHalfEdge* h2 = e->m_HalfEdge2;
        if (!h1) { faults.Add("edge without first half-edge", e->GetID()); continue; }
        if (!halfEdges.count(h1)) { faults.Add("edge's first half-edge not in solid", e->GetID()); continue; }
        if (h1->m_Edge != e) faults.Add("first half-edge names another edge", e->GetID());
        // An edge with no second half-edge is accepted; only its first side is checked.
        if (!h2) continue;
        if (!halfEdges.count(h2)) { faults.Add("edge's second half-edge not in solid", e->GetID()); continue; }
        if (h2->m_Edge != e) faults.Add("second half-edge names another edge", e->GetID());
        if (h1 == h2) faults.Add("edge's half-edges are one", e->GetID());
        // A half-edge starts at its own vertex and ends at its next's vertex.
        CBrepVertex* a1 = h1->m_Vertex;
        CBrepVertex* b1 = h1->m_Next->m_Vertex;
        CBrepVertex* a2 = h2->m_Vertex;
        CBrepVertex* b2 = h2->m_Next->m_Vertex;
        // With h1 running A→B, "opposite" means h2 runs B→A and "same" means h2 runs A→B. Both are
        // accepted unless options.oppositeMates is set, which requires opposite.
        const bool opposite = a1 == b2 && b1 == a2;
        const bool same = a1 == a2 && b1 == b2;
        if (!opposite && !same) faults.Add("edge's half-edges join different vertices", e->GetID());
        else if (options.oppositeMates && !opposite) faults.Add("mates run the same way", e->GetID());
    }
    for (CBrepVertex* v : vertices) {
        reached.vertices.insert(v);
        const kzVec3d& p = v->m_Position;
        // std::isfinite rejects both NaN and infinite coordinates.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            faults.Add("vertex position is not a number", v->GetID());
        CBrepHalfEdge* h = v->m_HalfEdge;
        // A vertex with no half-edge is accepted.
        if (!h) continue;
        if (!halfEdges.count(h)) faults.Add("vertex's half-edge not in solid", v->GetID());
        else if (h->m_Vertex != v) faults.Add("vertex's half-edge starts elsewhere", v->GetID());
    }
}

template <class T>
void CheckOrphans(const CDSList<T*>& list, const std::unordered_set<T*>& reached, const char* what,
                  Faults& faults) {
    // Any non-null element in the manager's list that no solid walk reached is reported.
    for (int i = 0; i < list.Size(); ++i) {
        T* e = list.GetAt(i);
        if (e && !reached.count(e)) faults.Add("live element in no solid", what, e->GetID());
    }
}

::testing::AssertionResult ToResult(const std::string& faults) {
    // Fault text starts on a new line so it stands apart in the gtest message.
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\n" << faults;
}

}  // namespace

// Walks only the given solid; the slot and orphan checks run only in CheckManager.
std::string CheckBrep(CMANBrepElementManager& manager, CBrepSolid* solid, const BrepCheckOptions& options) {
    Faults faults;
    Reached reached;
    CheckSolid(manager, solid, options, faults, reached);
    return faults.Text();
}

std::string CheckManager(CMANBrepElementManager& manager, const BrepCheckOptions& options) {
    Faults faults;
    CheckSlots(manager.GetSolidList(), brep::kSolidType, "solid", faults);
    CheckSlots(manager.GetFaceList(), brep::kFaceType, "face", faults);
    CheckSlots(manager.GetLoopList(), brep::kLoopType, "loop", faults);
    CheckSlots(manager.GetHalfEdgeList(), brep::kHalfEdgeType, "half-edge", faults);
    CheckSlots(manager.GetEdgeList(), brep::kEdgeType, "edge", faults);
    CheckSlots(manager.GetVertexList(), brep::kVertexType, "vertex", faults);
    // Slot faults stop the check here, because IsLive would give misleading answers for mismatched
    // IDs.
    if (!faults.Text().empty()) return faults.Text();

    Reached reached;
    CDSList<CBrepSolid*>& solids = manager.GetSolidList();
    for (int i = 0; i < solids.Size(); ++i) {
        if (CBrepSolid* s = solids.GetAt(i)) CheckSolid(manager, s, options, faults, reached);
    }
    // Orphans are checked only after every solid walked cleanly, since an early return would leave
    // Reached incomplete.
    if (!faults.Text().empty()) return faults.Text();
    CheckOrphans(manager.GetFaceList(), reached.faces, "face", faults);
    CheckOrphans(manager.GetLoopList(), reached.loops, "loop", faults);
    CheckOrphans(manager.GetHalfEdgeList(), reached.halfEdges, "half-edge", faults);
    CheckOrphans(manager.GetEdgeList(), reached.edges, "edge", faults);
    CheckOrphans(manager.GetVertexList(), reached.vertices, "vertex", faults);
    return faults.Text();
}

::testing::AssertionResult BrepIsValid(CMANBrepElementManager& manager, CBrepSolid* solid,
                                       const BrepCheckOptions& options) {
    return ToResult(CheckBrep(manager, solid, options));
}

::testing::AssertionResult ManagerIsValid(CMANBrepElementManager& manager, const BrepCheckOptions& options) {
    return ToResult(CheckManager(manager, options));
}

}  // namespace testsupport
