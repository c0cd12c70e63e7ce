#include "model/DSBrep.h"

#include <iostream>

#include "platform/Debug.h"

namespace dslist {
uint32_t& PositionHook<CBrepFace*>::Of(CBrepFace* e) { return e->m_ListPosition; }
uint32_t& PositionHook<CBrepEdge*>::Of(CBrepEdge* e) { return e->m_ListPosition; }
uint32_t& PositionHook<CBrepVertex*>::Of(CBrepVertex* e) { return e->m_ListPosition; }
}  // namespace dslist

namespace brep {

uint32_t TypeOf(uint32_t id) {
    const uint32_t type = id & kTypeMask;
    switch (type) {
    case kVertexType:
    case kHalfEdgeType:
    case kEdgeType:
    case kLoopType:
    case kFaceType:
    case kSolidType:
        return type;
    default:
        return kNoType;
    }
}

}  // namespace brep

namespace {

// Point equality of the whole program: every coordinate within 1e-10.
bool IsZeroPoint(const kzVec3d& v) {
    return v == kzVec3d(0.0, 0.0, 0.0);
}

}  // namespace

CBrepHalfEdge* CBrepHalfEdge::MateByID() const {
    GS_ASSERT(m_Edge != nullptr);
    if (!m_Edge) return nullptr;
    // Matched by ID, so a null half-edge of the edge never matches.
    if (m_Edge->m_HalfEdge1 && m_Edge->m_HalfEdge1->m_ID == m_ID) return m_Edge->m_HalfEdge2;
    if (m_Edge->m_HalfEdge2 && m_Edge->m_HalfEdge2->m_ID == m_ID) return m_Edge->m_HalfEdge1;
    std::cout << "Border exist.." << std::endl;
    return nullptr;
}

kzVec3d CBrepVertex::ComputeNormal() {
    kzVec3d sum(0.0, 0.0, 0.0);
    brep::RotateAroundVertex(m_HalfEdge, [&](CBrepHalfEdge* h) {
        sum += h->m_Loop->m_Face->m_Normal;
        return false;
    });
    SetNormalFromSum(sum);
    return m_Normal;
}

void CBrepVertex::SetNormalFromSum(kzVec3d sum) {
    // Normals that cancel out (or no face at all) would divide by zero: the
    // vertex then keeps the zero vector rather than NaN.
    if (sum.Length() > kzVec3d_zero) sum.Normalize();
    else sum = kzVec3d(0.0, 0.0, 0.0);
    m_Normal = sum;
}

int CBrepVertex::ComputeValence() {
    int count = 0;
    const brep::RotationEnd end = brep::RotateAroundVertex(m_HalfEdge, [&](CBrepHalfEdge*) {
        ++count;
        return false;
    });
    // At a border the last edge has no half-edge leaving this vertex.
    if (end == brep::RotationEnd::kBorder) ++count;
    m_Valence = count;
    return m_Valence;
}

kzVec3d CBrepFace::ComputeNormal() {
    CBrepHalfEdge* h0 = m_LoopList.GetAt(0)->m_FirstHalfEdge;
    const kzVec3d& p0 = h0->m_Vertex->m_Position;
    const kzVec3d& p1 = h0->m_Next->m_Vertex->m_Position;
    const kzVec3d& p2 = h0->m_Next->m_Next->m_Vertex->m_Position;
    kzVec3d n = (p1 - p0).Cross(p2 - p1);
    if (!IsZeroPoint(n)) n.Normalize();
    m_Normal = n;
    return m_Normal;
}

kzVec3d CBrepFace::ComputeCentroid() const {
    CBrepHalfEdge* first = m_LoopList.GetAt(0)->m_FirstHalfEdge;
    kzVec3d sum(0.0, 0.0, 0.0);
    int count = 0;
    CBrepHalfEdge* h = first;
    do {
        sum += h->m_Vertex->m_Position;
        ++count;
        h = h->m_Next;
    } while (h && h != first);
    return sum / static_cast<double>(count);
}

void CBrepSolid::UpdateNormals() {
    for (int i = 0; i < m_FaceList.Size(); ++i) m_FaceList.GetAt(i)->ComputeNormal();
    for (int i = 0; i < m_VertexList.Size(); ++i) {
        CBrepVertex* v = m_VertexList.GetAt(i);
        if (v->m_HalfEdge) v->ComputeNormal();
    }
}

