#include "processing/MeshSwapRoutines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

#include "math/kzCommon.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/Debug.h"

namespace meshops {
namespace {

// Folds sharper than this are what NeedSwapEdge repairs or refuses to make.
const double kFoldLimit = 120 * DEG2RAD;
// NeedSwapEdge's smallest would-be normal before normalising.
constexpr double kMinNormalLength = 1e-8;
// Below this share of the bending it compares, a swap's gain is rounding.
constexpr double kRelativeGainTolerance = 1e-12;
// The shape gain a swap must bring.
constexpr double kShapeGain = 1.0;
constexpr double kProjectionTolerance = 0.0001;

bool IsTriangle(CBrepHalfEdge* h) {
    return h && h->m_Next && h->m_Next->m_Next && h->m_Next->m_Next->m_Next == h;
}

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h->m_Loop ? h->m_Loop->m_Face : nullptr; }

// The other half-edge of h's edge (null on a border), by pointer: the walks
// here run for every priority, and this touches one element less than
// CBrepHalfEdge::GetMate, which matches by ID. h must have an edge.
CBrepHalfEdge* MateOf(CBrepHalfEdge* h) {
    CBrepEdge* e = h->m_Edge;
    return e->m_HalfEdge1 == h ? e->m_HalfEdge2 : e->m_HalfEdge1;
}

const kzVec3d& Pos(CBrepVertex* v) { return v->m_Position; }

double Distance(const kzVec3d& p, const kzVec3d& q) { return (p - q).Length(); }

}  // namespace

namespace {

// The faces across (c, a), (b, c), (d, b) and (a, d); false when one is
// missing.
bool FacesAcrossQuad(const EdgeQuad& quad, CBrepFace* across[4]) {
    if (!quad.h1) return false;
    across[0] = FaceAcross(quad.h1->m_Prev);
    across[1] = FaceAcross(quad.h1->m_Next);
    across[2] = FaceAcross(quad.h2->m_Prev);
    across[3] = FaceAcross(quad.h2->m_Next);
    return across[0] && across[1] && across[2] && across[3];
}

bool CornersCanBeJoined(const EdgeQuad& quad) {
    return quad.c != quad.d && !AreJoined(quad.c, quad.d);
}

}  // namespace

bool GetEdgeQuad(CBrepHalfEdge* h1, CBrepHalfEdge* h2, EdgeQuad& quad) {
    if (!h1 || !h2 || h1 == h2 || !h1->m_Edge || h1->m_Edge != h2->m_Edge) return false;
    if (!IsTriangle(h1) || !IsTriangle(h2)) return false;
    CBrepFace* f1 = FaceOf(h1);
    CBrepFace* f2 = FaceOf(h2);
    if (!f1 || !f2 || f1 == f2) return false;
    quad.h1 = h1;
    quad.h2 = h2;
    quad.f1 = f1;
    quad.f2 = f2;
    quad.a = h1->m_Vertex;
    quad.b = h2->m_Vertex;
    quad.c = h1->m_Prev->m_Vertex;
    quad.d = h2->m_Prev->m_Vertex;
    return true;
}

bool GetEdgeQuad(CBrepEdge* e, EdgeQuad& quad) {
    return e && GetEdgeQuad(e->m_HalfEdge1, e->m_HalfEdge2, quad);
}

CBrepFace* FaceAcross(CBrepHalfEdge* h) {
    if (!h || !h->m_Edge) return nullptr;
    CBrepHalfEdge* mate = MateOf(h);
    return mate ? FaceOf(mate) : nullptr;
}

