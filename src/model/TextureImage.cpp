/*
 * Loads texture pictures from raw PPM files or through the platform image reader, resamples them
 * to power-of-two sides, and can widen RGB pixels to RGBA. LoadImage picks the reader by the
 * name's ending; both readers first release the previous pixels, then fill m_pData, the size and
 * the component count. The image-reader path then resamples with nearest sampling and, when the
 * size changes, replaces the picture by the resampled buffer. m_pData and m_pResampledData can
 * then point to one buffer, so every release checks for that before freeing. Pixel buffers are
 * obtained through AllocateImageBuffer and released through FreeImageBuffer.
 */
#include "model/TextureImage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include "platform/DataPath.h"
#include "platform/Debug.h"
#include "platform/ImageIO.h"
#include "platform/RegularFile.h"

namespace {

// Swaps row r with row rows - 1 - r.
void FlipRows(unsigned char* pixels, size_t rowBytes, size_t rows)
{
    // Callers pass at least one row, because the PPM reader rejects a height of 0. With 5 rows,
    // the pairs (0,4) and (1,3) swap and row 2 stays where it is.
    for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         pixels + bottom * rowBytes);
}

// Printed next to the component count so the two can be compared on the console.
constexpr int kGlRgb = 6407;  // GL_RGB; the model includes no OpenGL header
// The longer resampled side is capped at 512, and the shorter side, scaled with it, is kept at 16
// or more.
constexpr int kMaxResampledSide = 512;
constexpr int kMinResampledSide = 16;
// Longer header lines are cut here; no valid header value lies further in.
constexpr size_t kMaxHeaderLine = 255;

// The match is case-sensitive. A name shorter than the ending never matches, which also keeps
// compare's start index from going below zero.
bool EndsWith(const std::string& name, const char* ending)
{
    const size_t n = std::strlen(ending);
    return name.size() >= n && name.compare(name.size() - n, n, ending) == 0;
}

// The endings are matched without a dot and only in these spellings, so "Png" or "tif" match none
// of them and LoadImage then loads nothing.
bool IsImageReaderEnding(const std::string& name)
{
    static const char* const kEndings[] = {"BMP", "bmp", "PNG", "png", "JPG", "jpg",
                                           "GIF", "gif", "TGA", "tga", "TIFF", "tiff"};
    for (const char* ending : kEndings)
        if (EndsWith(name, ending))
            return true;
    return false;
}

// The file a name written inside a model file stands for: '\' is taken as
// '/', a relative name is taken from folder, and letter case is matched the
// way the file system that wrote the model would.
std::string PicturePath(const char* name, const std::string& folder)
{
    return platform::ResolveDataPath(name, folder);
}

// Reads one line up to '\n' (not kept); false at the end of the file when
// nothing was read.
bool ReadHeaderLine(FILE* file, std::string& line)
{
    line.clear();
    int c = std::fgetc(file);
    // A first read of EOF means there is no line. A last line without '\n' still counts as a line.
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (line.size() < kMaxHeaderLine)
            line.push_back(static_cast<char>(c));
    return true;
}

// Scans up to wanted decimal integers, as "%d %d %d" would; values beyond the
// int range are clamped. Returns how many were found.
int ScanIntegers(const std::string& line, int wanted, long long* values)
{
    // Scanning stops at the first token that is not a run of digits with an optional sign. For
    // example, "640 480x255" gives 640 and 480, then stops at 'x' with 2 found.
    size_t pos = 0;
    int found = 0;
    while (found < wanted) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        bool negative = false;
        if (pos < line.size() && (line[pos] == '-' || line[pos] == '+'))
            negative = line[pos++] == '-';
        if (pos >= line.size() || !std::isdigit(static_cast<unsigned char>(line[pos])))
            break;
        long long value = 0;
        for (; pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])); ++pos)
            value = std::min<long long>(value * 10 + (line[pos] - '0'),
                                        std::numeric_limits<int>::max() + 1LL);
        values[found++] = negative ? -value : value;
    }
    return found;
}

long long BytesLeft(FILE* file)
{
    // Measures from the current position to the end by seeking to the end and back. It returns -1
    // on any failure, which every positive byte count exceeds, so the PPM reader then reports
    // short data.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, here, SEEK_SET) != 0)
        return -1;
    return end - here;
}

}  // namespace

unsigned char* AllocateImageBuffer(unsigned int byteCount)
{
    // A zero request still gets one byte, so that null only means the allocation failed.
    return static_cast<unsigned char*>(std::malloc(byteCount ? byteCount : 1));
}

void FreeImageBuffer(unsigned char* buffer)
{
    std::free(buffer);
}

CTextureImage::CTextureImage() = default;

CTextureImage::~CTextureImage()
{
    ReleasePixels();
}

