#pragma once
// The nearest neighbours of each foot point of one model face among the
// face's other foot points, from one tree over the whole face: the seed
// search asks this of every point in turn, and a tree per point over the
// others would make it quadratic in the face's points.
//
// A nearest neighbour that is the only one at its distance is the one any
// exact search over the other points finds. Where several share the nearest
// distance, all of them are given, and the caller decides whether the choice
// among them matters.

#include <vector>

#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "reconstruction/KdTree.h"

namespace recon {

class FaceNeighbours {
public:
    // feet: every foot point; list: the face's entries (indices into feet).
    FaceNeighbours(const CDSList<kzVec3d>& feet, const CDSList<int>& list);

    // The entries (foot-point indices) other than entry i of the list that lie
    // nearest to it, in list order. False, with none, when no other entry
    // lies at a distance above zero from it: one that coincides with it (its
    // squared distance rounds to zero) leaves no triangle with area.
    bool NearestOthers(int i, std::vector<int>& nearest) const;

private:
    std::vector<int> m_List;
    CKdTree m_Tree;
};

}  // namespace recon
