// Growth of the incremental connection's new mesh from its front, point by
// point, and the dump and foot-point pass that go with it.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>

#include "interaction/Glint3DView.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/DataPath.h"
#include "platform/Debug.h"
#include "platform/FilePtr.h"
#include "reconstruction/IAReconstructionSmoothCommand.h"

namespace {

const char kEnvironmentFile[] = "data\\SmoothEnvionment.data";

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h && h->GetLoop() ? h->GetLoop()->GetFace() : nullptr; }

// The limit at one end of the edge: the direction L and the normal M of the
// plane it spans with the edge. Where that plane has no direction (the side
// runs along the edge) or faces away from the triangle inside the edge, the
// limit is the edge itself in the triangle's plane.
struct SideLimit {
    kzVec3d L, M;
};

SideLimit Limit(const kzVec3d& side, const kzVec3d& edge, const kzVec3d& alongEdge,
                const kzVec3d& N) {
    kzVec3d M = side.Cross(edge);
    // Sides that are parallel up to rounding span no plane either: their
    // cross product would point anywhere.
    if (M.Length() <= 1e-9 * side.Length() * edge.Length()) return {alongEdge, N};
    M.Normalize();
    if (M.Dot(N) < 0) return {alongEdge, N};
    return {side, M};
}

// Turns a limit that points into the inner triangle (seen from its
// centroid G) back to the line from G through the corner.
SideLimit Opened(SideLimit limit, const kzVec3d& corner, const kzVec3d& G, const kzVec3d& N) {
    if ((corner - G).Cross(limit.L).Dot(limit.M) < 0) return {corner - G, N};
    return limit;
}

// The offset of P from the corner with its component along M removed.
kzVec3d InPlane(const kzVec3d& P, const kzVec3d& corner, const kzVec3d& M) {
    const kzVec3d offset = P - corner;
    return offset - offset.Dot(M) * M;
}

int CountPlaced(const CDSList<int>& vertices) {
    int n = 0;
    for (int j = 0; j < vertices.Size(); ++j) n += vertices.GetAt(j) >= 0;
    return n;
}

}  // namespace

bool CIAReconstructionSmoothCommand::FindBorderCorners(CBrepEdge* pEdge,
                                                       BorderCorners& corners) const {
    if (pEdge == nullptr || m_pNewFace == nullptr) return false;
    CBrepHalfEdge* h1 = pEdge->GetHalfEdge1();
    CBrepHalfEdge* h2 = pEdge->GetHalfEdge2();
    if (h1 == nullptr || h2 == nullptr) return false;
    // A border edge has exactly one half-edge in the outer face.
    const bool bFirstOuter = FaceOf(h1) == m_pNewFace;
    if (bFirstOuter == (FaceOf(h2) == m_pNewFace)) return false;
    corners.pInner = bFirstOuter ? h2 : h1;
    corners.pOuter = bFirstOuter ? h1 : h2;
    corners.a = corners.pInner->GetVertex();
    corners.b = corners.pOuter->GetVertex();
    corners.c = corners.pOuter->GetNext()->GetNext()->GetVertex();
    corners.d = corners.pOuter->GetPrev()->GetVertex();
    return true;
}



void CIAReconstructionSmoothCommand::RemoveFrontEdge(CBrepEdge* pEdge) { m_FrontEdges.Remove(pEdge); }

void CIAReconstructionSmoothCommand::ConnectProjectionPoints() {
    if (m_FrontEdges.Size() == 0) return;
    CBrepEdge* pEdge = m_FrontEdges.GetAt(0);
    BorderCorners corners;
    if (!FindBorderCorners(pEdge, corners)) {
        // Closed on both sides while it waited: nothing to grow from.
        RemoveFrontEdge(pEdge);
        return;
    }
    const int p = FindPointForEdge(pEdge);
    if (p < 0) {
        std::cout << "Cannot find point!" << std::endl;
        RemoveFrontEdge(pEdge);
        return;
    }
    m_SearchFaces.RemoveAll();
    m_SearchFaces.Add(m_Foot.faces.GetAt(p));
    ConnectEdgeToPoint(pEdge, p);
    RemoveFrontEdge(pEdge);
    ++m_nFacesCreated;
    std::cout << "The number of faces created: " << m_nFacesCreated + 1 << std::endl;
    m_pNewSolid->UpdateNormals();
}

