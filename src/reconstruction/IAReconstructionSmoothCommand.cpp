#include "reconstruction/IAReconstructionSmoothCommand.h"

#include <cmath>
#include <iostream>
#include <vector>

#include "interaction/Glint3DView.h"
#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/Debug.h"
#include "platform/MessageBox.h"
#include "reconstruction/FaceNeighbours.h"
#include "reconstruction/KdTree.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionModel.h"
#include "reconstruction/TriangleMeasure.h"

namespace {

const char kCloudFile[] = "Data\\box.txta";

}  // namespace

// The faces around the 3 nearest vertices, the first that accepts wins, one
// console line per point.
recon::FootPointOptions CIAReconstructionSmoothCommand::SearchOptions() {
    recon::FootPointOptions options;
    options.k = 3;
    options.bReportCandidates = true;
    return options;
}

CIAReconstructionSmoothCommand::CIAReconstructionSmoothCommand()
    : m_pSceneManager(nullptr),
      m_pElementManager(nullptr),
      m_pSolid(nullptr),
      m_pView(nullptr),
      m_pNewSolid(nullptr),
      m_pNewFace(nullptr),
      m_nFacesCreated(0) {}

// The new solid belongs to the element manager and outlives the command.
CIAReconstructionSmoothCommand::~CIAReconstructionSmoothCommand() { m_Points.RemoveAll(); }

void CIAReconstructionSmoothCommand::Execute() {
    m_pSolid = recon::FindModel(m_pSceneManager);
    // The cloud is read before the model is touched, so that a missing file
    // leaves everything as it was.
    if (m_pSolid == nullptr || m_pElementManager == nullptr || !LoadPointCloud()) return;
    NormalizeMesh();
    NormalizePointCloud();
    recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kAppend);
    IncrementalConnect();
    if (m_pNewSolid != nullptr) SetNewMesh();
}

bool CIAReconstructionSmoothCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = kCloudFile;
    options.handover = recon::ProjectedHandover::kAppendCloud;
    return recon::LoadPointCloud(options, m_Points, m_pView);
}

void CIAReconstructionSmoothCommand::NormalizePointCloud() { recon::NormalizePoints(m_Points); }

double CIAReconstructionSmoothCommand::NormalizeMesh() {
    GS_ASSERT(m_pSolid != nullptr);
    return recon::NormalizeMesh(m_pSolid);
}

void CIAReconstructionSmoothCommand::IncrementalConnect() {
    GS_ASSERT(m_Points.Size() > 0 && m_pSolid != nullptr);
    if (m_Points.Size() == 0 || m_pSolid == nullptr) return;
    m_PointFlags.RemoveAll();
    m_PointFlags.SetSize(m_Points.Size());

    recon::FootPointPassOptions pass;
    pass.search = SearchOptions();
    recon::CalculateFootPoints(m_pSolid, m_Points, &m_PointFlags, pass, m_Foot,
                               m_pView ? &m_pView->m_ProjectedPoints : nullptr);
    m_FootPointVertex.RemoveAll();
    for (int j = 0; j < m_Foot.footPoints.Size(); ++j) m_FootPointVertex.Add(-1);

    uint32_t seedFaceID = 0;
    CBrepFace* pFace = BuildSeedFace(seedFaceID);
    if (pFace == nullptr) {
        const char text[] = "没有种子三角形: 模型上没有一个面含有能构成种子三角形的三个垂足点。";
        std::cout << text << std::endl;
        platform::AppMessageBox(text);
        return;
    }
    m_SearchFaces.Add(pFace);
    CBrepFace* pSeed = m_pElementManager->GetFace(seedFaceID);
    CBrepHalfEdge* pFirst = pSeed->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    CBrepHalfEdge* h = pFirst;
    do {
        m_FrontEdges.Add(h->GetEdge());
        h = h->GetNext();
    } while (h != pFirst);
}

CBrepFace* CIAReconstructionSmoothCommand::BuildSeedFace(uint32_t& seedFaceID) {
    const CDSList<kzVec3d>& feet = m_Foot.footPoints;
    std::cout << "The size of projection points: " << feet.Size() << std::endl;
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    CBrepFace* pModelFace = nullptr;
    int s = -1, t = -1, u = -1;
    for (int f = 0; f < faces.Size() && pModelFace == nullptr; ++f) {
        CBrepFace* pFace = faces.GetAt(f);
        const CDSList<int>& points = pFace->GetPointList();
        if (points.Size() <= 3) continue;
        std::cout << "Size of projection points: " << feet.Size() << std::endl;
        if (FindSeedOnFace(points, s, t, u)) pModelFace = pFace;
    }
    // No face holds a seed: the caller says so to the user.
    if (pModelFace == nullptr) return nullptr;

    const kzVec3d a = feet.GetAt(s), b = feet.GetAt(t), c = feet.GetAt(u);
    CACTEuler euler(m_pElementManager);
    uint32_t solidID = 0, faceID = 0, va = 0, vb = 0, vc = 0, newFaceID = 0;
    euler.Mvfs(solidID, faceID, va, a);
    euler.MevInFace(solidID, faceID, va, vb, b);
    euler.MevInFace(solidID, faceID, vb, vc, c);
    // The seed's face runs counter-clockwise about the model face's normal,
    // so the grown mesh faces the way the model does; the other face is the
    // outer face of the growth.
    const kzVec3d n = pModelFace->ComputeNormal();
    if ((c - a).Cross(b - a).Dot(n) > 0)
        euler.MefByVertices(solidID, faceID, newFaceID, va, vc);
    else
        euler.MefByVertices(solidID, faceID, newFaceID, vc, va);

    m_pNewSolid = m_pElementManager->GetSolid(solidID);
    m_pNewSolid->UpdateNormals();
    SetNewMesh();
    m_FootPointVertex.SetAt(s, static_cast<int>(va));
    m_FootPointVertex.SetAt(t, static_cast<int>(vb));
    m_FootPointVertex.SetAt(u, static_cast<int>(vc));
    std::cout << "Set vIndex: (" << s << "," << t << "," << u << ")" << std::endl;
    m_pNewFace = m_pElementManager->GetFace(newFaceID);
    seedFaceID = faceID;
    return pModelFace;
}