void CBrepSolid::UpdateNormalsFaceByFace() {
    // The vertices' normals hold their sums until the last pass.
    for (int i = 0; i < m_VertexList.Size(); ++i) {
        CBrepVertex* v = m_VertexList.GetAt(i);
        if (v->m_HalfEdge) v->m_Normal = kzVec3d(0.0, 0.0, 0.0);
    }
    for (int i = 0; i < m_FaceList.Size(); ++i) {
        CBrepFace* f = m_FaceList.GetAt(i);
        const kzVec3d n = f->ComputeNormal();
        for (int l = 0; l < f->m_LoopList.Size(); ++l) {
            CBrepHalfEdge* first = f->m_LoopList.GetAt(l)->m_FirstHalfEdge;
            CBrepHalfEdge* h = first;
            if (!h) continue;
            do {
                h->m_Vertex->m_Normal += n;
                h = h->m_Next;
            } while (h != first);
        }
    }
    for (int i = 0; i < m_VertexList.Size(); ++i) {
        CBrepVertex* v = m_VertexList.GetAt(i);
        if (v->m_HalfEdge) v->SetNormalFromSum(v->m_Normal);
    }
}

int brep::TurnLimit(const CBrepHalfEdge* h) {
    const CBrepLoop* loop = h ? h->m_Loop : nullptr;
    const CBrepFace* face = loop ? loop->m_Face : nullptr;
    const CBrepSolid* solid = face ? face->m_Solid : nullptr;
    // A half-edge outside any solid has no count to go by: its turn stops
    // as soon as it is long.
    if (!solid) return 1;
    return 2 * solid->m_EdgeList.Size() + 1;
}

namespace {

// Walks a ring from first along next (or prev) until it returns to first;
// returns the number of steps, or -1 when a null link cut the walk short.
template <class Step>
int WalkRing(CBrepHalfEdge* first, Step step, CBrepHalfEdge** brokenAt) {
    int count = 0;
    CBrepHalfEdge* h = first;
    do {
        ++count;
        CBrepHalfEdge* following = step(h);
        if (!following) {
            *brokenAt = h;
            return -1;
        }
        h = following;
    } while (h != first);
    return count;
}

}  // namespace

bool CBrepSolid::CheckConsistency() {
    std::ostream& out = std::cout;
    for (int i = 0; i < m_EdgeList.Size(); ++i) {
        CBrepEdge* e = m_EdgeList.GetAt(i);
        if (!e->m_HalfEdge1 || !e->m_HalfEdge2) {
            e->m_Boundary = true;
            out << "boundary edge: " << e->m_ID << "\n";
        }
    }
    out << "m_VertexList.SIZE(): " << static_cast<int>(m_VertexList.Size()) << "\n";
    out << "m_FaceList.Size(): " << static_cast<int>(m_FaceList.Size()) << "\n";
    out << "m_EdgeList.Size(): " << static_cast<int>(m_EdgeList.Size()) << "\n";
    for (int i = 0; i < m_VertexList.Size(); ++i) {
        CBrepVertex* v = m_VertexList.GetAt(i);
        if (!v->m_HalfEdge) out << "isolated point: " << v->m_ID << "\n";
    }

    int total = 0;
    for (int i = 0; i < m_FaceList.Size(); ++i) {
        CBrepFace* f = m_FaceList.GetAt(i);
        if (f->m_LoopList.Size() == 0) continue;
        CBrepLoop* loop = f->m_LoopList.GetAt(0);
        CBrepHalfEdge* first = loop->m_FirstHalfEdge;
        if (!first) {
            // Nothing to walk: the loop itself names the broken link.
            out << "null hafedge: " << loop->m_ID << "\n";
            continue;
        }
        CBrepHalfEdge* broken = nullptr;
        int forward = WalkRing(
            first,
            [&](CBrepHalfEdge* h) {
                if (!h->m_Edge) out << "null edge:" << h->m_ID << "\n";
                return h->m_Next;
            },
            &broken);
        if (forward < 0) {
            // The half-edge whose link is missing identifies the break.
            out << "null hafedge: " << broken->m_ID << "\n";
            continue;
        }
        total += forward;
        if (forward != 3) out << "loop error(next): " << loop->m_ID << "\n";
        int backward = WalkRing(first, [](CBrepHalfEdge* h) { return h->m_Prev; }, &broken);
        if (backward < 0) {
            out << "null hafedge: " << broken->m_ID << "\n";
            continue;
        }
        if (backward != 3) out << "loop error(Pre): " << loop->m_ID << "\n";
    }
    out << "total halfedge number: " << total << std::endl;
    const int v = static_cast<int>(m_VertexList.Size());
    const int f = static_cast<int>(m_FaceList.Size());
    const int e = static_cast<int>(m_EdgeList.Size());
    return v + f - e == 2;
}

void CBrepSolid::SetMaterial(CMaterial* material) {
    for (int i = 0; i < m_FaceList.Size(); ++i) m_FaceList.GetAt(i)->m_Material = material;
    m_Material = material;
}