int CIAReconstructionSmoothCommand::FindPointForEdge(CBrepEdge* pEdge) {
    CollectCandidates(pEdge);
    BorderCorners corners;
    if (m_Candidates.Size() == 0 || !FindBorderCorners(pEdge, corners)) return -1;
    return FindPartnerPoints(corners.a->GetPosition(), corners.b->GetPosition());
}

void CIAReconstructionSmoothCommand::CollectCandidates(CBrepEdge* pEdge) {
    m_Candidates.RemoveAll();
    BorderCorners corners;
    if (!FindBorderCorners(pEdge, corners)) return;

    // The search faces and every face that shares a corner with one of them.
    CDSList<CBrepFace*> faces;
    for (int i = 0; i < m_SearchFaces.Size(); ++i) {
        CBrepFace* f = m_SearchFaces.GetAt(i);
        if (!faces.Contains(f)) faces.Add(f);
        CBrepHalfEdge* h0 = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = h0;
        do {
            brep::RotateAroundVertex(h, [&faces](CBrepHalfEdge* around) {
                CBrepFace* g = FaceOf(around);
                if (g && !faces.Contains(g)) faces.Add(g);
                return false;
            });
            h = h->GetNext();
        } while (h != h0);
    }
    for (int i = 0; i < faces.Size(); ++i) m_Candidates.Append(faces.GetAt(i)->GetPointList());

    const kzVec3d A = corners.a->GetPosition(), B = corners.b->GetPosition();
    const kzVec3d C = corners.c->GetPosition(), D = corners.d->GetPosition();
    CBrepFace* pInside = FaceOf(corners.pInner);
    const kzVec3d N = pInside->ComputeNormal();
    const kzVec3d G = pInside->ComputeCentroid();
    const SideLimit atA = Opened(Limit(C - A, B - A, A - B, N), A, G, N);
    const SideLimit atB = Opened(Limit(D - B, B - A, B - A, N), B, G, N);

    std::cout << "Before remove: " << m_Candidates.Size() << std::endl;
    std::cout << "The number of vertexes have been created is: " << CountPlaced(m_FootPointVertex)
              << std::endl;
    int nWithVertex = 0;
    CDSList<int> inside;
    for (int i = 0; i < m_Candidates.Size(); ++i) {
        const int j = m_Candidates.GetAt(i);
        if (m_FootPointVertex.GetAt(j) >= 0) ++nWithVertex;
        const kzVec3d P = m_Foot.footPoints.GetAt(j);
        const double sa = InPlane(P, A, atA.M).Cross(atA.L).Dot(atA.M);
        const double sb = InPlane(P, B, atB.M).Cross(atB.L).Dot(atB.M);
        if (sa > 0 || sb < 0) continue;
        inside.Add(j);
    }
    m_Candidates = inside;
    std::cout << "After remove: " << m_Candidates.Size() << std::endl;
    std::cout << "The vertex number: " << nWithVertex << std::endl;
}

void CIAReconstructionSmoothCommand::ConnectEdgeToPoint(CBrepEdge* pEdge, int p) {
    GS_ASSERT(p >= 0);
    BorderCorners corners;
    if (p < 0 || p >= m_Foot.footPoints.Size() || !FindBorderCorners(pEdge, corners)) return;
    CACTEuler euler(m_pElementManager);
    // The pointer-level operators take the half-edges at this edge itself, so
    // a border vertex that the outer ring passes twice cannot mislead them.
    const int nVertex = m_FootPointVertex.GetAt(p);
    uint32_t newFace = 0;
    if (nVertex < 0) {
        // b -> a -> v: a new vertex on the foot point, joined to a, closed to b.
        uint32_t v = 0;
        CBrepHalfEdge* pAtoC = corners.pOuter->GetNext();
        euler.LMev(m_pNewSolid, pAtoC, pAtoC, v, m_Foot.footPoints.GetAt(p));
        CBrepHalfEdge* pVtoA = corners.pOuter->GetNext()->GetNext();
        euler.LMef(m_pNewSolid, corners.pOuter, pVtoA, newFace);
        m_FootPointVertex.SetAt(p, static_cast<int>(v));
        m_FrontEdges.Add(m_pElementManager->FindEdgeInFace(m_pNewFace, corners.a->GetID(), v));
        m_FrontEdges.Add(m_pElementManager->FindEdgeInFace(m_pNewFace, corners.b->GetID(), v));
    } else {
        CBrepVertex* w = m_pElementManager->GetVertex(static_cast<uint32_t>(nVertex));
        if (w == corners.c) {
            // b -> a -> c: the triangle closes the corner at a.
            euler.LMef(m_pNewSolid, corners.pOuter, corners.pOuter->GetNext()->GetNext(), newFace);
            m_FrontEdges.Add(m_pElementManager->FindEdgeInFace(m_pNewFace, corners.b->GetID(),
                                                               w->GetID()));
            std::cout << "The point has a vertex already.." << std::endl;
        } else if (w == corners.d) {
            // d -> b -> a: the triangle closes the corner at b.
            euler.LMef(m_pNewSolid, corners.pOuter->GetPrev(), corners.pOuter->GetNext(), newFace);
            m_FrontEdges.Add(m_pElementManager->FindEdgeInFace(m_pNewFace, w->GetID(),
                                                               corners.a->GetID()));
            std::cout << "The point has a vertex already.." << std::endl;
        } else {
            std::cout << "Connect the two faces.." << std::endl;
            std::cout << "The point has a vertex already.." << std::endl;
        }
    }
    m_pNewSolid->UpdateNormals();
}

