/*
 * Loads a point cloud, normalises it and the model, and appends the cloud to the renderer's
 * overlay. It then builds a space-partition octree over the cloud, whose root Execute hands to the
 * renderer. The model and cloud are checked before m_pSolid is stored, so a failure leaves the
 * command's state as it was.
 */
#include "reconstruction/IAReconstructionSmoothOctreeCommand.h"

#include "interaction/Glint3DView.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/ReconstructionModel.h"

CIAReconstructionSmoothOctreeCommand::CIAReconstructionSmoothOctreeCommand()
    : m_pSolid(nullptr),
      m_pView(nullptr),
      m_pSceneManager(nullptr),
      m_Octree(CPointOctree::kSpacePartition) {}

CIAReconstructionSmoothOctreeCommand::~CIAReconstructionSmoothOctreeCommand() = default;

void CIAReconstructionSmoothOctreeCommand::Execute() {
    CBrepSolid* solid = recon::FindModel(m_pSceneManager);
    if (solid == nullptr || !LoadPointCloud()) return;
    m_pSolid = solid;
    NormalizeMesh();
    NormalizePointCloud();
    recon::ShowPointCloud(m_pView, m_Points, recon::CloudDisplay::kAppend);
    BuildOctree();
    // The renderer keeps a pointer into nodes this command's octree owns.
    if (m_pView != nullptr) m_pView->m_pOctreeRoot = m_Octree.GetRoot();
}

void CIAReconstructionSmoothOctreeCommand::NormalizeMesh() {
    recon::NormalizeMesh(m_pSolid);
}

bool CIAReconstructionSmoothOctreeCommand::LoadPointCloud() {
    recon::CloudFileOptions options;
    options.pPath = "Data\\bunny.txta";
    CDSList<kzVec3d> points;
    // The cloud is read into a local list, so m_Points changes only when the read succeeds.
    if (!recon::LoadPointCloud(options, points, nullptr)) return false;
    m_Points = points;
    return true;
}

void CIAReconstructionSmoothOctreeCommand::NormalizePointCloud() {
    recon::NormalizePoints(m_Points);
}

void CIAReconstructionSmoothOctreeCommand::BuildOctree() {
    m_Octree.Build(m_Points);
}
