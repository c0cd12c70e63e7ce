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
#include "model/DSBrepFwd.h"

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

    static void Unite(Box& into, const Box& box);
    static bool LineMeetsBox(const Box& box, const kzVec3d& eye, const kzVec3d& dir, double dMargin);

    // The faces in the order of their box centres along a Z-order curve, so
    // that runs of neighbours make small leaves; above the leaves each level
    // unites pairs of boxes of the level below, up to one root.
    std::vector<int> m_Order;
    std::vector<std::vector<Box>> m_Levels;  // m_Levels[0]: the leaves
    std::vector<int> m_Unbounded;            // faces with a corner that is not finite
    double m_dExtent = 0.0;
};
