#include "model/ACTEuler.h"

#include <utility>

#include "platform/Debug.h"

// A failed precondition is reported like every other assertion of the
// program and then refused: the operator returns before touching anything.
#define EULER_REQUIRE(cond)      \
    do {                         \
        const bool ok_ = (cond); \
        GS_ASSERT(ok_);          \
        if (!ok_) return false;  \
    } while (0)

namespace {

CBrepFace* FaceOf(const CBrepHalfEdge* h) {
    return h && h->m_Loop ? h->m_Loop->m_Face : nullptr;
}

bool InSolid(const CBrepHalfEdge* h, const CBrepSolid* s) {
    const CBrepFace* f = FaceOf(h);
    return f && f->m_Solid == s;
}

// h1 and h2 are the two half-edges of one edge.
bool OneEdge(const CBrepHalfEdge* h1, const CBrepHalfEdge* h2) {
    return h1 && h2 && h1 != h2 && h1->m_Edge && h1->m_Edge == h2->m_Edge;
}

// Walking the ring from `from` along m_Next meets `target` (bounded, so a
// target in another ring cannot make the walk run forever).
bool RingReaches(CBrepHalfEdge* from, const CBrepHalfEdge* target, int bound) {
    CBrepHalfEdge* h = from;
    for (int steps = 0; steps <= bound && h; ++steps) {
        if (h == target) return true;
        h = h->m_Next;
        if (h == from) return false;
    }
    return false;
}

// First half-edge h of the face's loops, in loop order, for which match(h)
// holds; null when none does.
template <class Match>
CBrepHalfEdge* FindInLoops(CBrepFace* face, Match match) {
    for (int i = 0; i < face->m_LoopList.Size(); ++i) {
        CBrepHalfEdge* first = face->m_LoopList.GetAt(i)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        if (!h) continue;
        do {
            if (match(h)) return h;
            h = h->m_Next;
        } while (h != first);
    }
    return nullptr;
}

}  // namespace

// ---- Half-edge utilities ------------------------------------------------

CBrepHalfEdge* CACTEuler::AddHalfEdge(CBrepEdge* e, CBrepHalfEdge* where, CBrepVertex* v, int side) {
    CBrepHalfEdge* h = where;
    if (where->m_Edge) {
        h = m_pElementManager->CreateHalfEdge();
        h->m_Prev = where->m_Prev;
        h->m_Next = where;
        where->m_Prev->m_Next = h;
        where->m_Prev = h;
    }
    // else: the half-edge of a one-vertex loop is reused in place.
    h->m_Loop = where->m_Loop;
    h->m_Edge = e;
    h->m_Vertex = v;
    if (side == 0)
        e->m_HalfEdge1 = h;
    else
        e->m_HalfEdge2 = h;
    return h;
}

CBrepHalfEdge* CACTEuler::RemoveHalfEdge(CBrepHalfEdge* h) {
    if (!h->m_Edge) {
        m_pElementManager->DeleteHalfEdge(h);
        return nullptr;
    }
    if (h->m_Next != h) {
        CBrepHalfEdge* prev = h->m_Prev;
        prev->m_Next = h->m_Next;
        h->m_Next->m_Prev = prev;
        if (h->m_Loop) h->m_Loop->m_FirstHalfEdge = prev;
        m_pElementManager->DeleteHalfEdge(h);
        return prev;
    }
    // Alone in its ring: it stays as the half-edge of a one-vertex loop.
    h->m_Edge = nullptr;
    if (h->m_Loop) h->m_Loop->m_FirstHalfEdge = h;
    return h;
}

CBrepHalfEdge* CACTEuler::FindHalfEdge(CBrepFace* face, uint32_t from, uint32_t to) {
    GS_ASSERT(face != nullptr);
    if (!face) return nullptr;
    return FindInLoops(face, [&](const CBrepHalfEdge* h) {
        return h->m_Vertex->GetID() == from && h->m_Next->m_Vertex->GetID() == to;
    });
}

CBrepHalfEdge* CACTEuler::FindHalfEdgeFrom(CBrepFace* face, uint32_t from) {
    GS_ASSERT(face != nullptr);
    if (!face) return nullptr;
    return FindInLoops(face, [&](const CBrepHalfEdge* h) { return h->m_Vertex->GetID() == from; });
}

