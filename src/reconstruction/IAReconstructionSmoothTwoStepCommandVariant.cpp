// A one-call form of the two-step command's refinement that nothing calls:
// each face keeps the foot point nearest its centroid whose way back to the
// cloud crosses no face within 8 rings, and the new vertex goes straight onto
// the cloud point.

#include <cstdio>
#include <unordered_set>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/MessageBox.h"
#include "platform/TickCount.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"

namespace {

constexpr int kCrossingRings = 8;

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::ProjectAndSubdivide(CBrepSolid* solid) {
    if (!solid || m_Points.Size() == 0 || !m_pElementManager) return;
    const unsigned int start = platform::GetTickCount();

    // The foot points of the free cloud points, as the refinement step finds
    // them, without its console lines.
    CollectFootPoints(solid);
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", (platform::GetTickCount() - start) / 1000.0);
    platform::AppMessageBox(text, platform::kMbOk);

    // A face split along an edge by its neighbour's point keeps, under its
    // old identity, only half of itself, while its foot points were found
    // on the whole: it inserts nothing in this pass.
    std::unordered_set<CBrepFace*> touched;
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* f = faces.GetAt(i);
        f->SetMark(-1);
        if (touched.count(f)) continue;
        CDSList<int>& list = f->GetPointList();
        int chosen = -1;
        double best = 0.0;
        const kzVec3d centre = f->ComputeCentroid();
        for (int j = 0; j < list.Size(); ++j) {
            const int s = list.GetAt(j);
            const kzVec3d foot = m_FootPoints.GetAt(s);
            if (IntersectNearbyFaces(f, foot, m_Points.GetAt(m_FootPointSource.GetAt(s)),
                                     kCrossingRings))
                continue;
            const double distance = (foot - centre).Length();
            if (chosen < 0 || distance < best) {
                chosen = s;
                best = distance;
            }
        }
        if (chosen < 0) continue;
        f->SetMark(chosen);
        unsigned int vertex = 0;
        CBrepFace* across = nullptr;
        if (InsertFacePoint(f, chosen, vertex, &across)) {
            const int src = m_FootPointSource.GetAt(chosen);
            m_PointOwner.SetAt(src, static_cast<int>(vertex));
            m_pElementManager->GetVertexList().GetAt(vertex)->SetPosition(m_Points.GetAt(src));
        }
        if (across) touched.insert(across);
        f->SetMark(-1);
    }
}

// Nothing is tested yet: no splat is ever in the way.
bool CIAReconstructionSmoothTwoStepCommand::CheckSplats(kzVec3d /*a*/, kzVec3d /*b*/) { return false; }
