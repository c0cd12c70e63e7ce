// Growth of a new mesh over the foot points of the last foot-point pass: a
// seed triangle on one model face, then one triangle per front edge, each to
// the best foot point around the model face of the point placed last.

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "interaction/Glint3DView.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "reconstruction/IASmoothCommand.h"
#include "reconstruction/TriangleMeasure.h"

namespace {

// Grows a triangle mesh over the foot points in m_Foot, with m_FootPointVertex mapping each foot
// point to its mesh vertex ID, or -1 while it has none. IncrementalConnect resets that map, lets
// BuildSeedFace build one triangle by Euler operations, and puts the seed face's edges on the
// front m_FrontEdges. Each ConnectProjectionPoints call takes the first front edge and gathers the
// foot points of model faces around m_SearchFaces. It keeps those inside the openings at the
// edge's ends, joins the edge to the cheapest and adds the two new edges to the front.
// SaveSmoothEnvironment writes this state as text.
CBrepFace* FaceOf(CBrepHalfEdge* h) { return h && h->GetLoop() ? h->GetLoop()->GetFace() : nullptr; }

// The model faces sharing a corner with one of the faces, each once: every
// face, then the faces met turning around each of its corners.
std::vector<CBrepFace*> FaceNeighbourhood(const CDSList<CBrepFace*>& faces) {
    // Faces are kept in the order they are first met; the linear scan in add keeps each face once
    // and drops null.
    std::vector<CBrepFace*> out;
    auto add = [&](CBrepFace* f) {
        for (CBrepFace* g : out)
            if (g == f) return;
        if (f) out.push_back(f);
    };
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* f = faces.GetAt(i);
        add(f);
        // A face without loops adds only itself; only the corners of the first loop are turned
        // around.
        if (!f || f->GetLoopList().Size() == 0) continue;
        CBrepHalfEdge* first = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h0 = first;
        // Walks the loop from its first half-edge until it returns to it or meets a null next;
        // each half-edge the rotation visits adds its face.
        do {
            brep::RotateAroundVertex(h0, [&](CBrepHalfEdge* h) {
                add(FaceOf(h));
                return false;
            });
            h0 = h0->GetNext();
        } while (h0 && h0 != first);
    }
    return out;
}

// A unit normal, or fallback when the vector has no direction.
kzVec3d UnitOr(kzVec3d v, const kzVec3d& fallback, bool& usedFallback) {
    // The negated comparison makes a NaN length count as having no direction too, so it also takes
    // the fallback.
    usedFallback = !(v.Length() > 0.0);
    if (usedFallback) return fallback;
    v.Normalize();
    return v;
}

}  // namespace

// ---- Seed ----------------------------------------------------------------------

void CIASmoothCommand::IncrementalConnect() {
    // One entry per foot point, all -1 at first, so an entry of 0 or more means that foot point
    // already has a vertex and ConnectEdgeToPoint refuses it.
    m_FootPointVertex.RemoveAll();
    for (int i = 0; i < m_Foot.footPoints.Size(); ++i) m_FootPointVertex.Add(-1);
    uint32_t seedFaceID = 0;
    CBrepFace* face = BuildSeedFace(seedFaceID);
    if (!face) {
        std::cout << "模型上没有含种子三角形的面。\n";
        return;
    }
    // The model face holding the seed is where the first edge's candidate search starts.
    m_SearchFaces.Add(face);
    CBrepFace* seed = m_pElementManager->FindFace(seedFaceID);
    if (!seed || seed->GetLoopList().Size() == 0) return;
    CBrepHalfEdge* first = seed->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h = first;
    do {
        m_FrontEdges.Add(h->GetEdge());
        h = h->GetNext();
    } while (h && h != first);
}

