#pragma once
// An octree over a point cloud, built by splitting a box into its eight
// octants while it holds many points and is not too deep. The initial-mesh,
// space-partition and hierarchical-subdivision commands each build one, with
// their own root box and limits (the parameter sets below).
//
// Boxes are closed: a point on a face shared by two children goes into both,
// so the children's counts can add up to more than their parent's. The root
// takes every point without a test. Every node keeps its own point list.
//
// The tree owns its nodes and deletes them all when it is destroyed or
// rebuilt; a renderer that draws the tree must let go of the root first.

#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "model/OCTNODE.h"

struct OctreeParameters {
    kzVec3f maxCorner;     // root box, single precision as the tree compares
    kzVec3f minCorner;
    int nDepthLimit;       // a node deeper than this is never split (root: 1)
    int nPointThreshold;   // a node with fewer points is never split
};

class CPointOctree {
public:
    static const OctreeParameters kInitialMesh;    // (+-1.2, +-1.2, +-1), 8, 20
    static const OctreeParameters kSpacePartition; // (+-1)^3, 8, 10
    static const OctreeParameters kHierarchical;   // (+-1)^3, 5, 100

    explicit CPointOctree(const OctreeParameters& parameters);
    ~CPointOctree();
    CPointOctree(const CPointOctree&) = delete;
    CPointOctree& operator=(const CPointOctree&) = delete;

    // Deletes any previous tree, puts every point into a new root at depth 1,
    // prints "total face number:" with the root's count, and splits.
    COCTNODE* Build(const CDSList<kzVec3d>& points);

    // Splits node into eight octant children, each with the parent's points
    // that its closed box contains, and recurses into each child before the
    // next is made; nothing happens while the node holds fewer than
    // nPointThreshold points, is deeper than nDepthLimit, or holds points
    // that all coincide (no split could separate them).
    void SubdivideNode(COCTNODE* node, int nDepthLimit, int nPointThreshold);

    // max >= p >= min on every axis, the float corners compared with the
    // double coordinates.
    static bool IsPointInNode(const kzVec3d& p, const kzVec3f& maxCorner, const kzVec3f& minCorner);

    // The eight corners of node's box, maximum corner first; the seventh is
    // the minimum corner.
    static void GetNodeCorners(const COCTNODE* node, kzVec3d corners[8]);

    COCTNODE* GetRoot() const { return m_pRoot; }
    // Every node, root first, then depth-first pre-order.
    const CDSList<COCTNODE*>& GetNodes() const { return m_OctreeNodes; }
    void Clear();

private:
    COCTNODE* MakeChild(COCTNODE* parent, int n);

    OctreeParameters m_Parameters;
    COCTNODE* m_pRoot = nullptr;
    CDSList<COCTNODE*> m_OctreeNodes;
};