// The seed of one face: for each of its foot points s in turn, the nearest
// other foot point t and the cheapest third point u. One tree over the face's
// foot points answers every point's nearest neighbour; a tree per point over
// the others would make the search quadratic in the face's points.
bool CIAReconstructionSmoothCommand::FindSeedOnFace(const CDSList<int>& points, int& s, int& t, int& u) {
    const CDSList<kzVec3d>& feet = m_Foot.footPoints;
    const recon::FaceNeighbours neighbours(feet, points);
    std::vector<int> nearest;
    for (int i = 0; i < points.Size(); ++i) {
        const int first = points.GetAt(i);
        // A neighbour that coincides with the point leaves no triangle with area.
        if (!neighbours.NearestOthers(i, nearest)) continue;
        int partner = PartnerOfEdge(points, first, nearest.front());
        int second = nearest.front();
        if (nearest.size() > 1) {
            // Of several at the same distance, the search proper takes the one
            // a tree over the other points finds first: ask it only when the
            // choice matters, that is when some of them gives a triangle.
            bool bAnyPartner = partner >= 0;
            for (size_t j = 1; j < nearest.size() && !bAnyPartner; ++j)
                bAnyPartner = PartnerOfEdge(points, first, nearest[j]) >= 0;
            if (!bAnyPartner) continue;
            m_Candidates = points;
            m_Candidates.Remove(first);
            if (FindNearestInList(feet.GetAt(first), m_Candidates, 1, &second) < 1) continue;
            partner = PartnerOfEdge(points, first, second);
        }
        if (partner >= 0) {
            s = first;
            t = second;
            u = partner;
            return true;
        }
    }
    return false;
}

// The cheapest third point for the edge first-second among the face's other
// foot points, as FindPartnerPoints chooses it; the candidates stay in
// m_Candidates.
int CIAReconstructionSmoothCommand::PartnerOfEdge(const CDSList<int>& points, int first, int second) {
    m_Candidates = points;
    m_Candidates.Remove(first);
    m_Candidates.Remove(second);
    return FindPartnerPoints(m_Foot.footPoints.GetAt(first), m_Foot.footPoints.GetAt(second));
}

int CIAReconstructionSmoothCommand::FindNearestInList(const kzVec3d& q, const CDSList<int>& list,
                                                      int k, int* nearest) const {
    CDSList<kzVec3d> points;
    for (int i = 0; i < list.Size(); ++i) points.Add(m_Foot.footPoints.GetAt(list.GetAt(i)));
    CKdTree tree;
    tree.Build(points);
    std::vector<int> indices(static_cast<size_t>(k > 0 ? k : 0));
    std::vector<double> distances(indices.size());
    const int n = tree.Search(q, k, indices.data(), distances.data());
    for (int j = 0; j < n; ++j) nearest[j] = list.GetAt(indices[j]);
    return n;
}

int CIAReconstructionSmoothCommand::FindPartnerPoints(const kzVec3d& a, const kzVec3d& b) const {
    int best = -1;
    double bestCost = 0.0;
    for (int i = 0; i < m_Candidates.Size(); ++i) {
        const double cost = ComputeTriangleMeasure(a, b, m_Foot.footPoints.GetAt(m_Candidates.GetAt(i)));
        // A triangle without area has no finite cost and is never chosen;
        // of equal costs the earlier candidate stays.
        if (std::isfinite(cost) && (best < 0 || cost < bestCost)) {
            best = i;
            bestCost = cost;
        }
    }
    return best >= 0 && bestCost < 1.0 ? m_Candidates.GetAt(best) : -1;
}

double CIAReconstructionSmoothCommand::ComputeTriangleMeasure(const kzVec3d& a, const kzVec3d& b,
                                                             const kzVec3d& c) {
    return recon::GrowthTriangleCost(a, b, c);
}

void CIAReconstructionSmoothCommand::SetNewMesh() {
    if (m_pView) m_pView->m_pNewMesh = m_pNewSolid;
}
