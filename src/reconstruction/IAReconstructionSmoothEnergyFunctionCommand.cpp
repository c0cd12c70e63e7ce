/*
 * Moves the solid's vertices so that the triangles hit by a point cloud fit it in the
 * least-squares sense. Execute loads, normalises and shows the cloud, then gives each cloud point
 * a foot on a triangle. It then gives a matrix row to each vertex around a hit face, assembles the
 * normal equations, and solves each coordinate with the same matrix. CalculateProjectPoints must
 * run before InitCGM, because InitCGM reads the face marks it leaves to decide which vertices get
 * rows. InitCGM sizes the matrix and the 1-based right-hand sides that SmoothByCGM and
 * AddUmbrellaTerm fill.
 */
#include "reconstruction/IAReconstructionSmoothEnergyFunctionCommand.h"

#include <cstdio>
#include <iostream>

#include "interaction/Glint3DView.h"
#include "math/linbcg.h"
#include "model/DSBrep.h"
#include "reconstruction/MeshRing.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionModel.h"

namespace {

// Three nearest vertices; of the triangles holding the perpendicular foot
// (within 1e-8 on doubled areas) the one with the smallest signed distance.
recon::FootPointOptions SearchOptions() {
    recon::FootPointOptions options;
    options.k = 3;
    options.rule = recon::HitRule::kSmallestSignedDistance;
    options.tolerance = 1e-8;
    options.maxSignedDistance = 100.0;
    return options;
}

double Component(const kzVec3d& v, int k) { return k == 0 ? v.x() : (k == 1 ? v.y() : v.z()); }

}  // namespace

CIAReconstructionSmoothEnergyFunctionCommand::CIAReconstructionSmoothEnergyFunctionCommand()
    : m_FootPointSearch(SearchOptions()) {}

CIAReconstructionSmoothEnergyFunctionCommand::~CIAReconstructionSmoothEnergyFunctionCommand() {
    m_Matrix.Clear();
}

void CIAReconstructionSmoothEnergyFunctionCommand::Execute() {
    m_pSolid = recon::FindModel(m_pSceneManager);
    if (!m_pSolid) return;
    if (!LoadPointCloud()) return;
    NormalizePointCloud();
    recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kReplace);
    CalculateProjectPoints(m_pSolid);
    InitCGM();
    SmoothByCGM();
}

bool CIAReconstructionSmoothEnergyFunctionCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = kCloudFile;
    // Resizing the renderer's projected list to the cloud lets CalculateProjectPoints write entry
    // i for cloud point i.
    options.handover = recon::ProjectedHandover::kResizeToCloud;
    return recon::LoadPointCloud(options, m_Points, m_pView);
}

void CIAReconstructionSmoothEnergyFunctionCommand::NormalizePointCloud() { recon::NormalizePoints(m_Points); }

CBrepFace* CIAReconstructionSmoothEnergyFunctionCommand::FindFootPoint(CBrepSolid* solid, kzVec3d p,
                                                                       const int* nearest, const double*, int k,
                                                                       kzVec3d& weights, kzVec3d& foot) {
    // Uses the caller's nearest-vertex indices instead of the built tree; on a miss, weights and
    // foot keep whatever they held.
    const recon::FootPoint hit = m_FootPointSearch.FindAmong(solid, p, nearest, k);
    if (hit.pFace) {
        weights = hit.weights;
        foot = hit.foot;
    }
    return hit.pFace;
}

bool CIAReconstructionSmoothEnergyFunctionCommand::ProjectToTriangle(kzVec3d q, const kzVec3d corners[3],
                                                                     kzVec3d& weights) {
    double edges[3];
    // The per-edge distances are discarded; the tolerance is the same 1e-8 the foot-point search
    // uses.
    return recon::ProjectToTriangle(q, corners, SearchOptions().tolerance, weights, edges);
}

