/*
 * Builds the visual hull on a fixed grid, then answers lookups into it. The constructor sets the
 * starting values. Each call of Build3DDistanceField projects every grid point through one camera
 * into one silhouette's 2D field and keeps the larger of the old and new values. ValueAt reads the
 * merged grid at a world point. All silhouettes should be merged before values are read, because a
 * later image can still raise any interior point.
 */
#include "reconstruction/SignedDistanceGrid.h"

#include <cmath>
#include <iostream>

#include "math/kzCommon.h"
#include "math/kzMatrix44d.h"
#include "math/kzVec4d.h"
#include "reconstruction/FloatRounding.h"
#include "reconstruction/SliceDistanceField.h"

namespace {

const double kOriginX = -1.2;
const double kOriginY = -1.2;
const double kOriginZ = -4.0;
const double kSpacing = 0.04;

// The range test comes before the cast because converting NaN or an out-of-range double to int is
// undefined, and NaN fails both comparisons. Example on x: 0.05 gives (0.05 + 1.2) / 0.04 = 31.25,
// so index 31. -1.23 gives -0.75, which truncates to 0, not -1.
bool TruncatedIndex(double coordinate, double origin, int& index) {
    const double cell = (coordinate - origin) / kSpacing;
    if (!(cell > -2147483648.0 && cell < 2147483647.0)) return false;
    index = static_cast<int>(cell);
    return true;
}

}  // namespace

// The grid holds 61 * 61 * 201 = 747,921 values. Merging only ever raises a value, so the +1000
// border set here stays far outside and closes the hull at the box faces.
CSignedDistanceGrid::CSignedDistanceGrid()
    : m_Values(static_cast<size_t>(kSizeI) * kSizeJ * kSizeK, kFarInside) {
    for (int i = 0; i < kSizeI; ++i) {
        for (int j = 0; j < kSizeJ; ++j) {
            for (int k = 0; k < kSizeK; ++k) {
                if (i == 0 || j == 0 || k == 0 || i == kSizeI - 1 || j == kSizeJ - 1 || k == kSizeK - 1)
                    At(i, j, k) = kFarOutside;
            }
        }
    }
}

float CSignedDistanceGrid::GridX(int i) { return NarrowToFloat(kOriginX + kSpacing * i); }
float CSignedDistanceGrid::GridY(int j) { return NarrowToFloat(kOriginY + kSpacing * j); }
float CSignedDistanceGrid::GridZ(int k) { return NarrowToFloat(kOriginZ + kSpacing * k); }

bool CSignedDistanceGrid::WorldToGridIndex(const kzVec3d& p, int& i, int& j, int& k) {
    int ti = 0, tj = 0, tk = 0;
    if (!TruncatedIndex(p.x(), kOriginX, ti) || !TruncatedIndex(p.y(), kOriginY, tj) ||
        !TruncatedIndex(p.z(), kOriginZ, tk))
        return false;
    // The outputs are written only after all three axes convert, so a false result leaves i, j and
    // k as the caller had them.
    i = ti;
    j = tj;
    k = tk;
    return true;
}

float CSignedDistanceGrid::ValueAt(const kzVec3d& p) const {
    int i = 0, j = 0, k = 0;
    if (!WorldToGridIndex(p, i, j, k) || !IsInBlock(i, j, k)) return kFarOutside;
    return At(i, j, k);
}

bool CSignedDistanceGrid::ProjectToImage(const kzMatrix44d& camera, float x, float y, float z,
                                         kzVec3f& projected) {
    // The w that the transform would refuse to divide by, formed as the
    // transform forms it: tested here, a camera that sees a whole image at
    // infinity costs no exception per grid point.
    const double w = camera(3, 0) * x + camera(3, 1) * y + camera(3, 2) * z + camera(3, 3);
    // The test is written in negated form so that a NaN w is refused too, not only a w close to
    // zero.
    if (!(w > kzMatrix44d_zero || w < -kzMatrix44d_zero)) return false;
    const kzVec4d image = kzMatrix44d::TransformPoint(camera, kzVec4d(x, y, z, 1.0));
    projected = kzVec3f(NarrowToFloat(image.x), NarrowToFloat(image.y), NarrowToFloat(image.z));
    return true;
}

float CSignedDistanceGrid::ImageSignedDistance(const kzMatrix44d& camera,
                                               const CSliceDistanceField& field, float x, float y,
                                               float z) {
    kzVec3f projected;
    if (!ProjectToImage(camera, x, y, z, projected)) return kFarOutside;  // seen at infinity
    return field.SignedDistance(projected.x(), projected.y());
}

void CSignedDistanceGrid::Build3DDistanceField(const kzMatrix44d& camera, const CSliceDistanceField& field) {
    for (int i = 0; i < kSizeI; ++i) {
        const float x = GridX(i);
        for (int j = 0; j < kSizeJ; ++j) {
            const float y = GridY(j);
            for (int k = 0; k < kSizeK; ++k) {
                const float v = ImageSignedDistance(camera, field, x, y, GridZ(k));
                float& value = At(i, j, k);
                // This keeps the maximum, which gives the intersection of the hulls. Example: a
                // point starting at -1000 takes 0.3 from a first image that sees it outside. A
                // second image at -0.1 leaves it at 0.3, so the point is outside for good.
                if (value < v) value = v;
            }
        }
    }
    std::cout << "Calculate 3D distance field ok.." << std::endl;
}
