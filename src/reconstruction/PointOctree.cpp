/*
 * Builds and owns an octree over a point list. Build resets the tree and makes a root holding the
 * parameter box and all the points. SubdivideNode then splits nodes recursively through MakeChild,
 * which records each new node in m_OctreeNodes so that Clear can delete them all. Child boxes are
 * cut from the parent's maximum corner using kChildOffset. Points are shared out by the closed
 * float-box test in IsPointInNode.
 */
#include "reconstruction/PointOctree.h"

#include <iostream>

#include "reconstruction/FloatRounding.h"

// Each set lists the maximum corner, the minimum corner, the depth limit and the point threshold,
// in that order.
const OctreeParameters CPointOctree::kInitialMesh = {
    kzVec3f(1.2f, 1.2f, 1.0f), kzVec3f(-1.2f, -1.2f, -1.0f), 8, 20};
const OctreeParameters CPointOctree::kSpacePartition = {
    kzVec3f(1.0f, 1.0f, 1.0f), kzVec3f(-1.0f, -1.0f, -1.0f), 8, 10};
const OctreeParameters CPointOctree::kHierarchical = {
    kzVec3f(1.0f, 1.0f, 1.0f), kzVec3f(-1.0f, -1.0f, -1.0f), 5, 100};

namespace {

// Which half sizes child n subtracts from its parent's maximum corner (x, y, z).
const bool kChildOffset[8][3] = {
    {false, false, false}, {false, false, true}, {true, false, true}, {true, false, false},
    {false, true, false},  {false, true, true},  {true, true, true},  {true, true, false},
};

kzVec3d Widen(const kzVec3f& v) {
    return kzVec3d(v.x(), v.y(), v.z());
}

}  // namespace

CPointOctree::CPointOctree(const OctreeParameters& parameters) : m_Parameters(parameters) {}

CPointOctree::~CPointOctree() {
    Clear();
}

// Nodes are deleted through the flat list, not by walking the tree, and the root is reset so that
// GetRoot cannot hand out a deleted node.
void CPointOctree::Clear() {
    for (int i = 0; i < m_OctreeNodes.Size(); ++i) delete m_OctreeNodes.GetAt(i);
    m_OctreeNodes.RemoveAll();
    m_pRoot = nullptr;
}

COCTNODE* CPointOctree::Build(const CDSList<kzVec3d>& points) {
    Clear();
    m_pRoot = new COCTNODE;
    m_OctreeNodes.Add(m_pRoot);
    m_pRoot->m_MaxCorner = Widen(m_Parameters.maxCorner);
    m_pRoot->m_MinCorner = Widen(m_Parameters.minCorner);
    m_pRoot->m_nDepth = 1;
    // The root takes the whole list untested: a point outside the root box stays in the root but
    // reaches no child.
    m_pRoot->m_Points = points;
    std::cout << "total face number:" << m_pRoot->m_Points.Size() << std::endl;
    SubdivideNode(m_pRoot, m_Parameters.nDepthLimit, m_Parameters.nPointThreshold);
    return m_pRoot;
}

namespace {

// Whether the list holds two or more points with exactly the same
// coordinates (not the vectors' tolerant ==: points apart, however little,
// are split as they always were).
bool AllCoincide(const CDSList<kzVec3d>& points) {
    if (points.Size() < 2) return false;
    const kzVec3d& first = points.GetAt(0);
    for (int i = 1; i < points.Size(); ++i) {
        const kzVec3d& p = points.GetAt(i);
        if (p.x() != first.x() || p.y() != first.y() || p.z() != first.z()) return false;
    }
    return true;
}

}  // namespace

void CPointOctree::SubdivideNode(COCTNODE* node, int nDepthLimit, int nPointThreshold) {
    // With kInitialMesh (8, 20), a node of 19 points stays a leaf, and a depth-8 node still splits
    // into depth-9 children, which are never split themselves.
    if (node->m_Points.Size() < nPointThreshold || node->m_nDepth > nDepthLimit) return;
    // No split separates points at one place: each child on whose box they
    // lie would get all of them again, down to the depth limit.
    if (AllCoincide(node->m_Points)) return;
    // The node keeps its own point list after the split; only the leaf flag changes.
    node->m_bLeaf = false;
    for (int n = 0; n < 8; ++n) {
        COCTNODE* child = MakeChild(node, n);
        const kzVec3f maxCorner(child->m_MaxCorner);
        const kzVec3f minCorner(child->m_MinCorner);
        for (int p = 0; p < node->m_Points.Size(); ++p) {
            const kzVec3d point = node->m_Points.GetAt(p);
            if (IsPointInNode(point, maxCorner, minCorner)) child->m_Points.Add(point);
        }
        // Recursing before the next child is made gives m_OctreeNodes its depth-first pre-order.
        SubdivideNode(child, nDepthLimit, nPointThreshold);
    }
}

COCTNODE* CPointOctree::MakeChild(COCTNODE* parent, int n) {
    const kzVec3d& max = parent->m_MaxCorner;
    const kzVec3d& min = parent->m_MinCorner;
    // With the root box (+-1)^3 each half size is 1, so child 2 gets maximum (0, 1, 0) and minimum
    // (-1, 0, -1).
    const double half[3] = {NarrowToFloat((max.x() - min.x()) / 2),
                            NarrowToFloat((max.y() - min.y()) / 2),
                            NarrowToFloat((max.z() - min.z()) / 2)};
    COCTNODE* child = new COCTNODE;
    m_OctreeNodes.Add(child);
    child->m_pParent = parent;
    parent->m_pChildren[n] = child;
    child->m_MaxCorner = kzVec3d(max.x() - (kChildOffset[n][0] ? half[0] : 0.0),
                                 max.y() - (kChildOffset[n][1] ? half[1] : 0.0),
                                 max.z() - (kChildOffset[n][2] ? half[2] : 0.0));
    // Deriving the minimum corner from the maximum corner keeps every child box exactly half-size
    // on each axis.
    child->m_MinCorner = child->m_MaxCorner - kzVec3d(half[0], half[1], half[2]);
    child->m_nDepth = parent->m_nDepth + 1;
    return child;
}

bool CPointOctree::IsPointInNode(const kzVec3d& p, const kzVec3f& maxCorner,
                                 const kzVec3f& minCorner) {
    // The test is inclusive on both sides, so a point at x = 0 passes for both children that meet
    // at x = 0.
    return maxCorner.x() >= p.x() && p.x() >= minCorner.x() && maxCorner.y() >= p.y() &&
           p.y() >= minCorner.y() && maxCorner.z() >= p.z() && p.z() >= minCorner.z();
}

// Unlike MakeChild, the offsets here are the node's full extents, giving the corners of the node's
// own box.
void CPointOctree::GetNodeCorners(const COCTNODE* node, kzVec3d corners[8]) {
    const kzVec3d& max = node->m_MaxCorner;
    const kzVec3d size = max - node->m_MinCorner;
    for (int c = 0; c < 8; ++c) {
        corners[c] = kzVec3d(max.x() - (kChildOffset[c][0] ? size.x() : 0.0),
                             max.y() - (kChildOffset[c][1] ? size.y() : 0.0),
                             max.z() - (kChildOffset[c][2] ? size.z() : 0.0));
    }
}