void CTextureImage::ReleasePixels()
{
    // After ReadWithImageReader the two pointers can be the same buffer, which is then freed only
    // once.
    if (m_pResampledData != m_pData)
        FreeImageBuffer(m_pResampledData);
    FreeImageBuffer(m_pData);
    m_pData = nullptr;
    m_pResampledData = nullptr;
}

void CTextureImage::LoadImage(const char* fileName, const std::string& folder)
{
    // A null name returns at once and leaves any earlier picture in place.
    if (!fileName)
        return;
    const std::string name(fileName);
    // An ending that is neither PPM nor in the reader list is ignored without a message and keeps
    // the old pixels.
    if (EndsWith(name, "PPM") || EndsWith(name, "ppm")) {
        ReadPPMFile(PicturePath(fileName, folder), fileName);
        return;
    }
    if (IsImageReaderEnding(name))
        ReadWithImageReader(PicturePath(fileName, folder), fileName);
}

void CTextureImage::ReadWithImageReader(const std::string& path, const char* name)
{
    ReleasePixels();
    int reserved1 = 0, reserved2 = 0;
    unsigned char components = 0;
    // The reader allocates through AllocateImageBuffer so that its buffer is released with
    // FreeImageBuffer like the PPM buffer. The component count decides how many bytes each pixel
    // takes from here on.
    m_pData = platform::ImageReader(path.c_str(), &m_nWidth, &m_nHeight, &reserved1, &components,
                                    &reserved2, AllocateImageBuffer);
    std::cout << "Image File's component is:" << static_cast<int>(components) << '\n'
              << "GL_RGB is:" << kGlRgb << '\n';
    m_nComponents = components;
    m_strFileName = name;
    // Uses nearest sampling. On a size change the original is freed, and m_pData and
    // m_pResampledData then share one buffer. With no change, Resample returns false and the
    // picture stays as it was read.
    if (m_pData && Resample(0)) {
        FreeImageBuffer(m_pData);
        m_pData = m_pResampledData;
        m_nWidth = m_nResampledWidth;
        m_nHeight = m_nResampledHeight;
    }
}

void CTextureImage::ReadRawPPM(const char* fileName)
{
    // Opens fileName exactly as given, without the path resolving that LoadImage does, and never
    // resamples.
    if (fileName)
        ReadPPMFile(fileName, fileName);
}

void CTextureImage::ReadPPMFile(const std::string& path, const char* name)
{
    ReleasePixels();
    // The old pixels and size are dropped first, so any failure below leaves an image with no
    // pixels and a zero size.
    m_nWidth = m_nHeight = m_nComponents = 0;
    // Only regular files: a device or FIFO would never end or never open.
    FILE* file = platform::OpenRegularFile(path);
    if (!file) {
        std::cerr << "Can not open the PPM file!\n";
        return;
    }
    std::string line;
    // An empty or one-character first line also fails this compare. Anything after "P6" on the
    // first line is ignored, so the size must start on a later line.
    if (!ReadHeaderLine(file, line) || line.compare(0, 2, "P6") != 0) {
        std::fprintf(stderr, "%s: Not a raw PPM file\n", name);
        std::fclose(file);
        return;
    }
    // Width, height and maximum value, on one line or spread over several,
    // with comment lines between them.
    long long values[3] = {};
    int count = 0;
    // Comment lines are skipped whole, and values are gathered across lines until three are found.
    // For example, "640 480" followed by "255" fills width, height and maximum value.
    while (count < 3 && ReadHeaderLine(file, line)) {
        if (!line.empty() && line[0] == '#')
            continue;
        count += ScanIntegers(line, 3 - count, values + count);
    }
    const long long width = values[0], height = values[1], maxValue = values[2];
    long long bytes = 0;
    const char* fault = nullptr;
    // The checks run in order and stop at the first failure. The byte count is computed only after
    // the size limits have bounded width * height, and it stays 0 when an earlier check fails.
    if (count < 3)
        fault = "PPM header ends early";
    else if (width <= 0 || height <= 0)
        fault = "PPM picture has no pixels";
    else if (maxValue <= 0 || maxValue > 255)
        fault = "PPM maximum value is not 1 to 255";
    else if (width > platform::kMaxImageSide || height > platform::kMaxImageSide ||
             width * height > platform::kMaxImagePixels)
        fault = "PPM picture is larger than the limit of 67108864 pixels (8192 x 8192)";
    else if ((bytes = width * height * 3) > BytesLeft(file))
        fault = "PPM pixel data is short";
    unsigned char* pixels = nullptr;
    if (!fault) {
        // The size checks above bound the byte count before it is narrowed to unsigned int.
        pixels = AllocateImageBuffer(static_cast<unsigned int>(bytes));
        if (!pixels)
            fault = "no memory for the PPM pixels";
        else if (std::fread(pixels, 1, static_cast<size_t>(bytes), file) != static_cast<size_t>(bytes))
            fault = "PPM pixel data is short";
    }
    // The file is closed on success and on failure alike. pixels is either null or a buffer at
    // this point, and FreeImageBuffer accepts both.
    std::fclose(file);
    if (fault) {
        std::fprintf(stderr, "%s: %s\n", name, fault);
        FreeImageBuffer(pixels);
        return;
    }
    // A PPM file stores its top row first; pictures are held bottom row
    // first, as OpenGL and the image reader deliver them, or the texture
    // would show upside down.
    FlipRows(pixels, static_cast<size_t>(width) * 3, static_cast<size_t>(height));
    m_pData = pixels;
    m_nWidth = static_cast<int>(width);
    m_nHeight = static_cast<int>(height);
    // Record what the buffer holds, so that it can be resampled or given an
    // alpha channel like any other picture.
    m_nComponents = 3;
    m_strFileName = name;
}

