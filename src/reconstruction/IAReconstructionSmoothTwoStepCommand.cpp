// The two-step command's run and its toolbar continuation; the steps and the
// routines nothing calls are in the IAReconstructionSmoothTwoStepCommand*.cpp
// files beside this one.

#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/DataPath.h"
#include "platform/MessageBox.h"
#include "platform/TickCount.h"
#include "processing/MeshChecks.h"
#include "reconstruction/KdTree.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionModel.h"

namespace {

const char kCloudFile[] = "Data\\bunny.txta";

// The workspace keeps its last two-step command as a plain command.
template <void (CIAReconstructionSmoothTwoStepCommand::*Operation)()>
void Continue(CIACommand* command) {
    // A command of another type makes the toolbar operation a no-op.
    if (auto* twoStep = dynamic_cast<CIAReconstructionSmoothTwoStepCommand*>(command))
        (twoStep->*Operation)();
}

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::RegisterContinuation() {
    CWorkspace::TwoStepOperations operations;
    operations.pfnRefineOnce = Continue<&CIAReconstructionSmoothTwoStepCommand::RefineOnce>;
    operations.pfnUpdateMesh = Continue<&CIAReconstructionSmoothTwoStepCommand::UpdateMesh>;
    operations.pfnRestoreMesh = Continue<&CIAReconstructionSmoothTwoStepCommand::RestoreMesh>;
    // The fourth operation tells the workspace whether its last command still has a live model.
    operations.pfnWentThrough = [](const CIACommand* command) {
        auto* twoStep = dynamic_cast<const CIAReconstructionSmoothTwoStepCommand*>(command);
        return twoStep != nullptr && twoStep->HasModel();
    };
    CWorkspace::RegisterTwoStepOperations(operations);
}

CIAReconstructionSmoothTwoStepCommand::CIAReconstructionSmoothTwoStepCommand() = default;

CIAReconstructionSmoothTwoStepCommand::~CIAReconstructionSmoothTwoStepCommand() {
    for (double*& rhs : m_pRhs) {
        delete[] rhs;
        rhs = nullptr;
    }
    m_Matrix.Clear();
}

void CIAReconstructionSmoothTwoStepCommand::SetSolid(CBrepSolid* pSolid) {
    m_pSolid = pSolid;
    // Recording the element manager's clear count lets HasModel detect a later clear.
    m_nClearCount = m_pElementManager ? m_pElementManager->GetClearCount() : 0;
    m_bExecuted = pSolid != nullptr;
}

void CIAReconstructionSmoothTwoStepCommand::SetPoints(const CDSList<kzVec3d>& points) {
    m_Points = points;
    m_PointOwner.RemoveAll();
    m_PointOwner.SetSize(m_Points.Size());
    // -1 marks a cloud point that no vertex owns yet.
    for (int i = 0; i < m_PointOwner.Size(); ++i) m_PointOwner.SetAt(i, -1);
}

bool CIAReconstructionSmoothTwoStepCommand::HasModel() const {
    return m_bExecuted && m_pSolid && m_pElementManager &&
           m_pElementManager->GetClearCount() == m_nClearCount;
}

void CIAReconstructionSmoothTwoStepCommand::Execute() {
    CBrepSolid* model = recon::FindModel(m_pSceneManager);
    if (!model || !m_pElementManager) return;
    // The cloud is checked before anything changes, so that a refused cloud
    // leaves the model and the overlays as they were.
    if (!LoadPointCloud()) return;
    // Step 1 needs kCandidates (16) neighbours per vertex. The cloud is emptied on refusal because
    // LoadPointCloud appends, and a later run must not start with the rejected points.
    if (m_Points.Size() < kCandidates) {
        platform::AppMessageBox("点云文件 " + platform::ResolveDataPath(kCloudFile) + " 只有 " +
                                std::to_string(m_Points.Size()) +
                                " 个点，两步对应算法至少需要 " +
                                std::to_string(kCandidates) + " 个。");
        m_Points.RemoveAll();
        return;
    }
    // SetSolid comes before NormalizeMesh, which works on m_pSolid.
    SetSolid(model);
    NormalizeMesh();
    NormalizePointCloud();

    if (m_pView) {
        // The projection lines join entries of equal index in the two
        // lists: what other commands left there is evened out first (with
        // lines of no length), so that this cloud's entries pair up.
        CDSList<kzVec3d>& cloud = m_pView->m_PointCloud;
        CDSList<kzVec3d>& projected = m_pView->m_ProjectedPoints;
        while (projected.Size() < cloud.Size()) projected.Add(cloud.GetAt(projected.Size()));
        while (cloud.Size() < projected.Size()) cloud.Add(projected.GetAt(cloud.Size()));
        m_nOverlayBase = projected.Size();
        recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kAppend);
        projected.Append(m_Points);
    }
    // Owners are resized to the cloud and all reset to -1 before step 1 assigns them.
    m_PointOwner.RemoveAll();
    m_PointOwner.SetSize(m_Points.Size());
    for (int i = 0; i < m_PointOwner.Size(); ++i) m_PointOwner.SetAt(i, -1);

    // RefineInitMesh builds the vertex-to-point correspondence that UpdateMesh then applies.
    RefineInitMesh();
    UpdateMesh();
    m_pSolid->UpdateNormals();
}

bool CIAReconstructionSmoothTwoStepCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = kCloudFile;
    return recon::LoadPointCloud(options, m_Points, nullptr);
}