// The turn around a vertex through mate->next from `from` reaches `target`
// without meeting a border (a missing mate) and without closing the circle
// first (target around another fan of the vertex).
bool CACTEuler::WalkReaches(CBrepHalfEdge* from, CBrepHalfEdge* target) const {
    const int bound = m_pElementManager->GetHalfEdgeList().Size();
    CBrepHalfEdge* h = from;
    for (int steps = 0; h != target; ++steps) {
        if (!h || !h->m_Edge || steps > bound) return false;
        CBrepHalfEdge* mate = h->GetMate();
        if (!mate) return false;
        h = mate->m_Next;
        if (h == from) return false;
    }
    return true;
}

// ---- Pointer level --------------------------------------------------------

bool CACTEuler::LMev(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newVertex,
                     kzVec3d position) {
    EULER_REQUIRE(m_pElementManager && s && h1 && h2);
    EULER_REQUIRE(InSolid(h1, s) && InSolid(h2, s));
    CBrepVertex* w = h1->m_Vertex;
    EULER_REQUIRE(w && h2->m_Vertex == w);
    // Checked before anything changes: at a border between h1 and h2 the
    // walk below would follow a null mate.
    EULER_REQUIRE(WalkReaches(h1, h2));

    CBrepEdge* e = m_pElementManager->CreateEdge();
    CBrepVertex* n = m_pElementManager->CreateVertex();
    newVertex = n->GetID();
    s->m_EdgeList.Add(e);
    s->m_VertexList.Add(n);
    n->SetPosition(position);

    for (CBrepHalfEdge* h = h1; h != h2; h = h->GetMate()->m_Next) h->m_Vertex = n;
    AddHalfEdge(e, h1, w, 0);
    AddHalfEdge(e, h2, n, 1);
    n->m_HalfEdge = h2->m_Prev;
    w->m_HalfEdge = h2;
    return true;
}

bool CACTEuler::LSplitEdge(CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newVertex,
                           kzVec3d position) {
    EULER_REQUIRE(m_pElementManager && h1 && h1->m_Edge);
    // h2 must be h1's mate: a null h2 beside a real mate would leave that
    // mate on an edge that no longer lists it.
    EULER_REQUIRE(h2 == h1->GetMate());
    CBrepFace* f = FaceOf(h1);
    EULER_REQUIRE(f && f->m_Solid && (!h2 || InSolid(h2, f->m_Solid)));
    CBrepSolid* s = f->m_Solid;
    CBrepEdge* e = h1->m_Edge;

    CBrepEdge* ne = m_pElementManager->CreateEdge();
    CBrepVertex* m = m_pElementManager->CreateVertex();
    newVertex = m->GetID();
    s->m_EdgeList.Add(ne);
    s->m_VertexList.Add(m);
    m->SetPosition(position);

    // The new corner on each side lies halfway along the edge in texture
    // space too.
    const kzVec2f tex1 = Midpoint(h1->m_TexCoord, h1->m_Next->m_TexCoord);
    AddHalfEdge(e, h1->m_Next, m, 0)->m_TexCoord = tex1;  // m -> b after h1
    e->m_HalfEdge2 = h2;
    if (h2) {
        const kzVec2f tex2 = Midpoint(h2->m_TexCoord, h2->m_Next->m_TexCoord);
        AddHalfEdge(ne, h2->m_Next, m, 1)->m_TexCoord = tex2;  // m -> a after h2
    }
    ne->m_HalfEdge1 = h1;
    h1->m_Edge = ne;
    m->m_HalfEdge = h1->m_Next;
    return true;
}