bool AreJoined(CBrepVertex* u, CBrepVertex* v) {
    if (!u || !v || !u->m_HalfEdge) return false;
    // Inside the mesh one turn around u finds every neighbour.
    CBrepHalfEdge* h = u->m_HalfEdge;
    bool border = false;
    brep::TurnGuard guard(h);
    do {
        if (h->m_Next->m_Vertex == v) return true;
        CBrepHalfEdge* mate = h->m_Edge ? MateOf(h) : nullptr;
        // A turn that does not get back is taken as one that met a border.
        border = !mate || guard.Exceeded();
        if (border) break;
        h = mate->m_Next;
    } while (h != u->m_HalfEdge);
    if (!border) return false;
    // At a border: each outgoing half-edge's face names two neighbours of u: the end of
    // the half-edge and the start of the one before it. Together they cover
    // the last neighbour across a border too.
    const brep::RotationEnd end = brep::RotateAroundVertex(u->m_HalfEdge, [v](CBrepHalfEdge* h) {
        return h->m_Next->m_Vertex == v || h->m_Prev->m_Vertex == v;
    });
    return end == brep::RotationEnd::kStopped;
}

namespace {

// The vertices joined to v by an edge.
std::vector<CBrepVertex*> Neighbours(CBrepVertex* v) {
    std::vector<CBrepVertex*> result;
    auto add = [&result](CBrepVertex* w) {
        for (CBrepVertex* known : result) {
            if (known == w) return;
        }
        result.push_back(w);
    };
    brep::RotateAroundVertex(v->m_HalfEdge, [&](CBrepHalfEdge* h) {
        add(h->m_Next->m_Vertex);
        add(h->m_Prev->m_Vertex);
        return false;
    });
    return result;
}

}  // namespace

bool CanCollapseEdge(CBrepEdge* e) {
    EdgeQuad quad;
    if (!GetEdgeQuad(e, quad)) return false;
    CBrepFace* faces[6] = {quad.f1,
                           quad.f2,
                           FaceAcross(quad.h1->m_Next),
                           FaceAcross(quad.h1->m_Prev),
                           FaceAcross(quad.h2->m_Next),
                           FaceAcross(quad.h2->m_Prev)};
    for (int i = 0; i < 6; ++i) {
        if (!faces[i]) return false;
        for (int j = 0; j < i; ++j) {
            if (faces[i] == faces[j]) return false;
        }
    }
    // The link condition: a third common neighbour would leave two edges
    // between a and it once b is merged into a.
    if (quad.c == quad.d) return false;
    int common = 0;
    const std::vector<CBrepVertex*> aNeighbours = Neighbours(quad.a);
    for (CBrepVertex* w : Neighbours(quad.b)) {
        for (CBrepVertex* u : aNeighbours) {
            if (u != w) continue;
            if (w != quad.c && w != quad.d) return false;
            ++common;
        }
    }
    return common == 2;
}

std::vector<char> VerticesWithSeveralFans(CBrepSolid* solid) {
    std::vector<int> outgoing;
    std::vector<char> several;
    if (!solid) return several;
    auto slot = [](const CBrepVertex* v) { return brep::IndexOf(v->m_ID, brep::kVertexType); };
    CDSList<CBrepFace*>& faces = solid->m_FaceList;
    for (int i = 0; i < faces.Size(); ++i) {
        CDSInlineList<CBrepLoop*>& loops = faces.GetAt(i)->m_LoopList;
        for (int l = 0; l < loops.Size(); ++l) {
            CBrepHalfEdge* first = loops.GetAt(l)->m_FirstHalfEdge;
            CBrepHalfEdge* h = first;
            if (!h) continue;
            do {
                if (h->m_Edge && h->m_Vertex) {
                    const uint32_t k = slot(h->m_Vertex);
                    if (k >= outgoing.size()) outgoing.resize(k + 1, 0);
                    ++outgoing[k];
                }
                h = h->m_Next;
            } while (h && h != first);
        }
    }
    several.assign(outgoing.size(), 0);
    CDSList<CBrepVertex*>& vertices = solid->m_VertexList;
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const uint32_t k = slot(v);
        if (!v->m_HalfEdge || k >= outgoing.size()) continue;
        int turned = 0;
        brep::RotateAroundVertex(v->m_HalfEdge, [&turned](CBrepHalfEdge*) {
            ++turned;
            return false;
        });
        if (turned < outgoing[k]) several[k] = 1;
    }
    return several;
}

