#pragma once
// The cost of a candidate triangle (a, b, c) when a front edge (a, b) grows
// towards point c: the length of the two new edges plus a hundredth of the
// aspect ratio (longest edge squared over twice the area). A triangle without
// area costs infinitely much, so it is never chosen.

#include "math/kzVec3d.h"

namespace recon {

inline double GrowthTriangleCost(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c) {
    const double area2 = (a - b).Cross(b - c).Length();
    double longest = (b - c).Length();
    if ((a - c).Length() > longest) longest = (a - c).Length();
    if ((a - b).Length() > longest) longest = (a - b).Length();
    const double aspect = longest * longest / area2;
    const double length = (a - c).Length() + (b - c).Length();
    return 1.0 * length + 0.01 * aspect;
}

}  // namespace recon