// Scans model faces in order and stops at the first face where some foot point, its nearest other
// foot point and a third foot point of that face give a cost below 1.
CBrepFace* CIASmoothCommand::BuildSeedFace(uint32_t& seedFaceID) {
    if (!m_pSolid || !m_pElementManager) return nullptr;
    std::cout << "The size of projection points: " << m_Foot.footPoints.Size() << '\n';
    CBrepFace* modelFace = nullptr;
    int s = -1, t = -1, u = -1;
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    for (int f = 0; f < faces.Size() && !modelFace; ++f) {
        CDSList<int>& slots = faces.GetAt(f)->GetPointList();
        // A face with three or fewer foot points is skipped, so a face needs at least four to hold
        // the seed.
        if (slots.Size() <= 3) continue;
        std::cout << "Size of projection points: " << m_Foot.footPoints.Size() << '\n';
        for (int i = 0; i < slots.Size(); ++i) {
            const int first = slots.GetAt(i);
            // The candidates are all the face's other foot points; removing the nearest leaves the
            // partner search only points distinct from both ends.
            m_Candidates.RemoveAll();
            for (int j = 0; j < slots.Size(); ++j)
                if (j != i) m_Candidates.Add(slots.GetAt(j));
            int nearest = -1;
            FindNearestInList(m_Foot.footPoints.GetAt(first), m_Candidates, 1, &nearest);
            m_Candidates.Remove(nearest);
            const int third = FindPartnerPoints(m_Foot.footPoints.GetAt(first), m_Foot.footPoints.GetAt(nearest));
            if (third >= 0) {
                s = first;
                t = nearest;
                u = third;
                modelFace = faces.GetAt(f);
                break;
            }
        }
    }
    if (!modelFace) return nullptr;

    const kzVec3d a = m_Foot.footPoints.GetAt(s), b = m_Foot.footPoints.GetAt(t), c = m_Foot.footPoints.GetAt(u);
    CACTEuler euler(m_pElementManager);
    uint32_t solid = 0, face = 0, va = 0, vb = 0, vc = 0, closing = 0;
    // Mvfs starts the solid at a, the two MevInFace calls chain b and c, and joining a to c closes
    // the triangle and splits off the face closing, so the triangle has a face on each side.
    euler.Mvfs(solid, face, va, a);
    euler.MevInFace(solid, face, va, vb, b);
    euler.MevInFace(solid, face, vb, vc, c);
    euler.MefByVertices(solid, face, closing, va, vc);
    m_pNewSolid = m_pElementManager->FindSolid(solid);
    if (m_pView) m_pView->m_pNewMesh = m_pNewSolid;
    m_FootPointVertex.SetAt(s, static_cast<int>(va));
    m_FootPointVertex.SetAt(t, static_cast<int>(vb));
    m_FootPointVertex.SetAt(u, static_cast<int>(vc));
    // The face turned away from the model is the outer face of the growth.
    CBrepFace* seed = m_pElementManager->FindFace(face);
    const kzVec3d modelNormal = modelFace->ComputeNormal();
    // When the seed face is missing or its normal does not point against the model face's, the
    // closing face is taken as the outer face.
    m_pNewFace = seed && seed->ComputeNormal().Dot(modelNormal) < 0.0 ? seed : m_pElementManager->FindFace(closing);
    seedFaceID = face;
    return modelFace;
}

// The k-d tree holds only the listed foot points, so its indices are positions in list and are
// mapped back to foot-point indices; nearest needs room for k entries.
void CIASmoothCommand::FindNearestInList(const kzVec3d& q, const CDSList<int>& list, int k, int* nearest) {
    CDSList<kzVec3d> points;
    for (int i = 0; i < list.Size(); ++i) points.Add(m_Foot.footPoints.GetAt(list.GetAt(i)));
    CKdTree tree;
    tree.Build(points);
    std::vector<int> indices(k > 0 ? k : 0);
    std::vector<double> distances(indices.size());
    const int found = tree.Search(q, k, indices.data(), distances.data());
    for (int j = 0; j < found; ++j) nearest[j] = list.GetAt(indices[j]);
}