bool CanContractEdge(CBrepEdge* e, CBrepVertex* gone, const std::vector<char>& severalFans) {
    if (!gone || !CanCollapseEdge(e)) return false;
    CBrepHalfEdge* from = e->m_HalfEdge1->m_Vertex == gone ? e->m_HalfEdge1 : e->m_HalfEdge2;
    if (from->m_Vertex != gone) return false;
    const uint32_t k = brep::IndexOf(gone->m_ID, brep::kVertexType);
    if (k < severalFans.size() && severalFans[k]) return false;
    // The faces beside e are there (CanCollapseEdge); each must be a triangle
    // for the merged faces to come out as triangles again.
    CBrepHalfEdge* beside[4] = {e->m_HalfEdge1->m_Next, e->m_HalfEdge1->m_Prev,
                                e->m_HalfEdge2->m_Next, e->m_HalfEdge2->m_Prev};
    for (CBrepHalfEdge* h : beside) {
        if (!IsTriangle(MateOf(h))) return false;
    }
    bool ownHalfEdge = false;
    const brep::RotationEnd end = brep::RotateAroundVertex(from, [&](CBrepHalfEdge* h) {
        ownHalfEdge = ownHalfEdge || h == gone->m_HalfEdge;
        return false;
    });
    return end == brep::RotationEnd::kClosed && ownHalfEdge;
}

bool ContractEdge(CMANBrepElementManager* manager, CBrepSolid* solid, CBrepHalfEdge* absorb1,
                  CBrepHalfEdge* absorb2, CBrepHalfEdge* keep, CBrepHalfEdge* gone) {
    if (!manager || !solid || !absorb1 || !absorb2 || !absorb1->m_Edge || !absorb2->m_Edge)
        return false;
    CACTEuler euler(manager);
    // What splitting a merge again needs: the first half-edge of the
    // absorbed face after the killed edge, the one after that edge in the
    // absorbing face, and the absorbed face's material.
    struct Merge {
        CBrepHalfEdge* absorbedFirst;
        CBrepHalfEdge* following;
        CMaterial* material;
    };
    auto mergeOf = [](CBrepHalfEdge* h) {
        CBrepHalfEdge* mate = MateOf(h);
        return Merge{mate ? mate->m_Next : nullptr, h->m_Next, mate ? FaceOf(mate)->m_Material : nullptr};
    };
    auto split = [&](const Merge& merge) {
        uint32_t face = 0;
        if (euler.LMef(solid, merge.absorbedFirst, merge.following, face))
            manager->GetFace(face)->m_Material = merge.material;
    };
    const Merge first = mergeOf(absorb1);
    if (!euler.LKef(solid, absorb1, MateOf(absorb1))) return false;
    const Merge second = mergeOf(absorb2);
    if (!euler.LKef(solid, absorb2, MateOf(absorb2))) {
        split(first);
        return false;
    }
    if (!euler.LKev(solid, keep, gone)) {
        split(second);
        split(first);
        return false;
    }
    return true;
}

bool IsSwappable(const EdgeQuad& quad) {
    CBrepFace* across[4];
    return FacesAcrossQuad(quad, across) && CornersCanBeJoined(quad);
}

double AngleBetween(const kzVec3d& x, const kzVec3d& y) {
    return std::acos(std::clamp(x.Dot(y), -1.0, 1.0));
}

double TriangleShapeMeasure(const kzVec3d& p, const kzVec3d& q, const kzVec3d& r) {
    const double lengths[3] = {Distance(p, q), Distance(p, r), Distance(q, r)};
    double longest = lengths[0];
    for (int i = 1; i < 3; ++i) {
        if (lengths[i] > longest) longest = lengths[i];
    }
    return longest * longest / (q - p).Cross(r - p).Length();
}