// Each side goes to the power of two at or below it, and is doubled when (s/p)/(2p/s) = s²/(2p²)
// exceeds 1.8, that is, when s is above about 1.9p. For example, 600 gives 512 (ratio 0.69, so it
// shrinks), while 1000 gives 512 with a ratio of 1.91, so it becomes 1024.
void CTextureImage::ComputeResampleSize(int width, int height, int& resampledWidth,
                                        int& resampledHeight)
{
    auto side = [](int s) {
        long long p = 1;
        while (p < s)
            p *= 2;
        if (p > s)
            p /= 2;
        const float a = static_cast<float>(s) / static_cast<float>(p);
        const float b = static_cast<float>(2 * p) / static_cast<float>(s);
        const float r = a / b;
        if (r > 1.8f)
            p *= 2;
        return p;
    };
    long long pw = side(width);
    long long ph = side(height);
    // The longer side is capped at 512 and the other scaled by the same factor, never below 16. So
    // 1024 x 256 becomes 512 x 128, and 2048 x 16 becomes 512 x 16 (4 is raised to 16). Equal
    // sides take the second branch, so 1024 x 1024 becomes 512 x 512.
    if (ph > pw && ph > kMaxResampledSide) {
        pw = std::max<long long>(pw * kMaxResampledSide / ph, kMinResampledSide);
        ph = kMaxResampledSide;
    } else if (pw > kMaxResampledSide) {
        ph = std::max<long long>(ph * kMaxResampledSide / pw, kMinResampledSide);
        pw = kMaxResampledSide;
    }
    resampledWidth = static_cast<int>(pw);
    resampledHeight = static_cast<int>(ph);
}

bool CTextureImage::Resample(int mode)
{
    // The mode is also checked outside the assertion, so a build without assertions returns false
    // instead of sampling with a bad mode.
    GS_ASSERT(mode >= 0 && mode <= 2);
    if (!m_pData || m_nComponents <= 0 || mode < 0 || mode > 2)
        return false;
    int width = 0, height = 0;
    ComputeResampleSize(m_nWidth, m_nHeight, width, height);
    // The target size is stored even when no copy is made.
    m_nResampledWidth = width;
    m_nResampledHeight = height;
    if (width == m_nWidth && height == m_nHeight)
        return false;
    // An earlier copy is freed unless it is the picture itself. If the new allocation fails, the
    // pointer is left null and the function returns false.
    if (m_pResampledData != m_pData)
        FreeImageBuffer(m_pResampledData);
    // For example, 512 x 512 with 3 components gives 786432 bytes.
    const size_t bytes = static_cast<size_t>(width) * height * m_nComponents;
    m_pResampledData = AllocateImageBuffer(static_cast<unsigned int>(bytes));
    if (!m_pResampledData)
        return false;
    unsigned char* out = m_pResampledData;
    // Writes row by row with each pixel's components together, the same layout that Pixel reads
    // from m_pData.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < m_nComponents; ++c)
                *out++ = mode == 0   ? SampleNearest(x, y, c)
                         : mode == 1 ? SampleBilinear(x, y, c)
                                     : SampleCubic(x, y, c);
    return true;
}

unsigned char CTextureImage::Pixel(int col, int row, int c) const
{
    // Rows are stored one after another with m_nComponents bytes per pixel. Callers keep col and
    // row inside the source picture.
    return m_pData[(static_cast<size_t>(row) * m_nWidth + col) * m_nComponents + c];
}

unsigned char CTextureImage::SampleNearest(int x, int y, int c) const
{
    // Target x maps to source x * width / resampledWidth. For example, with width 3 resampled to
    // 16, x=15 gives 2.8125, which rounds to 3 and is held back at column 2 by the min.
    const double sx = static_cast<double>(x) * m_nWidth / m_nResampledWidth;
    const double sy = static_cast<double>(y) * m_nHeight / m_nResampledHeight;
    const int col = std::min(RoundHalfUp(sx), m_nWidth - 1);
    const int row = std::min(RoundHalfUp(sy), m_nHeight - 1);
    return Pixel(col, row, c);
}

