#pragma once
// The decoders behind ImageReader, one per library: libjpeg-turbo for JPEG,
// libpng for PNG, libtiff for TIFF and stb_image for BMP, GIF and TGA. Each
// reads from an open file, checks the picture's size against
// kMaxImagePixels before it allocates anything for the pixels, and hands out
// RGB pixels, bottom row first, in a buffer from the caller's allocator.
// Failures are reported on the error stream with the file's name.

#include <cstdio>

#include "platform/ImageIO.h"

namespace platform::image {

struct Decoded {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

void ReportReadFailure(const char* fileName, const char* reason);

// Checks the size a header declares; reports and returns false when it is
// empty or above the pixel limit.
bool CheckSize(const char* fileName, long long width, long long height);

// Checks that a file of its size can hold the pixels its header declares. No
// coding these decoders read packs more than about 8,300 pixels into a byte
// (PNG's deflate on 1-bit pixels; GIF's LZW gets about 2,700, a JPEG at most
// 512), so a header declaring more than 16,384 per byte lies: decoding it
// would spend seconds making pixels out of nothing.
bool CheckDensity(std::FILE* file, const char* fileName, long long width, long long height);

// Hands out topFirst (width x height RGB pixels, top row first) in a buffer
// from allocate, bottom row first; reports when the allocator refuses.
Decoded DeliverTopFirst(const unsigned char* topFirst, int width, int height,
                        const char* fileName, ImageBufferAllocator allocate);

Decoded ReadJpeg(std::FILE* file, const char* fileName, ImageBufferAllocator allocate);
Decoded ReadPng(std::FILE* file, const char* fileName, ImageBufferAllocator allocate);

}  // namespace platform::image