bool CACTEuler::LMef(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2, uint32_t& newFace) {
    EULER_REQUIRE(m_pElementManager && s && h1 && h2 && h1 != h2);
    CBrepLoop* loop = h1->m_Loop;
    EULER_REQUIRE(loop && h2->m_Loop == loop && InSolid(h1, s));
    EULER_REQUIRE(RingReaches(h1, h2, m_pElementManager->GetHalfEdgeList().Size()));
    CBrepVertex* a = h1->m_Vertex;
    CBrepVertex* b = h2->m_Vertex;

    CBrepFace* nf = m_pElementManager->CreateFace();
    CBrepLoop* nl = m_pElementManager->CreateLoop();
    CBrepEdge* ne = m_pElementManager->CreateEdge();
    newFace = nf->GetID();
    s->m_FaceList.Add(nf);
    s->m_EdgeList.Add(ne);
    nf->m_Solid = s;
    nf->m_LoopList.Add(nl);
    nl->m_Face = nf;

    for (CBrepHalfEdge* h = h1; h != h2; h = h->m_Next) h->m_Loop = nl;
    // The new half-edges start at corners that the face already has: they
    // take those corners' texture coordinates.
    const kzVec2f texA = h1->m_TexCoord, texB = h2->m_TexCoord;
    CBrepHalfEdge* g1 = AddHalfEdge(ne, h1, b, 0);
    CBrepHalfEdge* g2 = AddHalfEdge(ne, h2, a, 1);
    g1->m_TexCoord = texB;
    g2->m_TexCoord = texA;
    g1->m_Prev->m_Next = g2;
    g2->m_Prev->m_Next = g1;
    std::swap(g1->m_Prev, g2->m_Prev);
    nl->m_FirstHalfEdge = h1;
    loop->m_FirstHalfEdge = h2;
    return true;
}

bool CACTEuler::LMekr(CBrepSolid* s, CBrepFace* f, CBrepHalfEdge* h1, CBrepHalfEdge* h2) {
    EULER_REQUIRE(m_pElementManager && s && f && h1 && h2 && f->m_Solid == s);
    CBrepLoop* l1 = h1->m_Loop;
    CBrepLoop* l2 = h2->m_Loop;
    EULER_REQUIRE(l1 && l2 && l1 != l2 && l1->m_Face == f && l2->m_Face == f);
    CBrepVertex* a = h1->m_Vertex;
    CBrepVertex* b = h2->m_Vertex;
    // A one-vertex loop's half-edge is reused by AddHalfEdge with the other
    // start vertex; its own vertex then needs the other new half-edge.
    const bool h1Reused = h1->m_Edge == nullptr;
    const bool h2Reused = h2->m_Edge == nullptr;

    CBrepEdge* ne = m_pElementManager->CreateEdge();
    s->m_EdgeList.Add(ne);
    f->m_LoopList.Remove(l2);
    CBrepHalfEdge* h = h2;
    do {
        h->m_Loop = l1;
        h = h->m_Next;
    } while (h != h2);
    m_pElementManager->DeleteLoop(l2);

    CBrepHalfEdge* g1 = AddHalfEdge(ne, h1, b, 0);
    CBrepHalfEdge* g2 = AddHalfEdge(ne, h2, a, 1);
    CBrepHalfEdge* p1 = g1->m_Prev;
    CBrepHalfEdge* p2 = g2->m_Prev;
    g1->m_Prev = p2;
    p2->m_Next = g1;
    g2->m_Prev = p1;
    p1->m_Next = g2;
    if (h1Reused) a->m_HalfEdge = g2;
    if (h2Reused) b->m_HalfEdge = g1;
    return true;
}

bool CACTEuler::LMfkrh(CBrepSolid* s, CBrepFace* f, CBrepLoop* l, uint32_t& newFace) {
    EULER_REQUIRE(m_pElementManager && s && f && l && f->m_Solid == s);
    EULER_REQUIRE(f->m_LoopList.Find(l) > 0);  // an inner loop of f

    CBrepFace* nf = m_pElementManager->CreateFace();
    newFace = nf->GetID();
    s->m_FaceList.Add(nf);
    nf->m_Solid = s;
    f->m_LoopList.Remove(l);
    nf->m_LoopList.Add(l);
    l->m_Face = nf;
    return true;
}

