#pragma once
// A bounding-volume tree over the faces of one solid, for the hover pick: it
// names the faces whose bounding boxes a line passes near, so that the pick
// tests those instead of every face of the model. It holds positions in
// the solid's face list and the boxes of the faces as they were when it was
// built: whoever keeps one rebuilds it after any change of the model.
//
//   CFaceRayIndex index;
//   index.Build(solid);
//   std::vector<int> near;
//   index.FacesNearLine(eye, dir, margin, near);  // ascending list positions

#include <vector>

#include "math/kzVec3d.h"

class CBrepFace;
class CBrepSolid;

class CFaceRayIndex {
public:
    void Build(CBrepSolid* pSolid);
    // The list positions, ascending, of every face whose box, widened by
    // dMargin on every side, meets the whole line eye + s * dir (s of any
    // sign), and of every face with a corner that is not a finite point.
    void FacesNearLine(const kzVec3d& eye, const kzVec3d& dir, double dMargin, std::vector<int>& out) const;
    // The largest absolute coordinate of the boxes: a scale for margins.
    double Extent() const { return m_dExtent; }

private:
    struct Box {
        double lo[3];
        double hi[3];
    };
    struct Node {
        Box box;
        int nFirst;  // leaf: first position in m_Order
        int nCount;  // leaf: number of faces; 0 for an inner node
        int nRight;  // inner node: the right child (the left one follows it)
    };

    int BuildNode(std::vector<Box>& boxes, int nFirst, int nCount);
    static bool LineMeetsBox(const Box& box, const kzVec3d& eye, const kzVec3d& dir, double dMargin);

    std::vector<Node> m_Nodes;
    std::vector<int> m_Order;      // list positions, grouped by leaf
    std::vector<int> m_Unbounded;  // faces with a corner that is not finite
    double m_dExtent = 0.0;
};
