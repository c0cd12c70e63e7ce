#include "reconstruction/SliceDistanceField.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

const int CSliceDistanceField::kDirections[8][2] = {
    {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

namespace {

// The four directions of the layer spreading: +1, -1, +W, -W.
const int kFour[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

const float kOutside = 1000.0f;
const float kInside = -1000.0f;

}  // namespace

void CSliceDistanceField::Build2DDistanceField(int nWidth, int nHeight, const unsigned char* pPixels) {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_Values.assign(static_cast<size_t>(nWidth) * nHeight, kFarOutside);
    auto foreground = [&](int x, int y) { return pPixels[3 * Index(x, y)] != 0; };
    for (int y = 1; y < nHeight - 1; ++y) {
        for (int x = 1; x < nWidth - 1; ++x) {
            if (!foreground(x, y)) continue;
            bool bInterior = true;
            for (const auto& d : kDirections) bInterior = bInterior && foreground(x + d[0], y + d[1]);
            m_Values[Index(x, y)] = bInterior ? kFarInside : 0;
        }
    }
    Propagate2DDistance();
    std::cout << "Build 2D distance field ok.." << std::endl;
}

// Layer d spreads into the untouched neighbours of every pixel holding d;
// the values it writes (d + 1 or d - 1) are not the value the pass looks for,
// so each layer grows one step per d. A pass only fills untouched pixels, each
// with a value set by its kind and d alone, so the order of the walk does not
// change the field: it walks row by row, along the pixels in memory.
void CSliceDistanceField::Propagate2DDistance() {
    for (int d = 0; d <= kLayers; ++d) {
        for (int sign : {1, -1}) {
            const int value = sign * d;
            for (int y = 1; y < m_nHeight - 1; ++y) {
                for (int x = 1; x < m_nWidth - 1; ++x) {
                    if (m_Values[Index(x, y)] == value && !IsSettled2D(x, y, value)) Spread2DDistance(x, y, value);
                }
            }
        }
    }
}

bool CSliceDistanceField::IsSettled2D(int x, int y, int d) const {
    for (const auto& o : kFour) {
        const int v = At(x + o[0], y + o[1]);
        if (v < d - 1 || v > d + 1) return false;
    }
    return true;
}

void CSliceDistanceField::Spread2DDistance(int x, int y, int d) {
    for (const auto& o : kFour) {
        int& v = m_Values[Index(x + o[0], y + o[1])];
        if (v == kFarOutside)
            v = d + 1;
        else if (v == kFarInside)
            v = d - 1;
    }
}

float CSliceDistanceField::SignedDistance(float u, float v) const {
    const float sx = static_cast<float>(m_nWidth) / 2.4f;
    const float sy = static_cast<float>(m_nHeight) / 2.4f;
    const float fCol = u * sx + static_cast<float>(m_nWidth / 2);
    const float fRow = v * sy + static_cast<float>(m_nHeight / 2);
    // Truncation toward zero maps (-1, 0] to 0; test the range before
    // converting, since a huge or NaN value has no int.
    if (!(fCol > -1.0f && fCol < static_cast<float>(m_nWidth - 1))) return kOutside;
    if (!(fRow > -1.0f && fRow < static_cast<float>(m_nHeight - 1))) return kOutside;
    const int col = static_cast<int>(fCol);
    const int row = static_cast<int>(fRow);
    const int d = At(col, row);
    if (d > kLayers) return kOutside;
    if (d < -kLayers) return kInside;
    if (d == 0) return 0.0f;
    const float distance = static_cast<float>(ContourDistance(col, row) / sx);
    return d > 0 ? distance : -distance;
}

// The distance in pixels from (col, row) to the contour pixel the walk
// reaches, or to a contour pixel one or two steps around it if nearer.
double CSliceDistanceField::ContourDistance(int col, int row) const {
    int c = col, r = row;
    DescendToContour(c, r);
    auto distance = [&](int x, int y) {
        const int dx = x - col, dy = y - row;
        return std::sqrt(static_cast<double>(dx * dx + dy * dy));
    };
    double best = distance(c, r);
    for (int s = 1; s <= 2; ++s) {
        for (const auto& d : kDirections) {
            const int x = c + s * d[0], y = r + s * d[1];
            if (Inside(x, y) && At(x, y) == 0) best = std::min(best, distance(x, y));
        }
    }
    return best;
}

void CSliceDistanceField::DescendToContour(int& col, int& row) const {
    int x = col, y = row;
    const int nSteps = std::abs(At(x, y)) + 2;
    for (int t = 0; t < nSteps; ++t) {
        bool bMoved = false;
        for (const auto& d : kDirections) {
            const int nx = x + d[0], ny = y + d[1];
            if (!Inside(nx, ny)) continue;
            if (At(nx, ny) == 0) {
                col = nx;
                row = ny;
                return;
            }
            if (std::abs(At(x, y)) > std::abs(At(nx, ny))) {
                x = nx;
                y = ny;
                bMoved = true;
                break;
            }
        }
        if (!bMoved) return;  // no smaller neighbour: later steps would not move either
    }
}