bool CACTEuler::LKemr(CBrepSolid* s, CBrepFace* f, CBrepHalfEdge* h1, CBrepHalfEdge* h2) {
    EULER_REQUIRE(m_pElementManager && s && f && f->m_Solid == s && OneEdge(h1, h2));
    CBrepLoop* loop = h1->m_Loop;
    EULER_REQUIRE(loop && h2->m_Loop == loop && loop->m_Face == f);
    EULER_REQUIRE(RingReaches(h1, h2, m_pElementManager->GetHalfEdgeList().Size()));
    CBrepEdge* e = h1->m_Edge;
    CBrepVertex* a = h1->m_Vertex;
    CBrepVertex* b = h2->m_Vertex;
    // Ring: h1, A, h2, B. firstA is h2 when A is empty, firstB h1 when B is.
    CBrepHalfEdge* firstA = h1->m_Next;
    CBrepHalfEdge* firstB = h2->m_Next;

    CBrepLoop* nl = m_pElementManager->CreateLoop();
    s->m_EdgeList.Remove(e);
    f->m_LoopList.Add(nl);
    nl->m_Face = f;
    a->m_HalfEdge = firstB;
    b->m_HalfEdge = firstA;

    h2->m_Loop = nl;
    for (CBrepHalfEdge* h = firstA; h != h2; h = h->m_Next) h->m_Loop = nl;
    nl->m_FirstHalfEdge = h2;
    h1->m_Next = firstB;
    firstB->m_Prev = h1;
    h2->m_Next = firstA;
    firstA->m_Prev = h2;

    RemoveHalfEdge(h1);
    RemoveHalfEdge(h2);
    m_pElementManager->DeleteEdge(e);
    return true;
}

bool CACTEuler::LKef(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2) {
    EULER_REQUIRE(m_pElementManager && s && OneEdge(h1, h2));
    CBrepLoop* l1 = h1->m_Loop;
    CBrepLoop* l2 = h2->m_Loop;
    CBrepFace* f1 = FaceOf(h1);
    CBrepFace* f2 = FaceOf(h2);
    EULER_REQUIRE(f1 && f2 && f1->GetID() != f2->GetID());
    EULER_REQUIRE(f1->m_Solid == s && f2->m_Solid == s);
    // Ring l1: h1, A; ring l2: h2, B. Both empty would leave no ring at all.
    CBrepHalfEdge* firstA = h1->m_Next;
    CBrepHalfEdge* firstB = h2->m_Next;
    const bool emptyA = firstA == h1;
    const bool emptyB = firstB == h2;
    EULER_REQUIRE(!(emptyA && emptyB));
    CBrepEdge* e = h1->m_Edge;
    CBrepVertex* a = h1->m_Vertex;
    CBrepVertex* b = h2->m_Vertex;

    s->m_FaceList.Remove(f2);
    s->m_EdgeList.Remove(e);
    f2->m_LoopList.Remove(l2);
    l1->m_FirstHalfEdge = firstA;
    for (CBrepHalfEdge* h = firstB; h != h2; h = h->m_Next) h->m_Loop = l1;

    h1->m_Next = firstB;
    firstB->m_Prev = h1;
    h2->m_Next = firstA;
    firstA->m_Prev = h2;
    // An empty side means a looped edge (a == b): both ends take the other side.
    a->m_HalfEdge = emptyB ? firstA : firstB;
    b->m_HalfEdge = emptyA ? firstB : firstA;

    RemoveHalfEdge(h1);
    RemoveHalfEdge(h2);
    if (emptyA) l1->m_FirstHalfEdge = firstB;

    // The killed face's other loops would point at a deleted face: they
    // become inner loops of the surviving face.
    for (int i = 0; i < f2->m_LoopList.Size(); ++i) {
        CBrepLoop* inner = f2->m_LoopList.GetAt(i);
        f1->m_LoopList.Add(inner);
        inner->m_Face = f1;
    }
    f2->m_LoopList.RemoveAll();
    m_pElementManager->DeleteFace(f2);
    m_pElementManager->DeleteLoop(l2);
    m_pElementManager->DeleteEdge(e);
    return true;
}

bool CACTEuler::LKev(CBrepSolid* s, CBrepHalfEdge* h1, CBrepHalfEdge* h2) {
    EULER_REQUIRE(m_pElementManager && s && OneEdge(h1, h2));
    CBrepVertex* p = h1->m_Vertex;  // kept
    CBrepVertex* q = h2->m_Vertex;  // killed
    EULER_REQUIRE(p && q && p != q);
    EULER_REQUIRE(InSolid(h1, s) && InSolid(h2, s));
    // Checked before anything changes: the half-edges leaving q are found by
    // turning from h1's successor to h2, which a border in between cuts off.
    EULER_REQUIRE(WalkReaches(h1->m_Next, h2));
    CBrepEdge* e = h1->m_Edge;

    s->m_EdgeList.Remove(e);
    s->m_VertexList.Remove(q);
    for (CBrepHalfEdge* h = h1->m_Next; h != h2; h = h->GetMate()->m_Next) h->m_Vertex = p;
    RemoveHalfEdge(h2);
    CBrepHalfEdge* x = RemoveHalfEdge(h1);
    p->m_HalfEdge = x->m_Next;
    m_pElementManager->DeleteEdge(e);
    m_pElementManager->DeleteVertex(q);
    return true;
}

