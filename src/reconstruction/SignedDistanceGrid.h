#pragma once
// The signed distance grid of the initial-mesh command: the visual hull of
// a set of silhouettes sampled on a regular grid.
//
// Grid point (i, j, k), i, j in 0..60 and k in 0..200, stands at
// (-1.2 + 0.04 i, -1.2 + 0.04 j, -4.0 + 0.04 k): the box [-1.2, 1.2]^2 x
// [-4, 4]. Values are single precision, positive outside the hull and
// negative inside; +1000 and -1000 stand for far outside and far inside. A new
// grid is +1000 on the six faces of the box and -1000 everywhere else; each
// silhouette raises every point to its own signed distance where that is
// larger, so a point stays negative only when every image sees it inside.

#include <cstddef>
#include <vector>

#include "math/kzVec3d.h"
#include "math/kzVec3f.h"

class CSliceDistanceField;
class kzMatrix44d;

class CSignedDistanceGrid {
public:
    static constexpr int kSizeI = 61;
    static constexpr int kSizeJ = 61;
    static constexpr int kSizeK = 201;
    static constexpr float kFarOutside = 1000.0f;
    static constexpr float kFarInside = -1000.0f;

    CSignedDistanceGrid();

    float At(int i, int j, int k) const { return m_Values[Index(i, j, k)]; }
    float& At(int i, int j, int k) { return m_Values[Index(i, j, k)]; }
    static bool IsInBlock(int i, int j, int k) {
        return i >= 0 && j >= 0 && k >= 0 && i < kSizeI && j < kSizeJ && k < kSizeK;
    }

    // The grid point's coordinates, computed in double and narrowed to float.
    static float GridX(int i);
    static float GridY(int j);
    static float GridZ(int k);

    // The cell whose lower corner holds p: each index truncated toward zero.
    // False (indices unset) when a coordinate is not finite or its index
    // would not fit an int; the indices may still lie outside the block.
    static bool WorldToGridIndex(const kzVec3d& p, int& i, int& j, int& k);

    // The value at the lower corner of p's cell; a point whose cell lies
    // outside the block is far outside.
    float ValueAt(const kzVec3d& p) const;

    // Merges one silhouette seen through camera (image point = camera times
    // (x, y, z, 1), divided by w) and prints "Calculate 3D distance field ok..".
    // A grid point the camera maps to w near zero counts as outside that
    // image.
    void Build3DDistanceField(const kzMatrix44d& camera, const CSliceDistanceField& field);

    // The image point (u, v, depth) of (x, y, z): camera times (x, y, z, 1)
    // divided by w, narrowed to float. False (projected unset) when w is
    // near zero and the camera sees the point at infinity.
    static bool ProjectToImage(const kzMatrix44d& camera, float x, float y, float z, kzVec3f& projected);

    // The image's signed distance of one point (the grid's merge step).
    static float ImageSignedDistance(const kzMatrix44d& camera, const CSliceDistanceField& field,
                                     float x, float y, float z);

private:
    static std::size_t Index(int i, int j, int k) {
        return (static_cast<std::size_t>(i) * kSizeJ + j) * kSizeK + k;
    }

    std::vector<float> m_Values;
};
