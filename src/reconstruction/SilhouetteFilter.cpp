/*
 * Cleans a silhouette image in place in two passes, first along the rows and then along the
 * columns. Both passes share FilterPass; a lambda maps the loop indices to (x, y). While scanning,
 * FilterPass counts pixels of the kind being removed. When the opposite kind appears, FillRun
 * repaints the run just passed if it is short enough. Only the row pass tests for marker pixels,
 * and the result is reported through a flag shared by both passes. CleanMarkerPixels is separate
 * from the filter and turns white pixels red in the same buffer.
 */
#include "reconstruction/SilhouetteFilter.h"

#include <cstddef>
#include <iostream>

#include "interaction/MarkerPixels.h"

namespace {

unsigned char* PixelAt(unsigned char* pPixels, std::size_t n) {
    return pPixels + 3 * n;
}

void Paint(unsigned char* pPixel, bool bBlack) {
    const unsigned char value = bBlack ? 0 : 255;
    pPixel[0] = pPixel[1] = pPixel[2] = value;
}

bool IsWhite(const unsigned char* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// One pass of the filter over the pixels in the order given by at(i, j).
template <class At>
void FilterPass(int nOuter, int nInner, At at, int nMaxRun, bool bFill, bool& bMarker,
                bool bTestMarkers, unsigned char* pPixels, int nWidth, int nHeight, bool bHorizontal) {
    int nRun = 0;
    for (int i = 0; i < nOuter; ++i) {
        for (int j = 0; j < nInner; ++j) {
            int x = 0, y = 0;
            at(i, j, x, y);
            const unsigned char* p = PixelAt(pPixels, static_cast<std::size_t>(y) * nWidth + x);
            if (bTestMarkers && IsMarkerPixel(p)) bMarker = true;
            // Only byte 0 decides the kind, so a marker pixel, whose byte 0 is clear, counts as
            // background here.
            const bool bForeground = p[0] != 0;
            // A pixel of the kind that bounds runs ends the current run. Example with fill set and
            // nMaxRun 3: foreground, two background pixels, then foreground gives nRun = 2 at the
            // second foreground pixel, so the two pixels are painted white. A run at the very
            // start of the scan also gets filled, because nothing checks what came before it. A
            // run still open at the end of the scan is never painted.
            if (bForeground == bFill) {
                if (nRun <= nMaxRun)
                    CSilhouetteFilter::FillRun(x, y, nRun, nWidth, nHeight, pPixels, bHorizontal, !bFill);
                nRun = 0;
            } else {
                ++nRun;
            }
        }
    }
}

}  // namespace

bool CSilhouetteFilter::FilterImage(int nWidth, int nHeight, unsigned char* pPixels, int nMaxRun,
                                    bool bFill) {
    bool bMarker = false;
    // Row pass: the outer index is y, so the pixels are visited in memory order.
    FilterPass(nHeight, nWidth, [](int i, int j, int& x, int& y) { y = i, x = j; }, nMaxRun, bFill,
               bMarker, true, pPixels, nWidth, nHeight, true);
    // Column pass: the outer index is x, and y runs down each column.
    FilterPass(nWidth, nHeight, [](int i, int j, int& x, int& y) { x = i, y = j; }, nMaxRun, bFill,
               bMarker, false, pPixels, nWidth, nHeight, false);
    std::cout << "Filter image ok.." << std::endl;
    return bMarker;
}

void CSilhouetteFilter::FillRun(int x, int y, int nRun, int nWidth, int nHeight,
                                unsigned char* pPixels, bool bHorizontal, bool bBlack) {
    // Along a row the walk steps back through linear memory, so it passes from the start of a row
    // onto the end of the row above and stops only at pixel 0.
    const std::size_t n = static_cast<std::size_t>(y) * nWidth + x;
    for (int s = 1; s <= nRun; ++s) {
        if (bHorizontal) {
            if (static_cast<std::size_t>(s) > n) return;  // before the first pixel
            Paint(PixelAt(pPixels, n - s), bBlack);
        } else {
            if (y - s < 0 || y - s >= nHeight) return;  // above the first row
            Paint(PixelAt(pPixels, static_cast<std::size_t>(y - s) * nWidth + x), bBlack);
        }
    }
}

// Colouring a pixel red means clearing bytes 1 and 2. Byte 0 stays 255, so red and white pixels
// both still count as foreground for the neighbour tests. The bPending flag carries over from one
// row to the next.
void CSilhouetteFilter::CleanMarkerPixels(int nWidth, int nHeight, unsigned char* pPixels) {
    auto foreground = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < nWidth && y < nHeight &&
               PixelAt(pPixels, static_cast<std::size_t>(y) * nWidth + x)[0] != 0;
    };
    auto anyForeground = [&](int x, int y, int dx, int dy) {
        for (int s = 1; s <= 4; ++s) {
            if (foreground(x + s * dx, y + s * dy)) return true;
        }
        return false;
    };
    bool bPending = false;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            unsigned char* p = PixelAt(pPixels, static_cast<std::size_t>(y) * nWidth + x);
            if (!IsWhite(p)) continue;
            // The first white pixel met while nothing is pending always turns red and starts a
            // pending stretch.
            if (!bPending) {
                p[1] = p[2] = 0;
                bPending = true;
                continue;
            }
            // If no foreground lies within four pixels to the right, the pending stretch ends
            // here, and this pixel turns red as well.
            if (!anyForeground(x, y, 1, 0)) {
                p[1] = p[2] = 0;
                bPending = false;
            }
            // Independently of that, a pixel without foreground within four pixels both above and
            // below turns red.
            if (!(anyForeground(x, y, 0, -1) && anyForeground(x, y, 0, 1))) p[1] = p[2] = 0;
        }
    }
}