unsigned char CTextureImage::SampleBilinear(int x, int y, int c) const
{
    // Blends the four neighbours at floor(sx) and floor(sy), first along each column by dy, then
    // across by dx. The neighbours on the far side are held at the last column and row. Each stage
    // truncates to int, so pixels of 10 and 20 at dx=0.5 give 15, and a result of 15.9 would
    // become 15.
    const double sx = static_cast<double>(x) * m_nWidth / m_nResampledWidth;
    const double sy = static_cast<double>(y) * m_nHeight / m_nResampledHeight;
    const int i = static_cast<int>(std::floor(sx));
    const int j = static_cast<int>(std::floor(sy));
    const double dx = sx - i;
    const double dy = sy - j;
    const int i1 = std::min(i + 1, m_nWidth - 1);
    const int j1 = std::min(dy < 1e-8 ? j : j + 1, m_nHeight - 1);
    const int left = static_cast<int>(Pixel(i, j, c) * (1 - dy) + Pixel(i, j1, c) * dy);
    const int right = static_cast<int>(Pixel(i1, j, c) * (1 - dy) + Pixel(i1, j1, c) * dy);
    return static_cast<unsigned char>(static_cast<int>(left * (1 - dx) + right * dx));
}

unsigned char CTextureImage::SampleCubic(int x, int y, int c) const
{
    // Sums a 4 x 4 neighbourhood, from one before to two after the source point, weighted by the
    // cubic B-spline in both directions. Indices past an edge are clamped, which repeats the
    // border pixels. At dx=0 the column weights for offsets -1, 0, 1 and 2 are 1/6, 4/6, 1/6 and
    // 0.
    const double sx = static_cast<double>(x) * m_nWidth / m_nResampledWidth;
    const double sy = static_cast<double>(y) * m_nHeight / m_nResampledHeight;
    // Truncation equals floor here, because sx and sy are never negative.
    const int i = static_cast<int>(sx);
    const int j = static_cast<int>(sy);
    const double dx = sx - i;
    const double dy = sy - j;
    double sum = 0;
    for (int m = -1; m <= 2; ++m) {
        const int col = std::clamp(i + m, 0, m_nWidth - 1);
        for (int n = -1; n <= 2; ++n) {
            const int row = std::clamp(j + n, 0, m_nHeight - 1);
            sum += Pixel(col, row, c) * CubicWeight(m - dx) * CubicWeight(dy - n);
        }
    }
    // The weights sum to 1; the clamp only guards rounding at the ends.
    return static_cast<unsigned char>(std::clamp(static_cast<int>(sum), 0, 255));
}

int CTextureImage::RoundHalfUp(double value)
{
    // For example, 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    const double whole = std::floor(value);
    return static_cast<int>(whole) + (value - whole >= 0.5 ? 1 : 0);
}

double CTextureImage::PositivePart(double u)
{
    return u > 0 ? u : 0;
}

double CTextureImage::CubicWeight(double t)
{
    // The weight is [(t+2)³₊ − 4(t+1)³₊ + 6t³₊ − 4(t−1)³₊] / 6. For the arguments SampleCubic
    // passes, which lie between -2 and 2, this is the cubic B-spline. For example, t=0.5 gives
    // 2.875/6 ≈ 0.479.
    auto cube = [](double u) { return u * u * u; };
    return (cube(PositivePart(t + 2)) - 4 * cube(PositivePart(t + 1)) + 6 * cube(PositivePart(t)) -
            4 * cube(PositivePart(t - 1))) /
           6;
}

void CTextureImage::AddAlphaChannel()
{
    // Only three-component pictures are widened; a picture with no pixels or another component
    // count is left unchanged.
    if (!m_pData || m_nComponents != 3)
        return;
    const size_t pixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    // Each source pixel's three bytes are copied and 255 is appended, so a 2 x 2 picture of 12
    // bytes becomes 16 bytes.
    unsigned char* rgba = AllocateImageBuffer(static_cast<unsigned int>(pixels * 4));
    if (!rgba)
        return;
    for (size_t p = 0; p < pixels; ++p) {
        std::memcpy(rgba + p * 4, m_pData + p * 3, 3);
        rgba[p * 4 + 3] = 255;
    }
    // A resampled pointer that shares the old buffer is cleared, so it is not left pointing at
    // freed memory.
    if (m_pResampledData == m_pData)
        m_pResampledData = nullptr;
    FreeImageBuffer(m_pData);
    m_pData = rgba;
    m_nComponents = 4;
}
