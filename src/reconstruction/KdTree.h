#pragma once
// A kd-tree over 3-D points for exact k-nearest-neighbour queries, on ANN:
// bucket size 1, the sliding-midpoint split, error bound 0.
//
// The tree owns its copy of the points. A query never asks ANN for more
// neighbours than the tree holds (ANN would end the process), and an empty
// tree answers every query with no neighbour. ANN keeps a shared leaf that
// annClose frees; it is freed when the last tree of the process goes.
// ANN searches through globals: one query at a time.

#include "math/DSList.h"
#include "math/kzVec3d.h"

class ANNkd_tree;
class CBrepSolid;

class CKdTree {
public:
    CKdTree();
    ~CKdTree();
    CKdTree(const CKdTree&) = delete;
    CKdTree& operator=(const CKdTree&) = delete;

    // Builds over the points (copied); a tree built before is released first.
    void Build(const CDSList<kzVec3d>& points);
    void Build(const kzVec3d* points, int n);
    // Over the solid's vertex positions, point i = vertex i of its list.
    void BuildFromVertices(CBrepSolid* solid);
    void Release();

    bool IsBuilt() const { return m_pTree != nullptr; }
    int Size() const { return m_nPoints; }

    // The min(k, Size()) nearest points of q, nearest first: their indices
    // and squared distances. Returns how many were written.
    int Search(const kzVec3d& q, int k, int* indices, double* squaredDistances) const;
    // Point i as the tree holds it.
    kzVec3d Point(int i) const;

private:
    double** m_pAnnPoints = nullptr;  // ANN point array
    ANNkd_tree* m_pTree = nullptr;
    int m_nPoints = 0;
};
