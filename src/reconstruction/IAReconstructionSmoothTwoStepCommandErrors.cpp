// Measures of the two-step command that nothing calls: how far the free cloud
// points lie from the model, whether a vertex may move to a point, and the
// sharpest and flattest corner of a polygon.

#include <cmath>
#include <iostream>

#include "model/DSBrep.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/RingNeighbourhood.h"

namespace {

constexpr int kErrorNeighbours = 3;
constexpr int kSideRings = 2;
constexpr int kCrossingRings = 4;
const char kStars[] = "*****************************************";

// The angle of the polygon at b, between the edges from a and to c; false
// when one of the edges has no length (no angle).
bool InteriorAngle(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c, double& angle) {
    kzVec3d u = a - b;
    kzVec3d w = b - c;
    if (u.Length() <= kzVec3d_zero || w.Length() <= kzVec3d_zero) return false;
    u.Normalize();
    w.Normalize();
    const double dot = u.Dot(w);
    angle = 3.1415926535 - std::acos(dot < -1.0 ? -1.0 : (dot > 1.0 ? 1.0 : dot));
    return true;
}

// The corner whose angle better beats the best so far, starting from start:
// corners 1 .. n-1 in order, then corner 0, so that a tie keeps the earlier.
template <class Better>
void FindCorner(const CDSList<kzVec3d>& points, int corner[3], double start, Better better) {
    const int n = points.Size();
    if (n < 3) return;
    double best = start;
    for (int k = 1; k <= n; ++k) {
        const int i = k - 1, j = k % n, l = (k + 1) % n;
        double angle = 0.0;
        if (!InteriorAngle(points.GetAt(i), points.GetAt(j), points.GetAt(l), angle)) continue;
        if (!better(angle, best)) continue;
        best = angle;
        corner[0] = i;
        corner[1] = j;
        corner[2] = l;
    }
}

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::ComputeErrors(CBrepSolid* solid, double& total,
                                                          double& maximum, double& average) {
    total = maximum = average = 0.0;
    if (!solid || m_Points.Size() == 0) return;
    int nearest[kErrorNeighbours];
    double distances[kErrorNeighbours];
    BuildMeshVertexKdTree(solid);
    m_bWarnedPolygons = false;
    for (int i = 0; i < m_Points.Size(); ++i) {
        if (i < m_PointOwner.Size() && m_PointOwner.GetAt(i) >= 0) continue;
        const kzVec3d p = m_Points.GetAt(i);
        const int found = Nearest(p, kErrorNeighbours, nearest, distances);
        if (found == 0) continue;
        kzVec3d foot;
        double quotient = 0.0;
        double edges[3];
        // The distance to the foot point where there is one, else to the
        // nearest vertex (the tree gives it squared).
        const double e = FindFootPoint(solid, p, nearest, distances, found, foot, quotient, edges)
                             ? (p - foot).Length()
                             : std::sqrt(distances[0]);
        if (e > maximum) maximum = e;
        total += e;
    }
    ReleaseMeshVertexKdTree();
    average = total / m_Points.Size();
    std::cout << kStars << '\n';
    std::cout << "Total Error = " << total << '\n';
    std::cout << "Max Error =  " << maximum << '\n';
    std::cout << "Average Error = " << average << '\n';
    std::cout << kStars << '\n';
}

bool CIAReconstructionSmoothTwoStepCommand::PassMoveTests(CBrepVertex* v, kzVec3d p) {
    if (!v) return false;
    const kzVec3d& position = v->GetPosition();
    // Test 1: seen from the target, no neighbour's cloud point may lie
    // behind where the neighbour stands as seen from v.
    for (CBrepVertex* u : recon::GatherRings(v, kSideRings).vertices) {
        if (u->GetID() == v->GetID()) continue;
        const auto entry = m_VertexPointMap.find(static_cast<int>(u->GetID()));
        if (entry == m_VertexPointMap.end() || entry->second < 0 ||
            entry->second >= m_Points.Size())
            continue;
        if ((m_Points.GetAt(entry->second) - p).Dot(u->GetPosition() - position) < 0) {
            std::cout << "Cannot pass test 1...\n";
            return false;
        }
    }
    // Test 2: the way from v to the target crosses no face nearby.
    for (CBrepFace* face : recon::GatherRings(v, kCrossingRings).faces) {
        if (IsSegmentIntersectTriangle(position, p, face)) {
            std::cout << "cannot pass test 2...\n";
            return false;
        }
    }
    return true;
}

void CIAReconstructionSmoothTwoStepCommand::FindMinAngleCorner(const CDSList<kzVec3d>& points,
                                                               int corner[3]) {
    FindCorner(points, corner, 3.1415926535, [](double angle, double best) { return angle < best; });
}

void CIAReconstructionSmoothTwoStepCommand::FindMaxAngleCorner(const CDSList<kzVec3d>& points,
                                                               int corner[3]) {
    FindCorner(points, corner, 0.0, [](double angle, double best) { return angle > best; });
}