namespace {

// The priority with the face normals and end valences taken from normalOf
// and valenceOf, which must give what ComputeNormal and ComputeValence give.
template <class NormalOf, class ValenceOf>
double EdgePriority(CBrepEdge* e, NormalOf&& normalOf, ValenceOf&& valenceOf) {
    EdgeQuad quad;
    CBrepFace* across[4];
    if (!GetEdgeQuad(e, quad) || !FacesAcrossQuad(quad, across)) return kNoSwapPriority;
    if (valenceOf(quad.a) <= 3 || valenceOf(quad.b) <= 3) return kNoSwapPriority;
    if (!CornersCanBeJoined(quad)) return kNoSwapPriority;

    const kzVec3d& A = Pos(quad.a);
    const kzVec3d& B = Pos(quad.b);
    const kzVec3d& C = Pos(quad.c);
    const kzVec3d& D = Pos(quad.d);
    const kzVec3d N1 = normalOf(quad.f1);
    const kzVec3d N2 = normalOf(quad.f2);

    // The normals of (a, d, c) and (b, c, d), oriented like f1 and f2. A
    // would-be triangle of zero area has none: such a swap is not wanted.
    kzVec3d NA = (D - A).Cross(C - A);
    kzVec3d NB = (C - B).Cross(D - B);
    if (NA.Length() <= kzVec3d_zero || NB.Length() <= kzVec3d_zero) return kNoSwapPriority;
    NA.Normalize();
    NB.Normalize();

    const kzVec3d MCA = normalOf(across[0]);
    const kzVec3d MBC = normalOf(across[1]);
    const kzVec3d MDB = normalOf(across[2]);
    const kzVec3d MAD = normalOf(across[3]);
    const double AB = Distance(A, B);
    const double AC = Distance(A, C);
    const double AD = Distance(A, D);
    const double BC = Distance(B, C);
    const double BD = Distance(B, D);
    const double CD = Distance(C, D);

    // The five terms before the swap are added, then the five after it are
    // subtracted, one by one in this order.
    const double terms[10] = {AB * AngleBetween(N1, N2),  AC * AngleBetween(N1, MCA),
                              AD * AngleBetween(N2, MAD), BC * AngleBetween(N1, MBC),
                              BD * AngleBetween(N2, MDB), CD * AngleBetween(NA, NB),
                              AC * AngleBetween(NA, MCA), AD * AngleBetween(NA, MAD),
                              BC * AngleBetween(NB, MBC), BD * AngleBetween(NB, MDB)};
    double priority = terms[0];
    for (int i = 1; i < 5; ++i) priority += terms[i];
    for (int i = 5; i < 10; ++i) priority -= terms[i];

    // On a symmetric or flat patch the swap gives the mirror image of the
    // quad and the two sums agree but for rounding, whose sign is chance:
    // such a swap, and the one back, would each look like a gain, and the
    // run would go on until its cap. A gain that small is none.
    double scale = 0.0;
    for (double t : terms) scale += t;
    if (std::fabs(priority) <= kRelativeGainTolerance * scale) return 0.0;
    return priority;
}

}  // namespace

double ComputeEdgePriority(CBrepEdge* e) {
    return EdgePriority(e, [](CBrepFace* f) { return f->ComputeNormal(); },
                        [](CBrepVertex* v) { return v->ComputeValence(); });
}

// The model does not change during a pass, so each face normal and vertex
// valence is computed (and stored on its element, as ComputeEdgePriority
// does) the first time an edge needs it, and reused for the next edges.
double CEdgePriorityPass::Priority(CBrepEdge* e) {
    return EdgePriority(e, [this](CBrepFace* f) -> const kzVec3d& { return NormalOf(f); },
                        [this](CBrepVertex* v) { return ValenceOf(v); });
}