void CIAReconstructionSmoothTwoStepCommand::NormalizePointCloud() { recon::NormalizePoints(m_Points); }

double CIAReconstructionSmoothTwoStepCommand::NormalizeMesh() { return recon::NormalizeMesh(m_pSolid); }

void CIAReconstructionSmoothTwoStepCommand::SetProjectedPoint(int i, const kzVec3d& position) {
    if (!m_pView) return;
    CDSList<kzVec3d>& projected = m_pView->m_ProjectedPoints;
    // Offsets cloud index i by the base of this run; indices outside the overlay are ignored.
    const int at = m_nOverlayBase + i;
    if (at >= 0 && at < projected.Size()) projected.SetAt(at, position);
}

CBrepVertex* CIAReconstructionSmoothTwoStepCommand::LiveVertex(int id) const {
    if (!m_pElementManager || id < 0) return nullptr;
    // Looked up directly: a vertex a collapse removed leaves an empty slot,
    // which the manager's lookup would announce in a message box.
    CDSList<CBrepVertex*>& vertices = m_pElementManager->GetVertexList();
    // The slot may hold null when its vertex was collapsed away.
    return id < vertices.Size() ? vertices.GetAt(id) : nullptr;
}

// ---- Toolbar continuation ---------------------------------------------------

void CIAReconstructionSmoothTwoStepCommand::ShowSeconds(unsigned int startTicks) const {
    // Unsigned subtraction gives the right elapsed time even across one wrap of the tick counter.
    const unsigned int elapsed = platform::GetTickCount() - startTicks;
    char text[32];
    // Milliseconds become seconds with two decimals: 1234 shows "1.23".
    std::snprintf(text, sizeof text, "%.2f", elapsed / 1000.0);
    platform::AppMessageBox(text, platform::kMbOk);
}

// The three step-2 stages run in this order, and each one is timed with its own message box.
void CIAReconstructionSmoothTwoStepCommand::RefineOnce() {
    if (!HasModel()) return;
    unsigned int start = platform::GetTickCount();
    CalculateFootPoints(m_pSolid);
    ShowSeconds(start);
    start = platform::GetTickCount();
    SelectFacePoints(m_pSolid);
    ShowSeconds(start);
    start = platform::GetTickCount();
    SubdivideByFacePoints(m_pSolid);
    ShowSeconds(start);

    // A failed check only shows a message; the vertices are still moved.
    if (!CheckSelfIntersection(m_pSolid)) platform::AppMessageBox("After sub Self Intersection!");
    UpdateMesh();
    if (!CheckSelfIntersection(m_pSolid)) platform::AppMessageBox("After update Self Intersection!");
    m_pSolid->UpdateNormals();
}

void CIAReconstructionSmoothTwoStepCommand::UpdateMesh() {
    if (!HasModel()) return;
    m_SavedPositions.RemoveAll();
    // One position is saved per live vertex, in the map's ID order, even when its cloud index is
    // out of range. RestoreMesh walks the same order and skips the same vertices, so the k-th
    // saved position pairs with the k-th live vertex.
    for (const auto& [id, c] : m_VertexPointMap) {
        CBrepVertex* v = LiveVertex(id);
        if (!v) continue;
        m_SavedPositions.Add(v->GetPosition());
        if (c >= 0 && c < m_Points.Size()) v->SetPosition(m_Points.GetAt(c));
    }
    m_pSolid->UpdateNormals();
}

void CIAReconstructionSmoothTwoStepCommand::RestoreMesh() {
    if (!HasModel()) return;
    int k = 0;
    for (const auto& [id, c] : m_VertexPointMap) {
        (void)c;
        CBrepVertex* v = LiveVertex(id);
        if (!v) continue;
        // The list holds what the last UpdateMesh saved; vertices that came
        // into the correspondence since then have nothing to go back to.
        if (k >= m_SavedPositions.Size()) break;
        v->SetPosition(m_SavedPositions.GetAt(k++));
    }
    m_pSolid->UpdateNormals();
}

bool CIAReconstructionSmoothTwoStepCommand::CheckSelfIntersection(CBrepSolid* solid) {
    return meshops::CheckSelfIntersection(solid);
}

// ---- Nearest-neighbour searches -----------------------------------------------

void CIAReconstructionSmoothTwoStepCommand::BuildPointCloudKdTree() {
    // The point tree and the vertex tree share one slot, so building either one drops the other.
    m_pKdTree = std::make_unique<CKdTree>();
    m_pKdTree->Build(m_Points);
    std::cout << "\nPoints Cloud ANN Init is OK\n";
}

void CIAReconstructionSmoothTwoStepCommand::ReleasePointCloudKdTree() { m_pKdTree.reset(); }

void CIAReconstructionSmoothTwoStepCommand::BuildMeshVertexKdTree(CBrepSolid* solid) {
    m_pKdTree = std::make_unique<CKdTree>();
    m_pKdTree->BuildFromVertices(solid);
}

void CIAReconstructionSmoothTwoStepCommand::ReleaseMeshVertexKdTree() { m_pKdTree.reset(); }

int CIAReconstructionSmoothTwoStepCommand::Nearest(const kzVec3d& q, int k, int* indices,
                                                    double* distances) const {
    // With no tree built, the search finds nothing and returns 0.
    return m_pKdTree ? m_pKdTree->Search(q, k, indices, distances) : 0;
}
