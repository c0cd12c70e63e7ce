/*
 * Writes small test images in several formats from interleaved 8-bit pixel arrays stored top row
 * first. Pattern makes a three-channel picture, and FlipRows turns a buffer bottom row first to
 * compare with the program's buffers. Each Write function hands the array to stb_image_write or
 * libtiff and reports success as a bool. WriteGif1x1 writes fixed bytes itself, and ReadBytes
 * reads a file back for byte-level checks.
 */
#include "support/ImageFixtures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <stb/stb_image_write.h>
#include <tiffio.h>

namespace fixtures {

std::vector<unsigned char> Pattern(int width, int height)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Channels stay distinct without wrapping for widths up to 26 and heights up to 13.
            // For example, pixel (2, 1) is red 21, green 22, blue 33.
            pixels.push_back(static_cast<unsigned char>(10 * x + 1));
            pixels.push_back(static_cast<unsigned char>(20 * y + 2));
            pixels.push_back(static_cast<unsigned char>(30 + x + y));
        }
    return pixels;
}

std::vector<unsigned char> FlipRows(const std::vector<unsigned char>& pixels, int width,
                                    int height, int components)
{
    std::vector<unsigned char> flipped(pixels.size());
    // row is the byte length of one scanline, and pixels must hold height such rows. Output row y
    // takes input row height - 1 - y, so with height 3, rows 0, 1 and 2 come from rows 2, 1 and 0.
    const size_t row = static_cast<size_t>(width) * components;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * y], &pixels[row * (height - 1 - y)], row);
    return flipped;
}

bool WritePng(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst)
{
    // The stride is exactly width * components, so rows are packed with no padding between them.
    return stbi_write_png(file.c_str(), width, height, components, topFirst.data(),
                          width * components) != 0;
}

bool WriteTga(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst)
{
    return stbi_write_tga(file.c_str(), width, height, components, topFirst.data()) != 0;
}

bool WriteBmp(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst)
{
    return stbi_write_bmp(file.c_str(), width, height, components, topFirst.data()) != 0;
}

bool WriteJpg(const std::string& file, int width, int height,
              const std::vector<unsigned char>& topFirstRgb)
{
    // JPEG always gets three components. Since the format is lossy, exact pixels do not come back.
    return stbi_write_jpg(file.c_str(), width, height, 3, topFirstRgb.data(), 100) != 0;
}

bool WriteTiff(const std::string& file, int width, int height, int components,
               const std::vector<unsigned char>& topFirst)
{
    TIFF* tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(components));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    // A top-left origin matches the array's row order, so scanlines are written from row 0 upward.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<uint16_t>(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG));
    // One or two components are written as grey and three or four as RGB. The second or fourth
    // sample is declared as unassociated alpha.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 static_cast<uint16_t>(components >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    if (components == 4 || components == 2) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(1), &extra);
    }
    // A single strip holds the whole image, so each scanline's index is simply its row number.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    bool ok = true;
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    // Writing stops at the first scanline that fails; the file is still closed, and ok carries the
    // failure out.
    for (int y = 0; y < height && ok; ++y) {
        // Each row is copied into a scratch buffer because TIFFWriteScanline takes a non-const
        // pointer, while topFirst is const.
        std::memcpy(row.data(), &topFirst[row.size() * y], row.size());
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

bool WriteGif1x1(const std::string& file, unsigned char r, unsigned char g, unsigned char b)
{
    // Header, a 2-entry global colour table, one image of 1 x 1 whose LZW
    // data (code size 2) is clear, index 0, end.
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2 colours
        r, g, b, 0, 0, 0,                                     // colour table
        ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,                       // image descriptor
        2, 2, 0x44, 0x01, 0,                                  // LZW data
        ';'};
    // Success is the stream state after the write, so a path that cannot be opened yields false.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty range and so an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fixtures