const kzVec3d& CEdgePriorityPass::NormalOf(CBrepFace* f) {
    const uint32_t slot = f->GetID() & ~brep::kTypeMask;
    if (slot >= m_Normals.size()) {
        m_Normals.resize(slot + 1 + slot / 2);
        m_HasNormal.resize(m_Normals.size(), 0);
    }
    if (!m_HasNormal[slot]) {
        m_Normals[slot] = f->ComputeNormal();
        m_HasNormal[slot] = 1;
    }
    return m_Normals[slot];
}

int CEdgePriorityPass::ValenceOf(CBrepVertex* v) {
    const uint32_t slot = v->GetID() & ~brep::kTypeMask;
    if (slot >= m_Valences.size()) m_Valences.resize(slot + 1 + slot / 2, -1);
    if (m_Valences[slot] < 0) m_Valences[slot] = v->ComputeValence();
    return m_Valences[slot];
}

bool NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2) {
    EdgeQuad quad;
    CBrepFace* across[4];
    if (!GetEdgeQuad(he1, he2, quad) || !FacesAcrossQuad(quad, across)) return false;
    if (quad.a->ComputeValence() <= 3 || quad.b->ComputeValence() <= 3) return false;
    if (!CornersCanBeJoined(quad)) return false;

    const kzVec3d& a = Pos(quad.a);
    const kzVec3d& b = Pos(quad.b);
    const kzVec3d& c = Pos(quad.c);
    const kzVec3d& d = Pos(quad.d);
    const kzVec3d N1 = quad.f1->ComputeNormal();
    const kzVec3d N2 = quad.f2->ComputeNormal();

    kzVec3d NA = (d - a).Cross(c - a);
    kzVec3d NB = (c - b).Cross(d - b);
    if (NA.Length() <= kMinNormalLength || NB.Length() <= kMinNormalLength) return false;
    NA.Normalize();
    NB.Normalize();

    // A sharp fold between the new triangles passes only when b lies below
    // (a, d, c) and a below (b, c, d).
    if (AngleBetween(NA, NB) > kFoldLimit && ((b - d).Dot(NA) >= 0 || (a - c).Dot(NB) >= 0))
        return false;

    // Each outer neighbour g shares a quad edge with a new triangle; the far
    // corner of the quad must not lie on or above g's plane where the two
    // would meet at a sharp fold. The height is measured from a corner of g
    // (an end of the shared edge), not from the origin, so that the test
    // does not depend on where the model stands.
    struct Neighbour {
        CBrepFace* face;
        const kzVec3d* normal;
        const kzVec3d* point;
        const kzVec3d* corner;
    };
    const Neighbour neighbours[4] = {{across[0], &NA, &d, &a},
                                     {across[1], &NB, &d, &b},
                                     {across[2], &NB, &c, &b},
                                     {across[3], &NA, &c, &a}};
    for (const Neighbour& n : neighbours) {
        const kzVec3d ng = n.face->ComputeNormal();
        if (AngleBetween(ng, *n.normal) > kFoldLimit && (*n.point - *n.corner).Dot(ng) >= 0)
            return false;
    }

    const kzVec3d bcd[3] = {b, c, d};
    const kzVec3d adc[3] = {a, d, c};
    if (IsProjectionInTriangle(a, bcd, N2)) return false;
    if (IsProjectionInTriangle(b, adc, N1)) return false;

    const double before = TriangleShapeMeasure(a, b, c) + TriangleShapeMeasure(a, b, d);
    const double after = TriangleShapeMeasure(a, c, d) + TriangleShapeMeasure(b, c, d);
    if (before - after > kShapeGain) return true;

    return AngleBetween(N1, N2) > kFoldLimit && (c - a).Dot(NB) > 0 && (d - b).Dot(NA) > 0;
}