bool CIAReconstructionSmoothCommand::SaveSmoothEnvironment() const {
    platform::FilePtr file(
        std::fopen(platform::ResolveDataPath(kEnvironmentFile).c_str(), "w"));
    if (!file) {
        std::cout << "无法写入 " << platform::ResolveDataPath(kEnvironmentFile) << "!" << std::endl;
        return false;
    }
    std::FILE* out = file.get();
    // IDs as signed 32-bit numbers, as the element type codes set the top bit.
    auto id = [out](const CBrepElement* e) {
        std::fprintf(out, "%d\n", e ? static_cast<int32_t>(e->GetID()) : -1);
    };
    id(m_pNewSolid);
    id(m_pNewFace);
    std::fprintf(out, "%d\n", m_FrontEdges.Size());
    for (int i = 0; i < m_FrontEdges.Size(); ++i) id(m_FrontEdges.GetAt(i));
    std::fprintf(out, "%d\n", m_SearchFaces.Size());
    for (int i = 0; i < m_SearchFaces.Size(); ++i) id(m_SearchFaces.GetAt(i));
    std::fprintf(out, "%d\n", m_Foot.footPoints.Size());
    for (int i = 0; i < m_Foot.footPoints.Size(); ++i) {
        const kzVec3d p = m_Foot.footPoints.GetAt(i);
        std::fprintf(out, "%.17g %.17g %.17g\n", p.x(), p.y(), p.z());
    }
    std::fprintf(out, "%d\n", m_FootPointVertex.Size());
    for (int i = 0; i < m_FootPointVertex.Size(); ++i)
        std::fprintf(out, "%d\n", m_FootPointVertex.GetAt(i));
    std::fprintf(out, "%d\n", m_Foot.faces.Size());
    for (int i = 0; i < m_Foot.faces.Size(); ++i) id(m_Foot.faces.GetAt(i));
    std::fprintf(out, "%d\n", m_PointFlags.Size());
    for (int i = 0; i < m_PointFlags.Size(); ++i) std::fprintf(out, "%d\n", m_PointFlags.GetAt(i));
    const bool ok = std::ferror(out) == 0;
    return std::fclose(file.release()) == 0 && ok;
}

void CIAReconstructionSmoothCommand::AppendFootPoints() {
    GS_ASSERT(m_Points.Size() > 0);
    if (m_Points.Size() == 0 || m_pSolid == nullptr) return;
    // Flags for every cloud point, also when no pass has run yet.
    while (m_PointFlags.Size() < m_Points.Size()) m_PointFlags.Add(0);
    recon::CFootPointEngine engine(SearchOptions());
    engine.Build(m_pSolid);
    int nFailures = 0;
    for (int i = 0; i < m_Points.Size(); ++i) {
        if (m_PointFlags.GetAt(i) != 0) continue;
        const recon::FootPoint hit = engine.Find(m_Points.GetAt(i));
        if (hit.pFace == nullptr) {
            ++nFailures;
            continue;
        }
        m_PointFlags.SetAt(i, 1);
        // Every list indexed by foot point grows together.
        m_Foot.footPoints.Add(hit.foot);
        m_Foot.source.Add(i);
        m_Foot.faces.Add(hit.pFace);
        m_FootPointVertex.Add(-1);
        hit.pFace->GetPointList().Add(m_Foot.footPoints.Size() - 1);
        if (m_pView && i < m_pView->m_ProjectedPoints.Size())
            m_pView->m_ProjectedPoints.SetAt(i, hit.foot);
    }
    engine.Release();
    std::cout << "Calculate footpoint ok.." << std::endl;
    recon::ReportFootPointFailures(nFailures);
}