bool CACTEuler::LKfmrh(CBrepSolid* s, CBrepFace* f1, CBrepFace* f2) {
    EULER_REQUIRE(m_pElementManager && s && f1 && f2 && f1 != f2);
    EULER_REQUIRE(f1->m_Solid == s && f2->m_Solid == s);

    s->m_FaceList.Remove(f2);
    for (int i = 0; i < f2->m_LoopList.Size(); ++i) {
        CBrepLoop* l = f2->m_LoopList.GetAt(i);
        f1->m_LoopList.Add(l);
        l->m_Face = f1;
    }
    f2->m_LoopList.RemoveAll();
    m_pElementManager->DeleteFace(f2);
    return true;
}

bool CACTEuler::LKvfs(CBrepSolid* s) {
    EULER_REQUIRE(m_pElementManager && s);
    m_pElementManager->DeleteSolid(s);
    return true;
}

// ---- By ID ----------------------------------------------------------------

// The solid and a face of it; null when a lookup finds an empty slot (the
// manager has said so) or the face belongs to another solid.
CBrepSolid* CACTEuler::LookupSolidFace(uint32_t solid, uint32_t face, CBrepFace*& f) {
    f = nullptr;
    GS_ASSERT(m_pElementManager != nullptr);
    if (!m_pElementManager) return nullptr;
    CBrepSolid* s = m_pElementManager->GetSolid(solid);
    if (!s) return nullptr;
    f = m_pElementManager->GetFace(face);
    if (!f) return nullptr;
    GS_ASSERT(f->m_Solid == s);
    return f->m_Solid == s ? s : nullptr;
}

// The half-edge a -> b of a face of the solid, for the operators that kill
// its edge; null when a lookup fails, with an assertion where the half-edge
// is missing or has no edge.
CBrepHalfEdge* CACTEuler::LookupEdgeHalfEdge(uint32_t solid, uint32_t face, uint32_t a, uint32_t b,
                                             CBrepSolid*& s, CBrepFace*& f) {
    s = LookupSolidFace(solid, face, f);
    if (!s) return nullptr;
    CBrepHalfEdge* h = FindHalfEdge(f, a, b);
    const bool ok = h && h->m_Edge;
    GS_ASSERT(ok);
    return ok ? h : nullptr;
}

bool CACTEuler::Mvfs(uint32_t& solid, uint32_t& face, uint32_t& vertex, kzVec3d position) {
    EULER_REQUIRE(m_pElementManager);
    CBrepSolid* s = m_pElementManager->CreateSolid();
    CBrepFace* f = m_pElementManager->CreateFace();
    CBrepLoop* l = m_pElementManager->CreateLoop();
    CBrepHalfEdge* h = m_pElementManager->CreateHalfEdge();
    CBrepVertex* v = m_pElementManager->CreateVertex();
    solid = s->GetID();
    face = f->GetID();
    vertex = v->GetID();

    s->m_FaceList.Add(f);
    s->m_VertexList.Add(v);
    f->m_Solid = s;
    f->m_LoopList.Add(l);
    l->m_Face = f;
    l->m_FirstHalfEdge = h;
    h->m_Loop = l;
    h->m_Edge = nullptr;
    h->m_Vertex = v;
    h->m_Prev = h->m_Next = h;
    v->m_HalfEdge = h;
    v->SetPosition(position);
    return true;
}

bool CACTEuler::Mev(uint32_t solid, uint32_t face1, uint32_t face2, uint32_t w, uint32_t a, uint32_t b,
                    uint32_t& newVertex, kzVec3d position) {
    CBrepFace* f1 = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face1, f1);
    if (!s) return false;
    CBrepFace* f2 = m_pElementManager->GetFace(face2);
    if (!f2) return false;
    EULER_REQUIRE(f2->m_Solid == s);
    CBrepHalfEdge* h1 = FindHalfEdge(f1, w, a);
    CBrepHalfEdge* h2 = FindHalfEdge(f2, w, b);
    EULER_REQUIRE(h1 && h2);
    return LMev(s, h1, h2, newVertex, position);
}