bool IsProjectionInTriangle(kzVec3d p, const kzVec3d triangle[3], kzVec3d n) {
    const kzVec3d& t0 = triangle[0];
    const kzVec3d& t1 = triangle[1];
    const kzVec3d& t2 = triangle[2];
    const kzVec3d g = (t0 + t1 + t2) / 3.0;
    const kzVec3d q = p - ((p - g).Dot(n)) * n;
    const double S = (t1 - t0).Cross(t2 - t0).Length();
    const double S0 = (t1 - q).Cross(t2 - q).Length();
    const double S1 = (t2 - q).Cross(t0 - q).Length();
    const double S2 = (t0 - q).Cross(t1 - q).Length();
    return std::fabs(S0 + S1 + S2 - S) < kProjectionTolerance;
}

CBrepEdge* SwapEdge(CMANBrepElementManager* manager, CBrepEdge* e) {
    EdgeQuad quad;
    if (!manager || !GetEdgeQuad(e, quad)) return nullptr;
    GS_ASSERT(quad.c != quad.d);
    if (!IsSwappable(quad)) return nullptr;

    CBrepSolid* solid = quad.f1->m_Solid;
    const uint32_t f1 = quad.f1->GetID();
    const uint32_t c = quad.c->GetID();
    const uint32_t d = quad.d->GetID();
    CACTEuler euler(manager);
    if (!euler.LKef(solid, quad.h1, quad.h2)) return nullptr;
    uint32_t newFace = 0;
    if (!euler.MefByVertices(solid->GetID(), f1, newFace, c, d)) return nullptr;
    CDSList<CBrepEdge*>& edges = manager->GetEdgeList();
    return edges.GetAt(edges.Size() - 1);
}

CDSList<unsigned int> GetEdgesForUpdate(CBrepEdge* e) {
    CDSList<unsigned int> ids;
    if (!e || !e->m_HalfEdge1 || !e->m_HalfEdge2) return ids;
    ids.Add(e->GetID());
    CBrepHalfEdge* quadEdges[4] = {e->m_HalfEdge1->m_Next, e->m_HalfEdge1->m_Prev,
                                   e->m_HalfEdge2->m_Next, e->m_HalfEdge2->m_Prev};
    for (CBrepHalfEdge* q : quadEdges) ids.Add(q->m_Edge->GetID());
    for (CBrepHalfEdge* q : quadEdges) {
        CBrepHalfEdge* mate = MateOf(q);
        if (!mate) continue;
        ids.Add(mate->m_Next->m_Edge->GetID());
        ids.Add(mate->m_Prev->m_Edge->GetID());
    }
    return ids;
}

int SwapEdges(CMANBrepElementManager* manager, CBrepSolid* solid, SweepLines lines) {
    return SwapEdges(manager, solid, lines, [](CBrepEdge* e) {
        return NeedSwapEdge(e->m_HalfEdge1, e->m_HalfEdge2) ? SwapDecision::kSwap
                                                            : SwapDecision::kKeep;
    });
}

int SwapEdges(CMANBrepElementManager* manager, CBrepSolid* solid, SweepLines lines,
              const std::function<SwapDecision(CBrepEdge*)>& decide) {
    if (!manager || !solid) return 0;
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    const int n = edges.Size();
    int swapped = 0;
    for (int i = 0; i < n && i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        if (!e) continue;
        const SwapDecision decision = decide(e);
        if (decision == SwapDecision::kPassOver) continue;
        // A swap takes the edge out of place i and appends the new one, so
        // the edge that moved into place i is examined next.
        if (decision == SwapDecision::kSwap && SwapEdge(manager, e)) {
            --i;
            ++swapped;
            if (lines == SweepLines::kWithSwapCount) {
                std::cout << "The total number of edges swapped: " << swapped << '\n';
                std::cout << "The edge num:" << edges.Size() << '\n';
            }
        }
        std::cout << "Current edge number: " << i << '\n';
    }
    return swapped;
}

}  // namespace meshops
