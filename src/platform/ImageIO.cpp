#include "platform/ImageIO.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <tiffio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ImageDecoders.h"
#include "platform/RegularFile.h"

namespace platform {
namespace {
constexpr int kRgb = 3;
}  // namespace

namespace image {

void ReportReadFailure(const char* fileName, const char* reason)
{
    std::fprintf(stderr, "ImageReader: cannot read \"%s\": %s\n", fileName, reason);
}

bool CheckSize(const char* fileName, long long width, long long height)
{
    if (width <= 0 || height <= 0) {
        ReportReadFailure(fileName, "empty picture");
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        char reason[160];
        std::snprintf(reason, sizeof reason,
                      "picture of %lld x %lld pixels is larger than the limit of %lld pixels "
                      "(8192 x 8192)",
                      width, height, kMaxImagePixels);
        ReportReadFailure(fileName, reason);
        return false;
    }
    return true;
}

bool CheckDensity(std::FILE* file, const char* fileName, long long width, long long height)
{
    constexpr long long kMaxPixelsPerByte = 16384;
    struct stat info {};
    const long long bytes = ::fstat(fileno(file), &info) == 0 ? info.st_size : 0;
    if (width * height <= bytes * kMaxPixelsPerByte)
        return true;
    char reason[160];
    std::snprintf(reason, sizeof reason, "a file of %lld bytes cannot hold %lld x %lld pixels",
                  bytes, width, height);
    ReportReadFailure(fileName, reason);
    return false;
}

Decoded DeliverTopFirst(const unsigned char* topFirst, int width, int height,
                        const char* fileName, ImageBufferAllocator allocate)
{
    Decoded out;
    const size_t rowBytes = static_cast<size_t>(width) * kRgb;
    unsigned char* buffer = allocate(static_cast<unsigned int>(rowBytes * height));
    if (!buffer) {
        ReportReadFailure(fileName, "out of memory");
        return out;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer + rowBytes * row, topFirst + rowBytes * (height - 1 - row), rowBytes);
    return {buffer, width, height};
}

}  // namespace image

namespace {

using image::CheckDensity;
using image::CheckSize;
using image::Decoded;
using image::ReportReadFailure;

enum class Format { kJpeg, kPng, kTiff, kStb, kUnsupported };

// The format by the first bytes of the file. stb_image is left only the
// formats the program hands it (BMP, GIF, TGA; TGA has no magic number):
// files that stb would take for its other formats are refused here.
Format Sniff(const unsigned char* magic, size_t size)
{
    auto startsWith = [&](const char* text, size_t n) {
        return size >= n && std::memcmp(magic, text, n) == 0;
    };
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    if (size >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) &&
                       magic[3] == 0) ||
                      (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 &&
                       (magic[3] == 42 || magic[3] == 43))))
        return Format::kTiff;
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return Format::kPng;
    // A JPEG starts with the marker FF D8; markers may be padded with FF.
    if (size >= 1 && magic[0] == 0xFF) {
        size_t i = 1;
        while (i < size && magic[i] == 0xFF)
            ++i;
        if (i == size || magic[i] == 0xD8)
            return Format::kJpeg;
    }
    if (startsWith("8BPS", 4) || startsWith("\x53\x80\xF6\x34", 4) || startsWith("P5", 2) ||
        startsWith("P6", 2) || startsWith("#?", 2))
        return Format::kUnsupported;
    return Format::kStb;
}

constexpr char kDataEndEarly[] = "数据在其头部声明的像素之前结束";

long long FileBytes(std::FILE* file)
{
    struct stat info {};
    return ::fstat(fileno(file), &info) == 0 ? info.st_size : 0;
}

