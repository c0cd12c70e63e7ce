// Step 2 of the two-step command: foot points of the free cloud points, one
// chosen point per face, and its insertion as a new vertex of the model.

#include <cmath>
#include <iostream>
#include <vector>

#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/MessageBox.h"
#include "processing/MeshSwapRoutines.h"
#include "reconstruction/FootPointEngine.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/MeshRing.h"
#include "reconstruction/RingNeighbourhood.h"

namespace {

// A quotient this large never wins the foot face.
constexpr double kNoQuotient = 1.0e7;
// Rings searched for a face crossed by the way back to the cloud point.
constexpr int kCrossingRings = 3;
// A weight below this puts the new vertex onto the edge opposite its corner.
constexpr double kOnEdge = 1e-4;
// A crossing this close to the segment's start does not count.
constexpr double kSegmentStart = 0.00001;
constexpr double kCrossingTolerance = 0.00001;

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h && h->m_Loop ? h->m_Loop->m_Face : nullptr; }

bool IsTriangle(CBrepHalfEdge* h) {
    return h && h->m_Next && h->m_Next->m_Next && h->m_Next->m_Next->m_Next == h;
}

// The corners of the face's first loop, from its first half-edge.
std::vector<kzVec3d> CornerPositions(CBrepFace* face) {
    std::vector<kzVec3d> corners;
    if (face->GetLoopList().Size() == 0) return corners;
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h = first;
    do {
        corners.push_back(h->GetVertex()->GetPosition());
        h = h->GetNext();
    } while (h && h != first);
    return corners;
}

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::CalculateFootPoints(CBrepSolid* solid) {
    if (!solid || m_Points.Size() == 0) return;
    const int failures = CollectFootPoints(solid);
    std::cout << "Calculate footpoint ok..\n";
    recon::ReportFootPointFailures(failures);
}

int CIAReconstructionSmoothTwoStepCommand::CollectFootPoints(CBrepSolid* solid) {
    m_FootPoints.RemoveAll();
    m_FootPointSource.RemoveAll();
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int i = 0; i < faces.Size(); ++i) faces.GetAt(i)->GetPointList().RemoveAll();

    // One nearest vertex per point: the model has grown around the free
    // points, so the faces around it are the ones to try.
    BuildMeshVertexKdTree(solid);
    m_bWarnedPolygons = false;
    int failures = 0;
    for (int i = 0; i < m_Points.Size(); ++i) {
        if (i < m_PointOwner.Size() && m_PointOwner.GetAt(i) >= 0) continue;
        const kzVec3d p = m_Points.GetAt(i);
        int nearest = 0;
        double distance = 0.0;
        kzVec3d foot;
        double quotient = 0.0;
        double edges[3];
        CBrepFace* face = nullptr;
        if (Nearest(p, 1, &nearest, &distance) == 1)
            face = FindFootPoint(solid, p, &nearest, &distance, 1, foot, quotient, edges);
        if (!face) {
            ++failures;
            continue;
        }
        m_FootPoints.Add(foot);
        m_FootPointSource.Add(i);
        face->GetPointList().Add(m_FootPoints.Size() - 1);
    }
    ReleaseMeshVertexKdTree();
    return failures;
}

CBrepFace* CIAReconstructionSmoothTwoStepCommand::FindFootPoint(CBrepSolid* solid, kzVec3d p,
                                                                const int* nearest,
                                                                const double* /*distances*/,
                                                                int k, kzVec3d& foot,
                                                                double& quotient,
                                                                double edgeDistances[3]) {
    double best = kNoQuotient;
    CBrepFace* bestFace = nullptr;
    for (CBrepFace* f : recon::CFootPointEngine::CandidateFaces(solid, nearest, k)) {
        const kzVec3d c = f->ComputeCentroid();
        const kzVec3d n = f->ComputeNormal();
        const kzVec3d d = p - c;
        const kzVec3d q = c + (d - d.Dot(n) * n);
        const std::vector<kzVec3d> corners = CornerPositions(f);
        if (corners.size() != 3) {
            // Said once per pass: a model of polygons would otherwise bury
            // the user in boxes, one per cloud point and face.
            if (!m_bWarnedPolygons) platform::AppMessageBox("There are more than three edges! ");
            m_bWarnedPolygons = true;
            continue;
        }
        kzVec3d weights;
        double area = 0.0;
        if (!IsPointInTriangle(q, corners.data(), edgeDistances, weights, area)) continue;
        if (IntersectNearbyFaces(f, q, p, kCrossingRings)) continue;
        const double value = area / (p - q).Length();
        if (value < best) {
            best = value;
            bestFace = f;
            foot = q;
        }
    }
    if (bestFace) quotient = best;
    return bestFace;
}

