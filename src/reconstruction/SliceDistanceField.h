#pragma once
// The two-dimensional signed distance field of one silhouette image, in
// four-neighbour steps from the silhouette's contour: 0 on the contour (a
// foreground pixel with a background pixel among its eight neighbours),
// +1..+21 outside and -1..-21 inside; pixels the layers do not reach keep 30
// (background, and the image border whatever it holds) or -30 (interior).
//
// Pixels are 3 bytes, pixel (x, y) at byte 3 (y W + x); only byte 0 is read
// (non-zero: foreground). The field answers, for a point projected into the
// image, its signed distance to the nearest contour pixel in world units.
//
// Positions beyond the image edge are never read: the walk to the contour
// and the search around the contour pixel skip them.

#include <cstddef>
#include <vector>

class CSliceDistanceField {
public:
    // The eight directions in the order every search tries them.
    static const int kDirections[8][2];
    // Layers spread from the contour: 0..20 one step each.
    static constexpr int kLayers = 20;
    static constexpr int kFarOutside = 30;
    static constexpr int kFarInside = -30;

    // Fills the field from W x H pixels (W, H >= 1) and prints
    // "Build 2D distance field ok..".
    void Build2DDistanceField(int nWidth, int nHeight, const unsigned char* pPixels);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int At(int x, int y) const { return m_Values[Index(x, y)]; }

    // The signed distance of the image point (u, v), in the image's window
    // [-1.2, 1.2] x [-1.2, 1.2]: +1000 beyond the usable area (the last
    // column and row included) or more than 20 layers outside, -1000 more
    // than 20 layers inside, else the distance to the nearest contour pixel
    // over the horizontal scale W / 2.4, negative inside. NaN counts as
    // beyond the area.
    float SignedDistance(float u, float v) const;

    // Walks from (col, row) to a contour pixel through ever smaller absolute
    // values, trying the eight directions in order; leaves (col, row) as they
    // were when no contour pixel is reached within |value| + 2 steps.
    void DescendToContour(int& col, int& row) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_nWidth + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    void Propagate2DDistance();
    bool IsSettled2D(int x, int y, int d) const;
    void Spread2DDistance(int x, int y, int d);
    double ContourDistance(int col, int row) const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<int> m_Values;
};
