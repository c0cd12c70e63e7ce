#pragma once
// Euler operators on a half-edge solid, in the make/kill style: make a
// vertex-face-solid, make or kill an edge with a vertex, an edge with a face,
// an edge with a ring, a face with a ring and hole, and split an edge.
//
// Every element is created and deleted through the element manager. The
// solid's face, edge and vertex lists are kept in step: new elements are
// appended at the end, killed ones erased with the later entries moving down
// (processing commands walk those lists by index and rely on that order).
//
// The pointer-level operators (L...) do the work; the by-ID operators look
// the elements up, find the half-edges by vertex IDs and call them.
//
// Every operator returns true when it changed the solid. It returns false,
// having changed nothing, when a lookup finds an empty slot (the manager has
// shown its message box), when a half-edge search fails, or when the
// operator's precondition does not hold (reported as a debug assertion).
// Normals are never recomputed here: callers run CBrepSolid::UpdateNormals.

#include <cstdint>

#include "math/kzVec3d.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"

class CACTEuler {
public:
    CACTEuler() = default;
    explicit CACTEuler(CMANBrepElementManager* manager) : m_pElementManager(manager) {}
    ~CACTEuler() = default;

    // ---- By ID ----------------------------------------------------------
    // A new solid with one face, one one-vertex loop and one vertex.
    bool Mvfs(uint32_t& solid, uint32_t& face, uint32_t& vertex, kzVec3d position);
    bool Mvfs(kzVec3d position, uint32_t& solid, uint32_t& face, uint32_t& vertex) {
        return Mvfs(solid, face, vertex, position);
    }
    // LMev with the half-edges w->a of face1 and w->b of face2.
    bool Mev(uint32_t solid, uint32_t face1, uint32_t face2, uint32_t w, uint32_t a, uint32_t b,
             uint32_t& newVertex, kzVec3d position);
    // A dangling edge from w to a new vertex, both half-edges inserted before
    // the face's first half-edge leaving w.
    bool MevInFace(uint32_t solid, uint32_t face, uint32_t w, uint32_t& newVertex, kzVec3d position);
    // LMef with the face's half-edges a->b and c->d.
    bool Mef(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b, uint32_t c,
             uint32_t d);
    // Cuts the face by a new edge a-b: the new face takes the half-edges from
    // the one leaving a up to the one leaving b; the given face keeps its ID
    // and the rest, its ring now starting at the half-edge leaving b.
    bool MefByVertices(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b);
    // LMekr with the face's half-edges a->b and c->d (c->c for a one-vertex loop).
    bool Mekr(uint32_t solid, uint32_t face, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // LMfkrh with the loop of the face's half-edge a->b.
    bool Mfkrh(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b);
    // Contracts the edge of the face's half-edge a->b: b disappears into a.
    bool Kev(uint32_t solid, uint32_t face, uint32_t a, uint32_t b);
    // Kills the edge of the face's half-edge a->b and the face across it.
    bool Kef(uint32_t solid, uint32_t face, uint32_t a, uint32_t b);
    // LKemr with the face's half-edge a->b and its mate.
    bool Kemr(uint32_t solid, uint32_t face, uint32_t a, uint32_t b);
    bool Kfmrh(uint32_t solid, uint32_t face1, uint32_t face2);
    bool Kvfs(uint32_t solid);
    // Splits the edge a-b, whose first half-edge lies in the face, at a new vertex.
    bool SplitEdge(uint32_t solid, uint32_t face, uint32_t a, uint32_t b, uint32_t& newVertex,
                   kzVec3d position);

    // ---- Pointer level --------------------------------------------------
    // h1 and h2 leave one vertex w. The half-edges from h1 up to (not
    // including) h2 around w move to a new vertex n, joined to w by a new
    // edge; h1 == h2 gives a dangling edge before h1. Refused when the walk
    // from h1 meets a border before reaching h2.
    bool LMev(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newVertex,
              kzVec3d position);
    // h1 runs a->b, h2 is its mate (null on a border). A new vertex m after
    // h1 (and after h2): h1's edge now joins m-b, a new edge a-m.
    bool LSplitEdge(CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newVertex, kzVec3d position);
    // h1 != h2 in one loop. The new face's ring: new b->a, h1, .. up to h2;
    // the old loop keeps new a->b, h2, .. and starts at h2.
    bool LMef(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newFace);
    // h1, h2 in different loops of f: a new edge joins the two rings into h1's loop.
    bool LMekr(CBrepSolid* s, CBrepFace* f, CBrepHalfEdge* h1, CBrepHalfEdge* h2);
    // Makes the inner loop l of f the outer loop of a new face.
    bool LMfkrh(CBrepSolid* s, CBrepFace* f, CBrepLoop* l, uint32_t& newFace);
    // h1, h2 the two half-edges of one edge in one loop of f: kills the edge,
    // the ring between them becomes a new inner loop of f.
    bool LKemr(CBrepSolid* s, CBrepFace* f, CBrepHalfEdge* h1, CBrepHalfEdge* h2);
    // h1, h2 the two half-edges of one edge in different faces: kills the
    // edge and h2's face; h1's face takes the merged ring and h2's face's
    // inner loops.
    bool LKef(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2);
    // h1, h2 the two half-edges of one edge: kills the edge and h2's start
    // vertex, whose half-edges move to h1's. Refused when the walk around the
    // killed vertex meets a border before reaching h2.
    bool LKev(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2);
    // f2's loops become inner loops of f1; f2 is killed.
    bool LKfmrh(CBrepSolid* s, CBrepFace* f1, CBrepFace* f2);
    // Deletes the solid only: its faces, loops, half-edges, edges and
    // vertices stay in the manager until it is cleared.
    bool LKvfs(CBrepSolid* s);

    // ---- Half-edge utilities --------------------------------------------
    // A half-edge of e starting at v, inserted before where (or where itself
    // when it is a one-vertex loop's half-edge); side 0 makes it e's first,
    // 1 its second. v's m_HalfEdge is not changed.
    CBrepHalfEdge* AddHalfEdge(CBrepEdge* e, CBrepHalfEdge* where, CBrepVertex* v, int side);
    // Takes h out of its ring and deletes it, giving the half-edge before it;
    // a half-edge alone in its ring stays as a one-vertex loop (returned);
    // a one-vertex loop's half-edge is deleted (null).
    CBrepHalfEdge* RemoveHalfEdge(CBrepHalfEdge* h);
    // First half-edge of the face's loops running from -> to, or null.
    CBrepHalfEdge* FindHalfEdge(CBrepFace* face, uint32_t from, uint32_t to);
    // First half-edge of the face's loops leaving the vertex, or null.
    CBrepHalfEdge* FindHalfEdgeFrom(CBrepFace* face, uint32_t from);

    CMANBrepElementManager* m_pElementManager = nullptr;  // not owned

private:
    CBrepSolid* LookupSolidFace(uint32_t solid, uint32_t face, CBrepFace*& f);
    CBrepHalfEdge* LookupEdgeHalfEdge(uint32_t solid, uint32_t face, uint32_t a, uint32_t b,
                                      CBrepSolid*& s, CBrepFace*& f);
    bool WalkReaches(CBrepHalfEdge* from, CBrepHalfEdge* target) const;
};
