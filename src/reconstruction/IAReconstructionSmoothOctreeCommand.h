#pragma once
// The space-partition command: normalises the model, reads the point cloud
// Data\bunny.txta, normalises it, adds it to the renderer's cloud overlay
// and builds an octree over it (root box [-1, 1]^3, split while a node holds
// at least 10 points and is at most 8 deep) for the octree overlay.
//
// Nothing in the program creates it: its menu entry has no handler. A caller
// hands it the scene manager and the renderer through the setters. Without a
// model, or when the cloud cannot be read, it changes nothing (after a
// message). It owns its octree nodes and deletes them when destroyed.

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "reconstruction/PointOctree.h"

class CBrepSolid;
class CGlint3DView;
class CMANSceneManager;

class CIAReconstructionSmoothOctreeCommand : public CIACommand {
public:
    CIAReconstructionSmoothOctreeCommand();
    ~CIAReconstructionSmoothOctreeCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    void NormalizeMesh();
    // Reads the cloud into m_Points (replacing it); false after a message.
    bool LoadPointCloud();
    void NormalizePointCloud();
    void BuildOctree();

    CBrepSolid* GetSolid() const { return m_pSolid; }
    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }
    COCTNODE* GetOctreeRoot() const { return m_Octree.GetRoot(); }
    const CDSList<COCTNODE*>& GetOctreeNodes() const { return m_Octree.GetNodes(); }

private:
    CBrepSolid* m_pSolid;
    CGlint3DView* m_pView;
    CDSList<kzVec3d> m_Points;
    CMANSceneManager* m_pSceneManager;
    CPointOctree m_Octree;
};