bool CIAReconstructionSmoothTwoStepCommand::IntersectNearbyFaces(CBrepFace* f, kzVec3d q, kzVec3d p,
                                                                 int rings) {
    if (!f || f->GetLoopList().Size() == 0) return false;
    CBrepVertex* corner = f->GetLoopList().GetAt(0)->GetFirstHalfEdge()->GetVertex();
    for (CBrepFace* g : recon::GatherRings(corner, rings).faces) {
        if (g == f || !IsSegmentIntersectTriangle(q, p, g)) continue;
        std::cout << "Intersect the face!!!\n";
        return true;
    }
    return false;
}

bool CIAReconstructionSmoothTwoStepCommand::IsSegmentIntersectTriangle(kzVec3d a, kzVec3d b,
                                                                       CBrepFace* face) {
    if (!face || face->GetLoopList().Size() == 0) return false;
    CBrepHalfEdge* first = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    if (!IsTriangle(first)) return false;
    const kzVec3d n = face->ComputeNormal();
    const kzVec3d& T0 = first->GetVertex()->GetPosition();
    const kzVec3d& T1 = first->GetNext()->GetVertex()->GetPosition();
    const kzVec3d& T2 = first->GetPrev()->GetVertex()->GetPosition();
    // Parallel to the plane, or a face without a normal: no crossing.
    const double along = n.Dot(b - a);
    if (along == 0.0) return false;
    const double t = n.Dot(T0 - a) / along;
    if (t > 1 || std::fabs(t) < kSegmentStart || t < 0) return false;
    const kzVec3d I = a + t * (b - a);
    const double A = (T1 - T0).Cross(T2 - T0).Length();
    const double S0 = (T1 - I).Cross(T2 - I).Length();
    const double S1 = (T2 - I).Cross(T0 - I).Length();
    const double S2 = (T0 - I).Cross(T1 - I).Length();
    return std::fabs(S0 + S1 + S2 - A) < kCrossingTolerance;
}

void CIAReconstructionSmoothTwoStepCommand::SelectFacePoints(CBrepSolid* solid) {
    if (!solid) return;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* f = faces.GetAt(i);
        f->SetMark(-1);
        CDSList<int>& list = f->GetPointList();
        if (list.Size() == 0 || list.GetAt(0) >= m_FootPoints.Size()) continue;
        int chosen = list.GetAt(0);
        if (list.Size() > 1) {
            // The point nearest both to its cloud point and to the middle of
            // the face.
            const kzVec3d c = f->ComputeCentroid();
            auto value = [&](int e) {
                const kzVec3d foot = m_FootPoints.GetAt(e);
                const kzVec3d cloud = m_Points.GetAt(m_FootPointSource.GetAt(e));
                return (foot - cloud).Length() * (foot - c).Length();
            };
            double best = value(chosen);
            for (int j = 1; j < list.Size(); ++j) {
                const double v = value(list.GetAt(j));
                if (v < best) {
                    best = v;
                    chosen = list.GetAt(j);
                }
            }
        }
        f->SetMark(chosen);
        SetProjectedPoint(m_FootPointSource.GetAt(chosen), m_FootPoints.GetAt(chosen));
    }
}