uint32_t Le(const unsigned char* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

// An uncompressed BMP declares its pixel bytes exactly: rows padded to four
// bytes after a header of at least 14 + the info header's size. A file that
// cannot hold them is refused before decoding, which would otherwise spend
// its time and memory on pixels made of nothing. Other files, and headers
// the decoder will refuse anyway, pass.
bool CheckBmpLength(std::FILE* file, const char* fileName)
{
    unsigned char h[34] = {};
    const size_t got = std::fread(h, 1, sizeof h, file);
    std::rewind(file);
    if (got < 26 || h[0] != 'B' || h[1] != 'M')
        return true;
    const uint32_t infoSize = Le(h + 14, 4);
    long long width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = Le(h + 18, 2);
        height = Le(h + 20, 2);
        bits = Le(h + 24, 2);
    } else if (got == sizeof h && infoSize >= 40 && infoSize <= 124) {
        width = static_cast<int32_t>(Le(h + 18, 4));
        height = static_cast<int32_t>(Le(h + 22, 4));
        bits = Le(h + 28, 2);
        compression = Le(h + 30, 4);
    } else {
        return true;
    }
    if (height < 0)
        height = -height;  // rows stored top first
    const bool uncompressed = compression == 0 || compression == 3;
    if (!uncompressed || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return true;
    const long long stride = (width * bits + 31) / 32 * 4;
    // The last row's padding may be left out.
    const long long needed = 14 + infoSize + stride * (height - 1) + (width * bits + 7) / 8;
    const long long bytes = FileBytes(file);
    if (bytes >= needed)
        return true;
    char reason[200];
    std::snprintf(reason, sizeof reason, "%s（%lld x %lld 像素需要至少 %lld 字节，文件只有 %lld 字节）",
                  kDataEndEarly, width, height, needed, bytes);
    ReportReadFailure(fileName, reason);
    return false;
}

// The decoder's reads, watched: it fills the missing end of a file cut short
// with zeros. A refill of its 128-byte buffer may come back short at the
// end of the file, but one that finds nothing at all, and a read of a block
// of another size that comes back short, mean that the picture needed bytes
// the file does not have.
struct WatchedFile {
    std::FILE* file = nullptr;
    bool endPassed = false;
};

int WatchedRead(void* user, char* data, int size)
{
    auto* watched = static_cast<WatchedFile*>(user);
    const int got = static_cast<int>(std::fread(data, 1, static_cast<size_t>(size), watched->file));
    if (size > 0 && (got == 0 || (got < size && size != 128)))
        watched->endPassed = true;
    return got;
}

void WatchedSkip(void* user, int n)
{
    auto* watched = static_cast<WatchedFile*>(user);
    std::fseek(watched->file, n, SEEK_CUR);
}

int WatchedEof(void* user)
{
    auto* watched = static_cast<WatchedFile*>(user);
    return std::feof(watched->file) || std::ferror(watched->file);
}

Decoded ReadWithStb(std::FILE* file, const char* fileName, ImageBufferAllocator allocate)
{
    int width = 0, height = 0, channelsInFile = 0;
    if (!stbi_info_from_file(file, &width, &height, &channelsInFile)) {
        ReportReadFailure(fileName, stbi_failure_reason());
        return {};
    }
    // stb hands on a BMP's height as its header writes it: negative for rows
    // stored top first. Decoding takes either order, so the checks see the
    // number of rows (held in 64 bits: the most negative int has no int
    // magnitude, and its picture is refused as too large).
    long long rows = height;
    if (rows < 0)
        rows = -rows;
    if (!CheckSize(fileName, width, rows) || !CheckDensity(file, fileName, width, rows) ||
        !CheckBmpLength(file, fileName))
        return {};
    WatchedFile watched;
    watched.file = file;
    const stbi_io_callbacks callbacks = {WatchedRead, WatchedSkip, WatchedEof};
    stbi_uc* decoded = stbi_load_from_callbacks(&callbacks, &watched, &width, &height, &channelsInFile, kRgb);
    if (!decoded) {
        ReportReadFailure(fileName, stbi_failure_reason());
        return {};
    }
    if (watched.endPassed) {
        stbi_image_free(decoded);
        ReportReadFailure(fileName, kDataEndEarly);
        return {};
    }
    const Decoded out = image::DeliverTopFirst(decoded, width, height, fileName, allocate);
    stbi_image_free(decoded);
    return out;
}

// libtiff's RGBA reader already delivers rows bottom first.
Decoded ReadWithTiff(std::FILE* file, const char* fileName, ImageBufferAllocator allocate)
{
    Decoded out;
    const int fd = ::dup(fileno(file));  // TIFFClose closes its own descriptor
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // A strip or tile of a picture within the pixel limit, 16-bit RGBA at most.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxImagePixels * 8);
    TIFF* tif = fd < 0 ? nullptr : TIFFFdOpenExt(fd, fileName, "rm", options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        if (fd >= 0)
            ::close(fd);
        ReportReadFailure(fileName, "not a readable TIFF file");
        return out;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (!CheckSize(fileName, width, height)) {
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

Decoded ReadFile(const char* fileName, ImageBufferAllocator allocate)
{
    std::FILE* file = OpenRegularFile(fileName);
    if (!file) {
        ReportReadFailure(fileName, "cannot open the file (missing, or not a regular file)");
        return {};
    }
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::rewind(file);
    Decoded image;
    switch (Sniff(magic, got)) {
    case Format::kJpeg:
        image = image::ReadJpeg(file, fileName, allocate);
        break;
    case Format::kPng:
        image = image::ReadPng(file, fileName, allocate);
        break;
    case Format::kTiff:
        image = ReadWithTiff(file, fileName, allocate);
        break;
    case Format::kStb:
        image = ReadWithStb(file, fileName, allocate);
        break;
    case Format::kUnsupported:
        ReportReadFailure(fileName, "unsupported picture format");
        break;
    }
    std::fclose(file);
    return image;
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
    const Decoded image = ReadFile(fileName, allocate);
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