void CIAReconstructionSmoothEnergyFunctionCommand::CalculateProjectPoints(CBrepSolid* solid) {
    m_HitFaces.RemoveAll();
    m_HitWeights.RemoveAll();
    m_HitPoints.RemoveAll();
    if (!solid) return;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    // Every face starts at -1 so that marks from an earlier pass cannot make a vertex available;
    // InitCGM counts only marks above 0.
    for (int f = 0; f < faces.Size(); ++f) faces.GetAt(f)->SetMark(-1);

    CDSList<kzVec3d>* projected = m_pView ? &m_pView->m_ProjectedPoints : nullptr;
    // The vertex tree that Find searches exists only between this build and the release below.
    BuildMeshVertexKdTree(solid);
    int nWithout = 0;
    for (int i = 0; i < m_Points.Size(); ++i) {
        const kzVec3d p = m_Points.GetAt(i);
        const recon::FootPoint hit = m_FootPointSearch.Find(p);
        if (hit.pFace) {
            m_HitFaces.Add(hit.pFace);
            m_HitWeights.Add(hit.weights);
            // The three hit lists stay parallel, so entry i of each describes one hit. Points
            // without a foot are left out, so a hit index is not a cloud index.
            m_HitPoints.Add(p);
            hit.pFace->SetMark(1);
        } else {
            ++nWithout;
        }
        // The bound check covers a projected list shorter than the cloud.
        if (projected && i < projected->Size()) projected->SetAt(i, hit.pFace ? hit.foot : p);
    }
    ReleaseMeshVertexKdTree();
    recon::ReportFootPointFailures(nWithout);
    std::cout << "Calculate project point ok.." << '\n';
}

void CIAReconstructionSmoothEnergyFunctionCommand::InitCGM() {
    m_nAvailable = 0;
    m_VertexRowMap.clear();
    int nUnavailable = 0;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const bool available = recon::AnyFaceAround(v, [](CBrepFace* face) { return face->GetMark() > 0; });
        // Rows go out consecutively in vertex-list order, keyed by element ID: for vertices A (no
        // hit face), B and C, A gets -1, B gets 0 and C gets 1.
        m_VertexRowMap[v->GetID()] = available ? m_nAvailable++ : -1;
        if (!available) ++nUnavailable;
    }
    std::cout << "The number of vertex: " << vertices.Size() << '\n';
    std::cout << "The number of availible vertex: " << m_nAvailable << '\n';
    std::cout << "The number of inavailible vertex: " << nUnavailable << '\n';
    m_Matrix.Clear();
    m_Matrix.Initialize(m_nAvailable, m_nAvailable);
    // One extra entry, because the solver indexes from 1; entry 0 stays unused and row r lives at
    // r + 1.
    for (std::vector<double>& rhs : m_Rhs) rhs.assign(m_nAvailable + 1, 0.0);
    std::cout << "Init CGM ok..." << '\n';
}

int CIAReconstructionSmoothEnergyFunctionCommand::RowOf(unsigned int nVertexID) const {
    const auto found = m_VertexRowMap.find(nVertexID);
    return found == m_VertexRowMap.end() ? -1 : found->second;
}

void CIAReconstructionSmoothEnergyFunctionCommand::AddToMatrix(int row, int col, double value) {
    m_Matrix.AddToValue(row, col, value);
}

void CIAReconstructionSmoothEnergyFunctionCommand::AddToRhs(int row, const kzVec3d& value) {
    for (int k = 0; k < 3; ++k) m_Rhs[k][row + 1] += Component(value, k);
}

