#pragma once
// Reading and writing picture files: texture pictures, marked images and
// silhouette images come in through ImageReader, rendered views go out
// through ImageWriter.
//
// Pixels are always three bytes, red, green, blue, and rows run from the
// bottom row of the picture to the top row, the order OpenGL and BMP use, so
// a buffer written with ImageWriter reads back byte for byte.

namespace platform {

// The program's allocator for a pixel buffer of byteCount bytes; the reader
// takes its buffer from it, so the caller owns the result and frees it with
// the deallocation that matches its allocator.
using ImageBufferAllocator = unsigned char* (*)(unsigned int byteCount);

// The largest picture read: 8192 x 8192 pixels (192 MB of RGB), and no side
// longer than 65535. Larger pictures are refused from their header, before
// anything is allocated for their pixels.
constexpr long long kMaxImagePixels = 8192LL * 8192;
constexpr int kMaxImageSide = 65535;

// Reads BMP, PNG, JPG, GIF (first frame), TGA and TIFF files; the format is
// told by the file's contents, not by its name: JPEG through libjpeg-turbo,
// PNG through libpng, TIFF through libtiff, BMP, GIF and TGA through
// stb_image. Only regular files are read. On success returns a buffer
// of width x height x 3 bytes from allocate, and writes the width, the height
// and the component count (always 3). On failure reports the reason on the
// error stream, writes 0 to width, height and components and returns null.
// The two reserved out-values are set to 0; any out-pointer may be null.
unsigned char* ImageReader(const char* fileName, int* width, int* height, int* reserved1,
                           unsigned char* components, int* reserved2,
                           ImageBufferAllocator allocate);

// Writes width x height pixels of components bytes each (1 to 4; 3 is RGB),
// rows bottom first, as a BMP file. Returns 1 when the whole file was
// written, 0 otherwise (the reason goes to the error stream). reserved may be
// null and is set to 0.
int ImageWriter(const char* fileName, const unsigned char* pixels, int width, int height,
                int components, int* reserved);

}  // namespace platform
