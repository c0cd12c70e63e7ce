// The two-step command's edge-swapping variants. The combined criterion, the
// projection test, the swap and the priority loop are the optimisation
// command's (processing/MeshSwapRoutines, PrioritySwapLoop); what is the
// two-step command's own are the fold-repair criterion, the loop's threshold
// and its console lines.

#include <iostream>

#include "math/kzCommon.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "processing/MeshSwapRoutines.h"
#include "processing/PrioritySwapLoop.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"

namespace {

// Faces meeting at a fold sharper than this are unfolded by a swap.
const double kFoldRepairLimit = 110 * DEG2RAD;
constexpr double kMinNormalLength = 1e-8;
// The loop stops at priorities of 0.001 (in single precision) or less.
const double kStackThreshold = static_cast<double>(0.001f);
// Swaps per edge before the loop is taken to be cycling.
constexpr long long kSwapsPerEdge = 10;

// The fold-repair criterion of SwapEdgesByAngle.
meshops::SwapDecision FoldRepairDecision(CBrepEdge* e) {
    meshops::EdgeQuad quad;
    if (!meshops::GetEdgeQuad(e, quad)) return meshops::SwapDecision::kPassOver;
    const kzVec3d& a = quad.a->GetPosition();
    const kzVec3d& b = quad.b->GetPosition();
    const kzVec3d& c = quad.c->GetPosition();
    const kzVec3d& d = quad.d->GetPosition();
    kzVec3d Y = (a - c).Cross(b - c);  // f1's normal from its corners
    kzVec3d X = (b - d).Cross(a - d);  // f2's
    if (Y.Length() <= kMinNormalLength || X.Length() <= kMinNormalLength)
        return meshops::SwapDecision::kPassOver;
    Y.Normalize();
    X.Normalize();
    // A swap that would leave a vertex of valence 2, or join corners that are
    // joined already, breaks the model: such an edge stays.
    if (!meshops::IsSwappable(quad) || quad.a->ComputeValence() <= 3 ||
        quad.b->ComputeValence() <= 3)
        return meshops::SwapDecision::kKeep;
    const kzVec3d N1 = quad.f1->ComputeNormal();
    const kzVec3d N2 = quad.f2->ComputeNormal();
    if (!(meshops::AngleBetween(N1, N2) > kFoldRepairLimit)) return meshops::SwapDecision::kKeep;
    if (!((d - b).Dot(N1) >= 0 || (c - a).Dot(N2) >= 0)) return meshops::SwapDecision::kKeep;
    const kzVec3d adb[3] = {a, d, b};
    const kzVec3d abc[3] = {a, b, c};
    if (meshops::IsProjectionInTriangle(c, adb, X) || meshops::IsProjectionInTriangle(d, abc, Y))
        return meshops::SwapDecision::kSwap;
    return meshops::SwapDecision::kKeep;
}

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::SwapEdges(CBrepSolid* solid) {
    meshops::SwapEdges(m_pElementManager, solid, meshops::SweepLines::kWithSwapCount);
}

bool CIAReconstructionSmoothTwoStepCommand::NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2) {
    return meshops::NeedSwapEdge(he1, he2);
}

bool CIAReconstructionSmoothTwoStepCommand::IsProjectionInTriangle(kzVec3d p,
                                                                   const kzVec3d triangle[3],
                                                                   kzVec3d n) {
    return meshops::IsProjectionInTriangle(p, triangle, n);
}

void CIAReconstructionSmoothTwoStepCommand::SwapEdgesByAngle(CBrepSolid* solid) {
    meshops::SwapEdges(m_pElementManager, solid, meshops::SweepLines::kWithSwapCount,
                       FoldRepairDecision);
}

// ---- The priority loop ----------------------------------------------------

void CIAReconstructionSmoothTwoStepCommand::swapEdgesByStack() {
    m_EdgeStack.Clear();
    if (!m_pSolid || !m_pElementManager) return;
    initializeEdgeStack();
    const long long limit = kSwapsPerEdge * m_pSolid->GetEdgeList().Size();
    meshops::RunPrioritySwaps(*this, m_pElementManager, m_pSolid, m_EdgeStack, kStackThreshold,
                              limit, "Two-step", [this] {
                                  std::cout << "The current max value: "
                                            << (m_EdgeStack.IsEmpty() ? 0.0
                                                                      : m_EdgeStack.Top().key)
                                            << '\n';
                              });
}

void CIAReconstructionSmoothTwoStepCommand::initializeEdgeStack() {
    if (!m_pSolid) return;
    meshops::CEdgePriorityPass pass;
    meshops::InitializeEdgeStack(m_EdgeStack, m_pSolid, [&pass](CBrepEdge* e) { return pass.Priority(e); });
    std::cout << "After initializeEdgeStack...\n";
    std::cout << "Size of edge stack: " << m_EdgeStack.Size() << '\n';
}

void CIAReconstructionSmoothTwoStepCommand::updateEdgeStack(CDSList<unsigned int>& list) {
    meshops::UpdateEdgeStack(m_EdgeStack, list, [this](uint32_t id) {
        return computeEdgePriority(m_pElementManager->GetEdge(id));
    });
    if (list.Size() == 0)
        std::cout << "The size of edge stack (after update): " << m_EdgeStack.Size() << '\n';
}

CDSList<unsigned int> CIAReconstructionSmoothTwoStepCommand::getEdgesForUpdate(CBrepEdge* e) {
    CDSList<unsigned int> ids = meshops::GetEdgesForUpdate(e);
    for (int i = 0; i < ids.Size(); ++i) std::cout << "Edges for update: " << ids.GetAt(i) << '\n';
    return ids;
}

CBrepEdge* CIAReconstructionSmoothTwoStepCommand::swapEdge(CBrepEdge* e) {
    return meshops::SwapEdge(m_pElementManager, e);
}

double CIAReconstructionSmoothTwoStepCommand::computeEdgePriority(CBrepEdge* e) {
    return meshops::ComputeEdgePriority(e);
}
