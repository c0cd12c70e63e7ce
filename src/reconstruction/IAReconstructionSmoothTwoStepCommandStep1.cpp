// Step 1 of the two-step command: every model vertex takes a free cloud
// point among its nearest that it can move onto without folding the surface
// or leaving its ring of faces; a vertex with none is collapsed away.

#include <iostream>

#include "math/kzCommon.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "processing/MeshSwapRoutines.h"
#include "reconstruction/FootPointEngine.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/MeshRing.h"

namespace {

// A move that turns a face this far against the face beyond its outer edge
// folds the surface.
const double kFoldLimit = 160 * DEG2RAD;
// Doubled-area slack of the step's inside test.
constexpr double kInsideTolerance = 1e-5;

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h && h->m_Loop ? h->m_Loop->m_Face : nullptr; }

// p projected onto the plane through the face's centroid along its normal.
kzVec3d ProjectOntoFace(CBrepFace* face, const kzVec3d& p) {
    const kzVec3d c = face->ComputeCentroid();
    const kzVec3d n = face->ComputeNormal();
    const kzVec3d d = p - c;
    return c + (d - d.Dot(n) * n);
}

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::RefineInitMesh() {
    if (!m_pSolid || m_Points.Size() == 0) return;
    BuildPointCloudKdTree();
    int nearest[kCandidates];
    double distances[kCandidates];

    m_VertexPointMap.clear();
    // A collapse keeps every other vertex's fans as they are: these are
    // found once.
    m_SeveralFans = meshops::VerticesWithSeveralFans(m_pSolid);
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) m_VertexPointMap[vertices.GetAt(i)->GetID()] = -1;

    // A collapse takes the vertex it is tried for out of the list and no
    // other, so the vertices are tried in the order of a copy taken now: the
    // list itself is not read again until the collapses are done.
    const CDSList<CBrepVertex*> order = vertices;
    for (int i = 0; i < order.Size();) {
        CBrepVertex* v = order.GetAt(i);
        const int found = Nearest(v->GetPosition(), kCandidates, nearest, distances);
        bool accepted = false;
        for (int j = 0; j < found && !accepted; ++j) {
            const int c = nearest[j];
            if (m_PointOwner.GetAt(c) >= 0) continue;
            const kzVec3d p = m_Points.GetAt(c);
            if (TestNormalFold(v, p) || !TestProjectionInRing(v, p)) {
                std::cout << "Find topology error...\n";
                continue;
            }
            m_VertexPointMap[v->GetID()] = c;
            SetProjectedPoint(c, v->GetPosition());
            m_PointOwner.SetAt(c, static_cast<int>(v->GetID()));
            accepted = true;
        }
        if (accepted) {
            ++i;
            continue;
        }
        std::cout << "There still exsits error points...\n";
        // The first of v's edges that can be collapsed; a vertex none of
        // whose edges can go without breaking the model stays as it is.
        bool collapsed = false;
        const uint32_t slot = brep::IndexOf(v->GetID(), brep::kVertexType);
        brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
            collapsed = CollapseEdge(h->GetEdge(), v);
            return collapsed;
        });
        // A vertex that outlived its collapse is tried again (a collapse
        // needs the manager, whose slot tells without touching the vertex).
        if (!collapsed) {
            ++i;
        } else {
            const CDSList<CBrepVertex*>& slots = m_pElementManager->GetVertexList();
            if (static_cast<int>(slot) >= slots.Size() || slots.GetAt(slot) != v) ++i;
        }
    }
    m_SeveralFans.clear();
    ReleasePointCloudKdTree();
    std::cout << "Refine init mesh ok...\n";
}

bool CIAReconstructionSmoothTwoStepCommand::TestNormalFold(CBrepVertex* v, kzVec3d p) {
    if (!v) return false;
    const kzVec3d saved = v->GetPosition();
    v->SetPosition(p);
    bool fold = false;
    brep::RotateAroundVertex(v->GetHalfEdge(), [&fold](CBrepHalfEdge* h) {
        CBrepFace* inner = FaceOf(h);
        // The face beyond the edge of h's face opposite v.
        CBrepHalfEdge* outer = h->m_Next ? h->m_Next->GetMate() : nullptr;
        if (!inner || !outer || !FaceOf(outer)) return false;
        fold = meshops::AngleBetween(inner->ComputeNormal(), FaceOf(outer)->ComputeNormal()) >
               kFoldLimit;
        return fold;
    });
    v->SetPosition(saved);
    return fold;
}

bool CIAReconstructionSmoothTwoStepCommand::TestProjectionInRing(CBrepVertex* v, kzVec3d p) {
    return recon::AnyFaceAround(v, [&](CBrepFace* face) {
        kzVec3d corners[3];
        if (!recon::TrianglePositions(face, corners)) return false;
        double edges[3];
        kzVec3d weights;
        double area = 0.0;
        return IsPointInTriangle(ProjectOntoFace(face, p), corners, edges, weights, area);
    });
}

bool CIAReconstructionSmoothTwoStepCommand::CollapseEdge(CBrepEdge* e, CBrepVertex* v) {
    if (!e || !v || !m_pElementManager) return false;
    CBrepHalfEdge* h1 = e->GetHalfEdge1();
    CBrepHalfEdge* h2 = e->GetHalfEdge2();
    const bool first = h1 && h1->GetVertex() == v;
    const bool second = h2 && h2->GetVertex() == v;
    if (first == second) {
        std::cout << "CollapseEdge error !!! \n";
        return false;
    }
    CBrepHalfEdge* a = first ? h1 : h2;  // leaves v
    CBrepHalfEdge* b = first ? h2 : h1;  // leaves the vertex v goes into
    CBrepSolid* solid = FaceOf(a) ? FaceOf(a)->GetSolid() : nullptr;
    if (!solid) return false;
    // Without the link condition the collapse would leave two edges between
    // the same vertices, or faces folded onto each other; at a border, or
    // beside a face that is no triangle, the operators below would stop
    // half way or leave merged faces behind. Outside step 1 the vertices
    // with several fans are found here.
    const std::vector<char> severalFans =
        m_SeveralFans.empty() ? meshops::VerticesWithSeveralFans(solid) : std::vector<char>();
    if (!meshops::CanContractEdge(e, v, m_SeveralFans.empty() ? severalFans : m_SeveralFans)) return false;

    // Each face on e absorbs the face beyond the edge before its half-edge of
    // e; then e contracts and v's half-edges start at the other end.
    if (!meshops::ContractEdge(m_pElementManager, solid, b->GetPrev(), a->GetPrev(), b, a)) {
        std::cout << "CollapseEdge error !!! \n";
        return false;
    }
    std::cout << "One edge clipped..\n";
    return true;
}

bool CIAReconstructionSmoothTwoStepCommand::IsPointInTriangle(kzVec3d q, const kzVec3d corners[3],
                                                              double edgeDistances[3],
                                                              kzVec3d& weights,
                                                              double& doubledArea) {
    doubledArea = (corners[1] - corners[0]).Cross(corners[2] - corners[0]).Length();
    return recon::ProjectToTriangle(q, corners, kInsideTolerance, weights, edgeDistances);
}
