/*
 * Builds a splat quad from the marker pixels of one image. It finds the first and last marker
 * pixel, maps them onto [-1, 1] image coordinates and sets four corners at depths +0.2 and -0.2.
 * It then carries those corners back to world space through the inverted camera matrix. Each
 * failure writes its reason to why and returns false before splat is touched.
 */
#include "reconstruction/MarkerSplat.h"

#include <cmath>

#include "interaction/MarkerPixels.h"
#include "math/kzException.h"
#include "math/kzVec4d.h"

bool MakeMarkerSplat(int nWidth, int nHeight, const unsigned char* pPixels,
                     const kzMatrix44d& camera, CSplat& splat, std::string& why) {
    const MarkerSpan span = FindMarkerSpan(nWidth, nHeight, pPixels);
    if (!span.bFound) {
        why = "滤波后没有剩下标记像素";
        return false;
    }
    // Half the width, so that pixel x maps to x / sx - 1: with a width of 640, sx is 320 and
    // pixels 0, 320 and 640 land on -1, 0 and 1.
    const float sx = static_cast<float>(nWidth / (1.0 - (-1.0)));
    const float sy = static_cast<float>(nHeight / (1.0 - (-1.0)));
    const float uf = static_cast<float>(span.nFirstX) / sx - 1;
    const float vf = static_cast<float>(span.nFirstY) / sy - 1;
    const float ul = static_cast<float>(span.nLastX) / sx - 1;
    const float vl = static_cast<float>(span.nLastY) / sy - 1;
    const double depth = 0.2f;
    // The order is first-front, last-front, last-back, first-back, so consecutive corners walk
    // around the quad's edge.
    const kzVec4d corners[4] = {kzVec4d(uf, vf, depth, 1.0), kzVec4d(ul, vl, depth, 1.0),
                                kzVec4d(ul, vl, -depth, 1.0), kzVec4d(uf, vf, -depth, 1.0)};
    // Invert works in place and camera is const, so it runs on a copy.
    kzMatrix44d inverse = camera;
    try {
        inverse.Invert();
    } catch (const CExcpSingularMatrix&) {
        why = "它的相机矩阵是奇异的";
        return false;
    }
    CSplat result;
    for (int c = 0; c < 4; ++c) {
        kzVec4d p;
        try {
            p = kzMatrix44d::TransformPoint(inverse, corners[c]);
        } catch (const CExcpDivideZero&) {
            why = "有一个角映射到无穷远";
            return false;
        }
        // A corner can come out non-finite without the divide-by-zero exception being thrown, so
        // each coordinate is checked as well.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            why = "有一个角映射到无穷远";
            return false;
        }
        result.m_Corners[c] = kzVec3d(p.x, p.y, p.z);
    }
    // The splat is assigned only after all four corners succeed, so a failure part-way leaves the
    // caller's splat as it was.
    splat = result;
    return true;
}