bool CACTEuler::MevInFace(uint32_t solid, uint32_t face, uint32_t w, uint32_t& newVertex,
                          kzVec3d position) {
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    if (!s) return false;
    CBrepHalfEdge* h = FindHalfEdgeFrom(f, w);
    EULER_REQUIRE(h);
    return LMev(s, h, h, newVertex, position);
}

bool CACTEuler::Mef(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b, uint32_t c,
                    uint32_t d) {
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    if (!s) return false;
    CBrepHalfEdge* h1 = FindHalfEdge(f, a, b);
    CBrepHalfEdge* h2 = FindHalfEdge(f, c, d);
    EULER_REQUIRE(h1 && h2);
    return LMef(s, h1, h2, newFace);
}

bool CACTEuler::MefByVertices(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b) {
    EULER_REQUIRE(a != b);
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    if (!s) return false;
    CBrepHalfEdge* h1 = FindHalfEdgeFrom(f, a);
    CBrepHalfEdge* h2 = FindHalfEdgeFrom(f, b);
    EULER_REQUIRE(h1 && h2 && h1 != h2);
    return LMef(s, h1, h2, newFace);
}

bool CACTEuler::Mekr(uint32_t solid, uint32_t face, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    if (!s) return false;
    CBrepHalfEdge* h1 = FindHalfEdge(f, a, b);
    CBrepHalfEdge* h2 = FindHalfEdge(f, c, d);
    EULER_REQUIRE(h1 && h2);
    return LMekr(s, f, h1, h2);
}

bool CACTEuler::Mfkrh(uint32_t solid, uint32_t face, uint32_t& newFace, uint32_t a, uint32_t b) {
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    if (!s) return false;
    CBrepHalfEdge* h = FindHalfEdge(f, a, b);
    EULER_REQUIRE(h);
    return LMfkrh(s, f, h->m_Loop, newFace);
}

bool CACTEuler::Kev(uint32_t solid, uint32_t face, uint32_t a, uint32_t b) {
    CBrepSolid* s = nullptr;
    CBrepFace* f = nullptr;
    CBrepHalfEdge* h = LookupEdgeHalfEdge(solid, face, a, b, s, f);
    return h && LKev(s, h, h->GetMate());
}

bool CACTEuler::Kef(uint32_t solid, uint32_t face, uint32_t a, uint32_t b) {
    CBrepSolid* s = nullptr;
    CBrepFace* f = nullptr;
    CBrepHalfEdge* h = LookupEdgeHalfEdge(solid, face, a, b, s, f);
    return h && LKef(s, h, h->GetMate());
}

bool CACTEuler::Kemr(uint32_t solid, uint32_t face, uint32_t a, uint32_t b) {
    CBrepSolid* s = nullptr;
    CBrepFace* f = nullptr;
    CBrepHalfEdge* h = LookupEdgeHalfEdge(solid, face, a, b, s, f);
    return h && LKemr(s, f, h, h->GetMate());
}

bool CACTEuler::Kfmrh(uint32_t solid, uint32_t face1, uint32_t face2) {
    CBrepFace* f1 = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face1, f1);
    if (!s) return false;
    CBrepFace* f2 = m_pElementManager->GetFace(face2);
    if (!f2) return false;
    return LKfmrh(s, f1, f2);
}

bool CACTEuler::Kvfs(uint32_t solid) {
    EULER_REQUIRE(m_pElementManager);
    CBrepSolid* s = m_pElementManager->GetSolid(solid);
    EULER_REQUIRE(s);
    return LKvfs(s);
}

bool CACTEuler::SplitEdge(uint32_t solid, uint32_t face, uint32_t a, uint32_t b, uint32_t& newVertex,
                          kzVec3d position) {
    CBrepFace* f = nullptr;
    CBrepSolid* s = LookupSolidFace(solid, face, f);
    EULER_REQUIRE(s);
    CBrepEdge* e = m_pElementManager->GetEdgeByVertices(a, b);
    EULER_REQUIRE(e && FaceOf(e->m_HalfEdge1) == f);
    return LSplitEdge(e->m_HalfEdge1, e->m_HalfEdge2, newVertex, position);
}
