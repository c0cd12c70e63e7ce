/*
 * Scans a packed RGB image row by row, from the first row in the buffer, and records the first and
 * the last pixel that IsMarkerPixel accepts; bFound stays false when none does.
 */
#include "interaction/MarkerPixels.h"

#include <cstddef>

MarkerSpan FindMarkerSpan(int nWidth, int nHeight, const unsigned char* pPixels) {
    MarkerSpan span;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            // The size_t cast keeps the byte offset from overflowing int on large images.
            if (!IsMarkerPixel(pPixels + 3 * (static_cast<std::size_t>(y) * nWidth + x))) continue;
            if (!span.bFound) {
                span.nFirstX = x;
                span.nFirstY = y;
                span.bFound = true;
            }
            span.nLastX = x;
            span.nLastY = y;
        }
    }
    return span;
}