void CIAReconstructionSmoothTwoStepCommand::SubdivideByFacePoints(CBrepSolid* solid) {
    if (!solid) return;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    // Faces made by this pass are not visited: they carry no points.
    const int n = faces.Size();
    m_VertexPointMap.clear();
    for (int i = 0; i < n; ++i) {
        CBrepFace* f = faces.GetAt(i);
        const int m = f->GetMark();
        if (m < 0 || m >= m_FootPoints.Size()) continue;
        unsigned int vertex = 0;
        CBrepFace* across = nullptr;
        if (InsertFacePoint(f, m, vertex, &across)) {
            const int s = m_FootPointSource.GetAt(m);
            m_PointOwner.SetAt(s, static_cast<int>(vertex));
            m_VertexPointMap[static_cast<int>(vertex)] = s;
        }
        // The neighbour split along their shared edge gives up its point for
        // this pass: it was chosen for the face as it stood before.
        if (across) across->SetMark(-1);
        f->SetMark(-1);
    }
}

bool CIAReconstructionSmoothTwoStepCommand::InsertFacePoint(CBrepFace* f, int m,
                                                            unsigned int& newVertex,
                                                            CBrepFace** across) {
    if (f->GetLoopList().Size() == 0) return false;
    CBrepHalfEdge* h[3];
    h[0] = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    if (!IsTriangle(h[0])) return false;
    h[1] = h[0]->GetNext();
    h[2] = h[1]->GetNext();
    unsigned int ids[3];
    kzVec3d corners[3];
    for (int k = 0; k < 3; ++k) {
        ids[k] = h[k]->GetVertex()->GetID();
        corners[k] = h[k]->GetVertex()->GetPosition();
    }
    const kzVec3d x = m_FootPoints.GetAt(m);
    double edges[3];
    kzVec3d w;
    double area = 0.0;
    IsPointInTriangle(x, corners, edges, w, area);
    // Near an edge the point goes onto it: the edge opposite corner k is the
    // one of the half-edge after corner k's.
    const double weights[3] = {w.x(), w.y(), w.z()};
    for (int k = 0; k < 3; ++k) {
        if (!(weights[k] < kOnEdge)) continue;
        CBrepHalfEdge* edge = h[(k + 1) % 3];
        if (across) *across = meshops::FaceAcross(edge);
        return SplitEdge(edge, x, newVertex);
    }
    return SplitFace(f, ids, x, newVertex);
}

bool CIAReconstructionSmoothTwoStepCommand::SplitFace(CBrepFace* f, const unsigned int corners[3],
                                                      const kzVec3d& x, unsigned int& newVertex) {
    CACTEuler euler(m_pElementManager);
    const uint32_t s = f->GetSolid()->GetID();
    const uint32_t id = f->GetID();
    uint32_t vertex = 0;
    uint32_t face = 0;
    if (!euler.MevInFace(s, id, corners[0], vertex, x)) return false;
    euler.MefByVertices(s, id, face, vertex, corners[1]);
    euler.MefByVertices(s, id, face, vertex, corners[2]);
    newVertex = vertex;
    return true;
}

bool CIAReconstructionSmoothTwoStepCommand::SplitEdge(CBrepHalfEdge* h, kzVec3d x,
                                                      unsigned int& newVertex) {
    if (!m_pElementManager || !IsTriangle(h)) return false;
    CBrepHalfEdge* mate = h->GetMate();
    if (!IsTriangle(mate)) return false;
    CBrepSolid* solid = FaceOf(h)->GetSolid();
    CACTEuler euler(m_pElementManager);
    // Both start at A; after the new vertex N is made h runs N -> B.
    CBrepHalfEdge* h2 = mate->GetNext();
    uint32_t vertex = 0;
    if (!euler.LMev(solid, h, h2, vertex, x)) return false;
    uint32_t face = 0;
    euler.LMef(solid, h, h->GetNext()->GetNext(), face);   // N - C in h's face
    euler.LMef(solid, h2->GetPrev(), h2->GetNext(), face);  // N - D in the mate's
    std::cout << "Edge collapse ok...\n";
    newVertex = vertex;
    return true;
}