void CIAReconstructionSmoothEnergyFunctionCommand::SmoothByCGM() {
    for (int i = 0; i < m_HitFaces.Size(); ++i) {
        CBrepVertex* corners[3];
        if (!recon::TriangleCorners(m_HitFaces.GetAt(i), corners)) continue;
        const int rows[3] = {RowOf(corners[0]->GetID()), RowOf(corners[1]->GetID()), RowOf(corners[2]->GetID())};
        // A hit whose face is not a triangle, or has a corner without a row, adds nothing.
        if (rows[0] < 0 || rows[1] < 0 || rows[2] < 0) continue;
        const kzVec3d w = m_HitWeights.GetAt(i);
        const double weights[3] = {w.x(), w.y(), w.z()};
        const kzVec3d p = m_HitPoints.GetAt(i);
        // The gradient of |w0 P0 + w1 P1 + w2 P2 - p|^2 for corner j is w_j (sum of w_k P_k) - w_j
        // p. So row j gains w_j w_k in column k and w_j p on the right. With weights (0.5, 0.3,
        // 0.2), row r0 gains 0.25, 0.15 and 0.1, and 0.5 p.
        for (int j = 0; j < 3; ++j) {
            AddToMatrix(rows[j], rows[j], weights[j] * weights[j]);
            for (int k = 0; k < 3; ++k) {
                if (k != j) AddToMatrix(rows[j], rows[k], weights[k] * weights[j]);
            }
            AddToRhs(rows[j], weights[j] * p);
        }
    }
    std::cout << "Set CGM ok..." << '\n';
    for (int r = 0; r < m_nAvailable; ++r) {
        // A row whose right-hand side is zero in all three coordinates is only reported on the
        // console; the solve still runs.
        if (m_Rhs[0][r + 1] == 0.0 && m_Rhs[1][r + 1] == 0.0 && m_Rhs[2][r + 1] == 0.0) std::cout << "error..." << '\n';
    }
    if (m_nAvailable == 0) return;

    // The solve starts from the current positions: where it stops early, and
    // for a vertex that no hit weighs (a zero row), the result stays near the
    // model instead of being pulled towards the origin.
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    std::vector<double> solution[3];
    for (std::vector<double>& s : solution) s.assign(m_nAvailable + 1, 0.0);
    for (int i = 0; i < vertices.Size(); ++i) {
        const int r = RowOf(vertices.GetAt(i)->GetID());
        for (int k = 0; r >= 0 && k < 3; ++k) solution[k][r + 1] = Component(vertices.GetAt(i)->GetPosition(), k);
    }
    CSparseMatrix transpose;
    // linbcg takes the matrix and its transpose.
    m_Matrix.Transpose(transpose);
    for (int k = 0; k < 3; ++k) {
        int nIterations = 0;
        double error = 0.0;
        // Each coordinate is solved on its own with the shared matrix, up to kIterationLimit steps
        // or kTolerance.
        linbcg(&m_Matrix, &transpose, m_nAvailable, m_Rhs[k].data(), solution[k].data(), 3, kTolerance,
               kIterationLimit, &nIterations, &error);
        std::printf("Iteration Step = %d, Estimated Error = %12.10lf\n", nIterations, error);
    }
    std::fflush(stdout);
    for (int i = 0; i < vertices.Size(); ++i) {
        const int r = RowOf(vertices.GetAt(i)->GetID());
        // Only vertices with a row move; all others keep their positions.
        if (r >= 0) vertices.GetAt(i)->SetPosition(kzVec3d(solution[0][r + 1], solution[1][r + 1], solution[2][r + 1]));
    }
    m_pSolid->UpdateNormals();
}

// The term of vertex v: |(1/n) (sum of v's ring neighbours) - t|^2 with t v's
// position when the term is added. Neighbours without a row do not move:
// their part goes to the right-hand side instead of the matrix.
void CIAReconstructionSmoothEnergyFunctionCommand::AddUmbrellaTerm() {
    if (!m_pSolid) return;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const int n = v->ComputeValence();
        if (n <= 0) continue;
        const double nn = static_cast<double>(n * n);
        const std::vector<CBrepVertex*> ring = recon::RingNeighbours(v);
        kzVec3d fixed;  // sum of the neighbours that keep their places
        for (CBrepVertex* b : ring) {
            if (RowOf(b->GetID()) < 0) fixed += b->GetPosition();
        }
        // Setting the gradient for a movable neighbour a to zero gives (1/n^2) times the sum of
        // the movable P_b, equal to (1/n) t - (1/n^2) times fixed. For n = 4, each movable pair
        // adds 1/16, and the right side is 0.25 t - fixed/16.
        const kzVec3d target = (1.0 / n) * v->GetPosition() - (1.0 / nn) * fixed;
        for (CBrepVertex* a : ring) {
            const int ra = RowOf(a->GetID());
            if (ra < 0) continue;
            for (CBrepVertex* b : ring) {
                const int rb = RowOf(b->GetID());
                if (rb >= 0) AddToMatrix(ra, rb, 1.0 / nn);
            }
            AddToRhs(ra, target);
        }
    }
}
