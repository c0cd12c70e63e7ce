/*
 * Builds an ANN kd-tree over a private copy of 3-D points and answers k-nearest-neighbour queries
 * on it. Each Build overload ends in the pointer overload. That overload releases any earlier
 * tree, copies the coordinates into an ANN point array and counts the new tree in the process-wide
 * counter. Release undoes all three. Indices returned by Search refer to that copy, which Point
 * reads back.
 */
#include "reconstruction/KdTree.h"

#include <ANN/ANN.h>

#include <algorithm>
#include <vector>

#include "model/DSBrep.h"

namespace {

// Trees alive in the process; annClose frees ANN's shared leaf, which every
// tree of bucket size 1 points to, so it may only run when none is left.
int g_nLiveTrees = 0;

}  // namespace

CKdTree::CKdTree() = default;

CKdTree::~CKdTree() { Release(); }

void CKdTree::Build(const CDSList<kzVec3d>& points) {
    std::vector<kzVec3d> copy;
    copy.reserve(points.Size());
    for (int i = 0; i < points.Size(); ++i) copy.push_back(points.GetAt(i));
    Build(copy.data(), static_cast<int>(copy.size()));
}

void CKdTree::Build(const kzVec3d* points, int n) {
    Release();
    // With n <= 0 the tree stays released: IsBuilt is false, Size is 0 and Search returns 0.
    if (n <= 0) return;
    m_pAnnPoints = annAllocPts(n, 3);
    for (int i = 0; i < n; ++i) {
        m_pAnnPoints[i][0] = points[i].x();
        m_pAnnPoints[i][1] = points[i].y();
        m_pAnnPoints[i][2] = points[i].z();
    }
    m_nPoints = n;
    m_pTree = new ANNkd_tree(m_pAnnPoints, n, 3, 1, ANN_KD_SUGGEST);
    // The counter rises only when a tree is created, which is why Release decrements it only when
    // m_pTree was set.
    ++g_nLiveTrees;
}

void CKdTree::BuildFromVertices(CBrepSolid* solid) {
    std::vector<kzVec3d> positions;
    // A null solid gives an empty build, which still releases any earlier tree.
    if (solid) {
        CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
        positions.reserve(vertices.Size());
        for (int i = 0; i < vertices.Size(); ++i) positions.push_back(vertices.GetAt(i)->GetPosition());
    }
    Build(positions.data(), static_cast<int>(positions.size()));
}

void CKdTree::Release() {
    if (m_pTree) {
        delete m_pTree;
        m_pTree = nullptr;
        if (--g_nLiveTrees == 0) annClose();
    }
    if (m_pAnnPoints) annDeallocPts(m_pAnnPoints);
    m_pAnnPoints = nullptr;
    m_nPoints = 0;
}

int CKdTree::Search(const kzVec3d& q, int k, int* indices, double* squaredDistances) const {
    // The output arrays need room for min(k, Size()) entries; k = 5 on a 3-point tree asks ANN for
    // 3 and returns 3.
    const int n = std::min(k, m_nPoints);
    if (!m_pTree || n <= 0) return 0;
    double point[3] = {q.x(), q.y(), q.z()};
    m_pTree->annkSearch(point, n, indices, squaredDistances, 0.0);
    return n;
}

// There is no range check: i must lie in 0 .. Size() - 1 of a built tree.
kzVec3d CKdTree::Point(int i) const {
    return kzVec3d(m_pAnnPoints[i][0], m_pAnnPoints[i][1], m_pAnnPoints[i][2]);
}