// Picks the candidate with the lowest cost for a triangle on a and b, keeping the first of equal
// costs; an empty list or a best cost of 1.0 or more gives -1.
int CIASmoothCommand::FindPartnerPoints(const kzVec3d& a, const kzVec3d& b) const {
    if (m_Candidates.Size() == 0) return -1;
    int best = 0;
    double bestCost = ComputeTriangleMeasure(a, b, m_Foot.footPoints.GetAt(m_Candidates.GetAt(0)));
    for (int i = 1; i < m_Candidates.Size(); ++i) {
        const double cost = ComputeTriangleMeasure(a, b, m_Foot.footPoints.GetAt(m_Candidates.GetAt(i)));
        if (cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return bestCost < 1.0 ? m_Candidates.GetAt(best) : -1;
}

double CIASmoothCommand::ComputeTriangleMeasure(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c) {
    return recon::GrowthTriangleCost(a, b, c);
}

// ---- Growth steps ----------------------------------------------------------------

void CIASmoothCommand::ConnectProjectionPoints() {
    if (m_FrontEdges.Size() == 0) return;
    CBrepEdge* edge = m_FrontEdges.GetAt(0);
    // The search still uses m_SearchFaces from the previous step; it is reset only below.
    const int point = FindPointForEdge(edge);
    if (point < 0) {
        std::cout << "Cannot find point!" << '\n';
        return;
    }
    // The next search centres on the model face of the foot point just chosen.
    m_SearchFaces.RemoveAll();
    m_SearchFaces.Add(m_Foot.faces.GetAt(point));
    ConnectEdgeToPoint(edge, point);
    m_FrontEdges.Remove(edge);
    ++m_nFacesCreated;
}

// Uses the half-edge that is not on the outer face m_pNewFace when the edge has two, and prices
// candidates against its start and end positions.
int CIASmoothCommand::FindPointForEdge(CBrepEdge* edge) {
    GatherCandidates(edge, true);
    if (m_Candidates.Size() == 0) return -1;
    CBrepHalfEdge* h = edge->GetHalfEdge1();
    if (FaceOf(h) == m_pNewFace && edge->GetHalfEdge2()) h = edge->GetHalfEdge2();
    return FindPartnerPoints(h->GetVertex()->GetPosition(), h->GetNext()->GetVertex()->GetPosition());
}

// Foot points on the faces around the search faces, kept when they lie
// inside the openings at both ends of the edge: between the edge and the
// boundary edge that continues it on the outer face (or the edge itself
// turned back, where that boundary edge bends the wrong way).
void CIASmoothCommand::CollectCandidates(CBrepEdge* edge) { GatherCandidates(edge, false); }

// Lists every foot point index held by the faces around m_SearchFaces. Given an edge, it then
// filters them by the openings at both ends; reportFaces only adds the face-count message.
void CIASmoothCommand::GatherCandidates(CBrepEdge* edge, bool reportFaces) {
    m_Candidates.RemoveAll();
    const std::vector<CBrepFace*> faces = FaceNeighbourhood(m_SearchFaces);
    if (reportFaces) std::cout << "facelist.Size(): " << faces.size() << '\n';
    for (CBrepFace* f : faces)
        for (int i = 0; i < f->GetPointList().Size(); ++i) m_Candidates.Add(f->GetPointList().GetAt(i));
    if (!edge) return;
    CBrepHalfEdge* h = edge->GetHalfEdge1();
    if (FaceOf(h) == m_pNewFace && edge->GetHalfEdge2()) h = edge->GetHalfEdge2();
    // Without a mate there is no boundary to measure the openings from, so no candidate is kept.
    CBrepHalfEdge* mate = h ? h->GetMate() : nullptr;
    if (!mate) {
        m_Candidates.RemoveAll();
        return;
    }
    // On the mate's loop, C is the vertex after A and D the vertex before B, so C - A and D - B
    // are the boundary edges that continue the edge at A and at B.
    const kzVec3d A = h->GetVertex()->GetPosition(), B = mate->GetVertex()->GetPosition();
    const kzVec3d C = mate->GetNext()->GetNext()->GetVertex()->GetPosition();
    const kzVec3d D = mate->GetPrev()->GetVertex()->GetPosition();
    const kzVec3d N = FaceOf(h)->ComputeNormal();
    bool flat = false;
    kzVec3d La = C - A, Lb = D - B;
    kzVec3d Na = UnitOr((C - A).Cross(B - A), N, flat);
    // A degenerate or backward-facing plane at A is replaced by the edge turned back: with N =
    // (0,0,1), A = (0,0,0), B = (1,0,0) and C = (0,1,0), Na is (0,0,-1), so La becomes (-1,0,0)
    // and Na becomes N.
    if (flat || Na.Dot(N) < 0) {
        La = A - B;
        Na = N;
    }
    // UnitOr sets flat afresh, so this test sees only the result for the B side.
    kzVec3d Nb = UnitOr((D - B).Cross(B - A), N, flat);
    if (flat || Nb.Dot(N) < 0) {
        Lb = B - A;
        Nb = N;
    }
    std::cout << "Before remove: " << m_Candidates.Size() << '\n';
    CDSList<int> kept;
    for (int i = 0; i < m_Candidates.Size(); ++i) {
        const kzVec3d P = m_Foot.footPoints.GetAt(m_Candidates.GetAt(i));
        // U and V are the offsets from A and from B with their part along the opening normal
        // removed, which projects them into each opening's plane.
        const kzVec3d U = (P - A) - ((P - A).Dot(Na)) * Na;
        const kzVec3d V = (P - B) - ((P - B).Dot(Nb)) * Nb;
        // Points on either dividing line (value 0) are kept; in the example above, P =
        // (0.5,-0.5,0) gives U×La·Na = -0.5 and passes the A test, while (0.5,0.5,0) gives 0.5 and
        // is dropped.
        if (U.Cross(La).Dot(Na) > 0 || V.Cross(Lb).Dot(Nb) < 0) continue;
        kept.Add(m_Candidates.GetAt(i));
    }
    m_Candidates = kept;
    std::cout << "After remove: " << m_Candidates.Size() << '\n';
}

void CIASmoothCommand::ConnectEdgeToPoint(CBrepEdge* edge, int point) {
    if (!edge || point < 0 || point >= m_FootPointVertex.Size() || !m_pNewSolid) return;
    // Each foot point is placed only once; a second request is reported and changes nothing.
    if (m_FootPointVertex.GetAt(point) >= 0) {
        std::cout << "The point has a vertex already.." << '\n';
        return;
    }
    CBrepHalfEdge* h = edge->GetHalfEdge1();
    if (FaceOf(h) == m_pNewFace && edge->GetHalfEdge2()) h = edge->GetHalfEdge2();
    CBrepFace* face = FaceOf(h);
    if (!face) return;
    const uint32_t a = h->GetVertex()->GetID(), b = h->GetNext()->GetVertex()->GetID();
    const uint32_t solid = m_pNewSolid->GetID();
    CACTEuler euler(m_pElementManager);
    uint32_t v = 0, newFace = 0;
    // MevInFace hangs a vertex at the foot point off a; if it fails, the method returns before the
    // map is written, so the point stays free.
    if (!euler.MevInFace(solid, face->GetID(), a, v, m_Foot.footPoints.GetAt(point))) return;
    // Joining b to the new vertex closes the triangle a, b, v off from the rest of the face.
    euler.MefByVertices(solid, face->GetID(), newFace, b, v);
    m_FootPointVertex.SetAt(point, static_cast<int>(v));
    // Both new edges are found in the face by their end vertices, and each one that is found joins
    // the front.
    if (CBrepEdge* e = m_pElementManager->FindEdgeInFace(face, a, v)) m_FrontEdges.Add(e);
    if (CBrepEdge* e = m_pElementManager->FindEdgeInFace(face, b, v)) m_FrontEdges.Add(e);
    m_pNewSolid->UpdateNormals();
}

// ---- State dump and overlay ----------------------------------------------------------

bool CIASmoothCommand::SaveSmoothEnvironment() const {
    const std::string path = platform::ResolveDataPath("data\\SmoothEnvionment.data");
    platform::FilePtr file(std::fopen(path.c_str(), "w"));
    if (!file) {
        std::cout << "无法写入 " << path << '\n';
        return false;
    }
    FILE* f = file.get();
    // Elements are written by ID, with -1 for null.
    auto id = [&](const CBrepElement* e) { std::fprintf(f, "%d\n", e ? static_cast<int>(e->GetID()) : -1); };
    id(m_pNewSolid);
    id(m_pNewFace);
    // Each list is written as a size line followed by its entries: front edges, search faces, foot
    // points, the vertex map, foot faces and point flags.
    std::fprintf(f, "%d\n", m_FrontEdges.Size());
    for (int i = 0; i < m_FrontEdges.Size(); ++i) id(m_FrontEdges.GetAt(i));
    std::fprintf(f, "%d\n", m_SearchFaces.Size());
    for (int i = 0; i < m_SearchFaces.Size(); ++i) id(m_SearchFaces.GetAt(i));
    std::fprintf(f, "%d\n", m_Foot.footPoints.Size());
    for (int i = 0; i < m_Foot.footPoints.Size(); ++i) {
        const kzVec3d p = m_Foot.footPoints.GetAt(i);
        // %.17g gives enough digits for each double to read back as the same value.
        std::fprintf(f, "%.17g %.17g %.17g\n", p.x(), p.y(), p.z());
    }
    std::fprintf(f, "%d\n", m_FootPointVertex.Size());
    for (int i = 0; i < m_FootPointVertex.Size(); ++i) std::fprintf(f, "%d\n", m_FootPointVertex.GetAt(i));
    std::fprintf(f, "%d\n", m_Foot.faces.Size());
    for (int i = 0; i < m_Foot.faces.Size(); ++i) id(m_Foot.faces.GetAt(i));
    std::fprintf(f, "%d\n", m_PointFlags.Size());
    for (int i = 0; i < m_PointFlags.Size(); ++i) std::fprintf(f, "%d\n", m_PointFlags.GetAt(i));
    return true;
}

// Every cloud point shows at the model vertex that owns it, or at its own
// place when no vertex does.
void CIASmoothCommand::CheckUnprojectedPoints() {
    if (!m_pView) return;
    // The overlay holds one position per cloud point, at the same index as in m_Points.
    m_pView->m_ProjectedPoints.SetSize(m_Points.Size());
    int shownAsThemselves = 0;
    for (int i = 0; i < m_Points.Size(); ++i) {
        CBrepVertex* owner = nullptr;
        // A point shows at its owner only when it is flagged, its owner ID is not kNoOwner and the
        // ID still finds a vertex; the size checks let shorter flag or owner lists be used.
        if (i < m_PointFlags.Size() && m_PointFlags.GetAt(i) != 0 && i < m_PointOwner.Size() &&
            m_PointOwner.GetAt(i) != kNoOwner && m_pElementManager)
            owner = m_pElementManager->FindVertex(m_PointOwner.GetAt(i));
        if (owner) {
            m_pView->m_ProjectedPoints.SetAt(i, owner->GetPosition());
        } else {
            m_pView->m_ProjectedPoints.SetAt(i, m_Points.GetAt(i));
            ++shownAsThemselves;
        }
    }
    std::cout << "check the unprojected ponits number: " << shownAsThemselves << '\n';
}
