#include "reconstruction/FaceNeighbours.h"

#include <algorithm>

namespace recon {

FaceNeighbours::FaceNeighbours(const CDSList<kzVec3d>& feet, const CDSList<int>& list) {
    std::vector<kzVec3d> points;
    points.reserve(list.Size());
    m_List.reserve(list.Size());
    for (int i = 0; i < list.Size(); ++i) {
        m_List.push_back(list.GetAt(i));
        points.push_back(feet.GetAt(list.GetAt(i)));
    }
    m_Tree.Build(points.data(), static_cast<int>(points.size()));
}

bool FaceNeighbours::NearestOthers(int i, std::vector<int>& nearest) const {
    nearest.clear();
    const int n = m_Tree.Size();
    if (n < 2) return false;
    const kzVec3d q = m_Tree.Point(i);
    std::vector<int> indices;
    std::vector<double> distances;
    // Enough neighbours to hold the point itself, its nearest other and
    // every other at that distance: k doubles until the farthest found lies
    // beyond the nearest, or the tree is exhausted.
    for (int k = std::min(n, 3);; k = std::min(n, 2 * k)) {
        indices.assign(k, -1);
        distances.assign(k, 0.0);
        const int found = m_Tree.Search(q, k, indices.data(), distances.data());
        double nearestDistance = -1.0;
        for (int j = 0; j < found && nearestDistance < 0.0; ++j)
            if (indices[j] != i && indices[j] >= 0) nearestDistance = distances[j];
        // Zero, or not a number: no triangle with area.
        if (!(nearestDistance > 0.0)) return false;
        if (found < n && !(distances[found - 1] > nearestDistance)) continue;
        std::vector<int> positions;
        for (int j = 0; j < found; ++j)
            if (indices[j] != i && indices[j] >= 0 && distances[j] == nearestDistance) positions.push_back(indices[j]);
        std::sort(positions.begin(), positions.end());
        for (int position : positions) nearest.push_back(m_List[position]);
        return !nearest.empty();
    }
}

}  // namespace recon
