/*
 * Samples the six faces of a box centred at the origin on a 0.05 grid and writes the points to
 * box.txta.
 */
#include "demodata/DemoClouds.h"
#include "demodata/DemoShapes.h"

namespace demodata {

namespace {

// Grid points of the face of the box where axis is fixed at value.
void AddFace(std::vector<kzVec3d>& points, int axis, double value, const double half[3], double step) {
    // u and v are the two other axes in cyclic order.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // The step count is rounded to the nearest integer: for half 1.0 and step 0.05, 2 / 0.05 gives
    // 40 steps and 41 points. Points on the box edges come out once for each face that shares
    // them.
    const int nu = static_cast<int>(2 * half[u] / step + 0.5), nv = static_cast<int>(2 * half[v] / step + 0.5);
    for (int i = 0; i <= nu; ++i) {
        for (int j = 0; j <= nv; ++j) {
            double c[3];
            c[axis] = value;
            c[u] = -half[u] + 2 * half[u] * i / nu;
            c[v] = -half[v] + 2 * half[v] * j / nv;
            points.emplace_back(c[0], c[1], c[2]);
        }
    }
}

}  // namespace

bool WriteBoxCloud(const std::filesystem::path& root, std::ostream& log) {
    const double half[3] = {1.0, 0.7, 0.5};
    std::vector<kzVec3d> points;
    for (int axis = 0; axis < 3; ++axis) {
        AddFace(points, axis, -half[axis], half, 0.05);
        AddFace(points, axis, half[axis], half, 0.05);
    }
    return WriteCloudFile((root / "box.txta").string(), points, log);
}

}  // namespace demodata
