#pragma once
// Hand-made silhouette images for the distance-field and splat tests: W x H
// pixels of 3 bytes, pixel (x, y) at byte 3 (y W + x), foreground where
// byte 0 is set, markers where only byte 1 is set.

#include <cmath>
#include <vector>

namespace silhouettes {

struct Image {
    int nWidth;
    int nHeight;
    std::vector<unsigned char> pixels;

    Image(int w, int h) : nWidth(w), nHeight(h), pixels(static_cast<size_t>(w) * h * 3, 0) {}
    unsigned char* Pixel(int x, int y) { return &pixels[3 * (static_cast<size_t>(y) * nWidth + x)]; }
    void SetForeground(int x, int y) { Pixel(x, y)[0] = 255; }
    void SetMarker(int x, int y) { Pixel(x, y)[1] = 255; }
    void FillRect(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) SetForeground(x, y);
    }
    void MarkRect(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) SetMarker(x, y);
    }
    const unsigned char* Data() const { return pixels.data(); }
};

// The silhouette of a sphere of the given radius about the origin seen by an
// orthographic camera whose image window is [-1.2, 1.2]^2: pixel (x, y)
// covers u in [(x - W/2) / s, (x + 1 - W/2) / s) with s = W / 2.4.
inline Image Disk(int nSize, double radius) {
    Image image(nSize, nSize);
    const double s = nSize / 2.4;
    for (int y = 0; y < nSize; ++y) {
        for (int x = 0; x < nSize; ++x) {
            const double u = (x + 0.5 - nSize / 2) / s, v = (y + 0.5 - nSize / 2) / s;
            if (u * u + v * v <= radius * radius) image.SetForeground(x, y);
        }
    }
    return image;
}

}  // namespace silhouettes
