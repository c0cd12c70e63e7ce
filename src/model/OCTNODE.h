#pragma once
// One node of an axis-aligned octree over a point cloud: its box, the cloud
// points inside it and, once subdivided, eight children (one per octant).
// A node does not own its children: the builder keeps every node it made and
// deletes them all.

#include "math/DSList.h"
#include "math/kzVec3d.h"

class COCTNODE {
public:
    COCTNODE() = default;
    virtual ~COCTNODE() = default;

    bool IsLeaf() const { return m_bLeaf; }
    COCTNODE* GetParent() const { return m_pParent; }

    COCTNODE* m_pParent = nullptr;
    COCTNODE* m_pChildren[8] = {};
    CDSList<kzVec3d> m_Points;
    kzVec3d m_MaxCorner;
    kzVec3d m_MinCorner;
    int m_nDepth = 0;  // set by the builder: 1 for the root
    bool m_bLeaf = true;
};
