#pragma once
// Marker pixels of a marked image: pixels whose red byte is 0 and whose green
// byte is not. Pixels are 3 bytes, pixel (x, y) at byte 3 (y W + x). The
// splat commands span a splat between the first and the last marker pixel in
// row-major order.

struct MarkerSpan {
    bool bFound = false;
    int nFirstX = 0, nFirstY = 0;
    int nLastX = 0, nLastY = 0;
};

inline bool IsMarkerPixel(const unsigned char* pPixel) {
    return pPixel[0] == 0 && pPixel[1] != 0;
}

// The first and the last marker pixel of the W x H image.
MarkerSpan FindMarkerSpan(int nWidth, int nHeight, const unsigned char* pPixels);
