/*
 * Measures triangle quality on the solid of the scene root's first child. Execute picks that solid
 * and normalises its vertex positions through meshops. ComputeEdgeQuality then uses the stored
 * solid, so Execute must run first.
 */
#include "processing/IATriangleQualityCommand.h"

#include "model/DSBrep.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/Debug.h"
#include "processing/MeshChecks.h"
#include "processing/MeshSwapRoutines.h"

CIATriangleQualityCommand::CIATriangleQualityCommand() = default;

CIATriangleQualityCommand::~CIATriangleQualityCommand() = default;

void CIATriangleQualityCommand::Execute() {
    if (!m_pSceneManager) return;
    CSceneGroup* root = m_pSceneManager->GetRoot();
    if (!root || root->GetChildren().Size() == 0) return;
    // Only the first child is looked at. If it is not a leaf or has no solid, m_pSolid keeps
    // whatever it held before.
    auto* leaf = dynamic_cast<CSceneLeaf*>(root->GetChildren().GetAt(0));
    if (!leaf || !leaf->GetSolid()) return;
    m_pSolid = leaf->GetSolid();
    NormalizeMesh();
}

double CIATriangleQualityCommand::NormalizeMesh() {
    GS_ASSERT(m_pSolid != nullptr);
    if (!m_pSolid) return 1.0;
    return meshops::NormalizeMesh(m_pSolid);
}

void CIATriangleQualityCommand::ComputeEdgeQuality() {
    if (!m_pSolid) return;
    CDSList<CBrepEdge*>& edges = m_pSolid->GetEdgeList();
    for (int i = 0; i < edges.Size(); ++i) {
        EdgeQuality quality;
        // The return value is dropped, so border edges are skipped silently and every measure is
        // lost.
        ComputeEdgeQuality(edges.GetAt(i), quality);
    }
}

bool CIATriangleQualityCommand::ComputeEdgeQuality(CBrepEdge* e, EdgeQuality& quality) {
    meshops::EdgeQuad quad;
    if (!meshops::GetEdgeQuad(e, quad)) return false;
    quad.f1->ComputeNormal();
    quad.f2->ComputeNormal();
    const kzVec3d& A = quad.a->m_Position;
    const kzVec3d& B = quad.b->m_Position;
    const kzVec3d& C = quad.c->m_Position;
    const kzVec3d& D = quad.d->m_Position;
    // Before the flip the two triangles share edge ab; after it they share cd. An equilateral
    // triangle of side 1 measures 1 / (√3/2) ≈ 1.155, so a pair of them sums to about 2.31.
    quality.before = meshops::TriangleShapeMeasure(A, B, C) + meshops::TriangleShapeMeasure(A, B, D);
    quality.after = meshops::TriangleShapeMeasure(A, C, D) + meshops::TriangleShapeMeasure(B, C, D);
    return true;
}
