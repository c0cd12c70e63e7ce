#include "platform/ImageIO.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <tiffio.h>

namespace platform {
namespace {

constexpr int kRgb = 3;

// Every buffer handed out must fit the allocator's 32-bit byte count.
bool FitsAllocator(long long width, long long height)
{
    return width > 0 && height > 0 &&
           width * height * kRgb <= std::numeric_limits<unsigned int>::max();
}

void ReportReadFailure(const char* fileName, const char* reason)
{
    std::fprintf(stderr, "ImageReader: cannot read \"%s\": %s\n", fileName, reason);
}

bool IsTiff(const char* fileName)
{
    unsigned char magic[4] = {};
    FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return false;
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (got != sizeof magic)
        return false;
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    return (magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) && magic[3] == 0) ||
           (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && (magic[3] == 42 || magic[3] == 43));
}

struct Decoded {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// stb decodes rows top first; the buffer we hand out runs bottom first.
Decoded ReadWithStb(const char* fileName, ImageBufferAllocator allocate)
{
    Decoded out;
    int width = 0, height = 0, channelsInFile = 0;
    stbi_uc* decoded = stbi_load(fileName, &width, &height, &channelsInFile, kRgb);
    if (!decoded) {
        ReportReadFailure(fileName, stbi_failure_reason());
        return out;
    }
    if (!FitsAllocator(width, height)) {
        ReportReadFailure(fileName, "picture too large");
    } else if (unsigned char* buffer = allocate(static_cast<unsigned int>(width) * height * kRgb)) {
        const size_t rowBytes = static_cast<size_t>(width) * kRgb;
        for (int row = 0; row < height; ++row)
            std::memcpy(buffer + rowBytes * row, decoded + rowBytes * (height - 1 - row), rowBytes);
        out = {buffer, width, height};
    } else {
        ReportReadFailure(fileName, "out of memory");
    }
    stbi_image_free(decoded);
    return out;
}

// libtiff's RGBA reader already delivers rows bottom first.
Decoded ReadWithTiff(const char* fileName, ImageBufferAllocator allocate)
{
    Decoded out;
    TIFF* tif = TIFFOpen(fileName, "r");
    if (!tif) {
        ReportReadFailure(fileName, "not a readable TIFF file");
        return out;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!FitsAllocator(width, height)) {
        ReportReadFailure(fileName, width && height ? "picture too large" : "empty picture");
        TIFFClose(tif);
        return out;
    }
    std::vector<uint32_t> raster;
    try {
        raster.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        ReportReadFailure(fileName, "out of memory");
        TIFFClose(tif);
        return out;
    }
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_BOTLEFT, 0)) {
        ReportReadFailure(fileName, "damaged or unsupported TIFF data");
    } else if (unsigned char* buffer = allocate(static_cast<unsigned int>(width * height * kRgb))) {
        unsigned char* p = buffer;
        for (uint32_t abgr : raster) {
            *p++ = static_cast<unsigned char>(TIFFGetR(abgr));
            *p++ = static_cast<unsigned char>(TIFFGetG(abgr));
            *p++ = static_cast<unsigned char>(TIFFGetB(abgr));
        }
        out = {buffer, static_cast<int>(width), static_cast<int>(height)};
    } else {
        ReportReadFailure(fileName, "out of memory");
    }
    TIFFClose(tif);
    return out;
}

void WriteToFile(void* context, void* data, int size)
{
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<FILE*>(context));
}

template <typename T>
void Store(T* target, T value)
{
    if (target)
        *target = value;
}

}  // namespace

unsigned char* ImageReader(const char* fileName, int* width, int* height, int* reserved1,
                           unsigned char* components, int* reserved2,
                           ImageBufferAllocator allocate)
{
    Store(width, 0);
    Store(height, 0);
    Store(reserved1, 0);
    Store(components, static_cast<unsigned char>(0));
    Store(reserved2, 0);
    if (!fileName || !allocate) {
        ReportReadFailure(fileName ? fileName : "(null)", "no file name or allocator");
        return nullptr;
    }
    const Decoded image = IsTiff(fileName) ? ReadWithTiff(fileName, allocate)
                                           : ReadWithStb(fileName, allocate);
    if (!image.pixels)
        return nullptr;
    Store(width, image.width);
    Store(height, image.height);
    Store(components, static_cast<unsigned char>(kRgb));
    return image.pixels;
}

int ImageWriter(const char* fileName, const unsigned char* pixels, int width, int height,
                int components, int* reserved)
{
    Store(reserved, 0);
    if (!fileName || !pixels || width <= 0 || height <= 0 || components < 1 || components > 4 ||
        static_cast<long long>(width) * height * components > std::numeric_limits<int>::max()) {
        std::fprintf(stderr, "ImageWriter: nothing written to \"%s\": invalid picture\n",
                     fileName ? fileName : "(null)");
        return 0;
    }
    // The BMP writer takes rows top first.
    const size_t rowBytes = static_cast<size_t>(width) * components;
    std::vector<unsigned char> topFirst(rowBytes * height);
    for (int row = 0; row < height; ++row)
        std::memcpy(&topFirst[rowBytes * row], pixels + rowBytes * (height - 1 - row), rowBytes);

    FILE* file = std::fopen(fileName, "wb");
    if (!file) {
        std::fprintf(stderr, "ImageWriter: cannot create \"%s\"\n", fileName);
        return 0;
    }
    const int encoded = stbi_write_bmp_to_func(WriteToFile, file, width, height, components,
                                               topFirst.data());
    const bool streamFailed = std::ferror(file) != 0;
    const bool closeFailed = std::fclose(file) != 0;
    if (!encoded || streamFailed || closeFailed) {
        std::fprintf(stderr, "ImageWriter: writing \"%s\" failed\n", fileName);
        return 0;
    }
    return 1;
}

}  // namespace platform
