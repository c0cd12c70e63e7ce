#include "platform/ImageIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "support/ImageFixtures.h"

namespace {

using fixtures::FlipRows;
using fixtures::Pattern;

unsigned char* MallocBuffer(unsigned int bytes)
{
    return static_cast<unsigned char*>(std::malloc(bytes));
}

unsigned char* RefuseBuffer(unsigned int)
{
    return nullptr;
}

struct Read {
    std::unique_ptr<unsigned char, decltype(&std::free)> pixels{nullptr, &std::free};
    int width = -1;
    int height = -1;
    int components = -1;
    int reserved1 = -1;
    int reserved2 = -1;

    std::vector<unsigned char> Bytes() const
    {
        if (!pixels)
            return {};
        return {pixels.get(), pixels.get() + static_cast<size_t>(width) * height * 3};
    }
};

Read ReadImage(const std::string& file, platform::ImageBufferAllocator allocate = MallocBuffer)
{
    Read r;
    unsigned char components = 77;
    r.pixels.reset(platform::ImageReader(file.c_str(), &r.width, &r.height, &r.reserved1,
                                         &components, &r.reserved2, allocate));
    r.components = components;
    return r;
}

std::vector<unsigned char> GreyToRgb(const std::vector<unsigned char>& grey)
{
    std::vector<unsigned char> rgb;
    for (unsigned char g : grey)
        rgb.insert(rgb.end(), {g, g, g});
    return rgb;
}

std::vector<unsigned char> GreyPattern(int width, int height)
{
    std::vector<unsigned char> grey;
    for (int i = 0; i < width * height; ++i)
        grey.push_back(static_cast<unsigned char>(7 + 31 * i));
    return grey;
}

// RGBA with a different alpha per pixel: the alpha must be dropped, not
// applied to the colour.
std::vector<unsigned char> WithAlpha(const std::vector<unsigned char>& rgb)
{
    std::vector<unsigned char> rgba;
    for (size_t p = 0; p < rgb.size() / 3; ++p)
        rgba.insert(rgba.end(), {rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2],
                                 static_cast<unsigned char>(40 * p)});
    return rgba;
}

TEST(ImageWriterTest, WrittenBufferReadsBackByteForByte)
{
    fixtures::TempFolder folder;
    // 5 pixels a row: BMP rows are padded to 4 bytes, which must not leak in.
    const std::vector<unsigned char> bottomFirst = Pattern(5, 3);
    const std::string file = folder.File("view.bmp");
    int reserved = -1;
    ASSERT_EQ(1, platform::ImageWriter(file.c_str(), bottomFirst.data(), 5, 3, 3, &reserved));
    EXPECT_EQ("BM", fixtures::ReadBytes(file).substr(0, 2));

    const Read r = ReadImage(file);
    ASSERT_TRUE(r.pixels);
    EXPECT_EQ(5, r.width);
    EXPECT_EQ(3, r.height);
    EXPECT_EQ(3, r.components);
    EXPECT_EQ(bottomFirst, r.Bytes());
}

// Every format delivers three bytes per pixel, bottom row first, whatever the
// file's own channel count.
TEST(ImageReaderTest, EveryFormatGivesRgbBottomRowFirst)
{
    fixtures::TempFolder folder;
    const int w = 4, h = 3;
    const std::vector<unsigned char> rgb = Pattern(w, h);
    const std::vector<unsigned char> grey = GreyPattern(w, h);
    const std::vector<unsigned char> expectRgb = FlipRows(rgb, w, h, 3);
    const std::vector<unsigned char> expectGrey = FlipRows(GreyToRgb(grey), w, h, 3);

    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
        const std::vector<unsigned char>* expected;
    };
    const Case cases[] = {
        {"rgb.png", [&](auto& f) { return fixtures::WritePng(f, w, h, 3, rgb); }, &expectRgb},
        {"grey.png", [&](auto& f) { return fixtures::WritePng(f, w, h, 1, grey); }, &expectGrey},
        {"rgba.png", [&](auto& f) { return fixtures::WritePng(f, w, h, 4, WithAlpha(rgb)); }, &expectRgb},
        {"rgb.tga", [&](auto& f) { return fixtures::WriteTga(f, w, h, 3, rgb); }, &expectRgb},
        {"rgba.tga", [&](auto& f) { return fixtures::WriteTga(f, w, h, 4, WithAlpha(rgb)); }, &expectRgb},
        {"rgb.bmp", [&](auto& f) { return fixtures::WriteBmp(f, w, h, 3, rgb); }, &expectRgb},
        {"rgb.tiff", [&](auto& f) { return fixtures::WriteTiff(f, w, h, 3, rgb); }, &expectRgb},
        {"grey.tiff", [&](auto& f) { return fixtures::WriteTiff(f, w, h, 1, grey); }, &expectGrey},
        // The contents decide the format, not the name.
        {"png-inside.tga", [&](auto& f) { return fixtures::WritePng(f, w, h, 3, rgb); }, &expectRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        ASSERT_TRUE(c.write(file));
        const Read r = ReadImage(file);
        ASSERT_TRUE(r.pixels);
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
        EXPECT_EQ(3, r.components);
        EXPECT_EQ(0, r.reserved1);
        EXPECT_EQ(0, r.reserved2);
        EXPECT_EQ(*c.expected, r.Bytes());
    }
}

TEST(ImageReaderTest, JpegAndGifDecode)
{
    fixtures::TempFolder folder;
    // Top half white, bottom half black: survives the lossy coding and shows
    // the row order.
    const int w = 16, h = 16;
    std::vector<unsigned char> topFirst(w * h * 3, 0);
    std::fill(topFirst.begin(), topFirst.begin() + w * h * 3 / 2, 255);
    const std::string jpg = folder.File("photo.jpg");
    ASSERT_TRUE(fixtures::WriteJpg(jpg, w, h, topFirst));
    const Read photo = ReadImage(jpg);
    ASSERT_TRUE(photo.pixels);
    EXPECT_EQ(w, photo.width);
    EXPECT_EQ(h, photo.height);
    EXPECT_LT(photo.pixels.get()[0], 20);                  // bottom-left: black
    EXPECT_GT(photo.pixels.get()[(w * h - 1) * 3], 235);    // top-right: white

    const std::string gif = folder.File("dot.gif");
    ASSERT_TRUE(fixtures::WriteGif1x1(gif, 200, 100, 50));
    const Read dot = ReadImage(gif);
    ASSERT_TRUE(dot.pixels);
    EXPECT_EQ(1, dot.width);
    EXPECT_EQ(1, dot.height);
    EXPECT_EQ((std::vector<unsigned char>{200, 100, 50}), dot.Bytes());
}

TEST(ImageReaderTest, UnreadableFilesGiveNullAndZeroSizes)
{
    fixtures::TempFolder folder;
    std::string png;
    {
        const std::string full = folder.File("full.png");
        ASSERT_TRUE(fixtures::WritePng(full, 8, 8, 3, Pattern(8, 8)));
        png = fixtures::ReadBytes(full);
    }
    std::string tiff;
    {
        const std::string full = folder.File("full.tiff");
        ASSERT_TRUE(fixtures::WriteTiff(full, 8, 8, 3, Pattern(8, 8)));
        tiff = fixtures::ReadBytes(full);
    }
    const std::string cases[] = {
        folder.File("missing.png"),
        folder.Write("empty.bmp", ""),
        folder.Write("text.png", "this is not a picture\n"),
        folder.Write("cut.png", png.substr(0, png.size() / 2)),
        folder.Write("cut.tiff", tiff.substr(0, 16)),
        folder.Write("bad-magic.tiff", "II*\0garbage"),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        const Read r = ReadImage(file);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.pixels);
        EXPECT_EQ(0, r.width);
        EXPECT_EQ(0, r.height);
        EXPECT_EQ(0, r.components);
        EXPECT_NE(std::string::npos, report.find(file)) << report;
    }
}

TEST(ImageReaderTest, RefusedAllocationGivesNull)
{
    fixtures::TempFolder folder;
    const std::string file = folder.File("ok.png");
    ASSERT_TRUE(fixtures::WritePng(file, 2, 2, 3, Pattern(2, 2)));
    testing::internal::CaptureStderr();
    const Read refused = ReadImage(file, RefuseBuffer);
    const Read noAllocator = ReadImage(file, nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refused.pixels);
    EXPECT_EQ(0, refused.width);
    EXPECT_FALSE(noAllocator.pixels);
}

TEST(ImageWriterTest, FailuresAreReported)
{
    fixtures::TempFolder folder;
    const std::vector<unsigned char> pixels = Pattern(4, 4);
    const std::string noFolder = folder.File("no/such/folder/x.bmp");
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, platform::ImageWriter(noFolder.c_str(), pixels.data(), 4, 4, 3, nullptr));
    EXPECT_EQ(0, platform::ImageWriter(folder.File("a.bmp").c_str(), nullptr, 4, 4, 3, nullptr));
    EXPECT_EQ(0, platform::ImageWriter(folder.File("b.bmp").c_str(), pixels.data(), 0, 4, 3, nullptr));
    EXPECT_EQ(0, platform::ImageWriter(folder.File("c.bmp").c_str(), pixels.data(), 4, 4, 5, nullptr));
    // A full disk: the data is lost when the stream is flushed.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(0, platform::ImageWriter("/dev/full", pixels.data(), 4, 4, 3, nullptr));
    }
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.bmp")));
}

}  // namespace

namespace {

std::string Le32(uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

std::string Be32(uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string PngChunk(const std::string& typeAndData)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size());
    return Be32(static_cast<uint32_t>(typeAndData.size() - 4)) + typeAndData +
           Be32(static_cast<uint32_t>(crc));
}

// A PNG declaring width x height RGB pixels, with no pixel data: enough for
// any reader that trusts the header.
std::string PngHeader(uint32_t width, uint32_t height)
{
    return "\x89PNG\r\n\x1a\n" +
           PngChunk("IHDR" + Be32(width) + Be32(height) + std::string("\x08\x02\0\0\0", 5)) +
           PngChunk("IDAT") + PngChunk("IEND");
}

// A 24-bit BMP header declaring width x height, padded to 100 bytes.
std::string BmpHeader(uint32_t width, uint32_t height)
{
    std::string bmp = "BM" + Le32(100) + Le32(0) + Le32(54) + Le32(40) + Le32(width) +
                      Le32(height) + std::string("\x01\0\x18\0", 4) + Le32(0) + Le32(0) +
                      Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
    bmp.resize(100, '\0');
    return bmp;
}

// The same uncompressed BMP stored top row first: the height negated and the
// rows (padding included) in reverse order.
std::string StoredTopFirst(const std::string& bmp)
{
    auto le = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bmp[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    const uint32_t offset = le(10), width = le(18), height = le(22);
    const uint32_t bits = le(28) & 0xFFFF;
    const size_t stride = (width * bits + 31) / 32 * 4;
    std::string out = bmp.substr(0, 22) + Le32(0u - height) + bmp.substr(26, offset - 26);
    for (uint32_t row = height; row-- > 0;)
        out += bmp.substr(offset + row * stride, stride);
    return out;
}

}  // namespace

// Files made to hurt the reader: each gives null, zero sizes and a report
// naming the file, without hanging, crashing or allocating for a header's
// claims.
TEST(ImageReaderTest, HostileFilesAreRefusedWithAReport)
{
    fixtures::TempFolder folder;
    const std::string jpegFault("\xff\xd8\xff\xc4\x00\x1b\x01\xff\xff\x00", 10);
    const std::string fifo = folder.File("pipe.png");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string zeroLink = folder.File("zero.bmp");
    std::filesystem::create_symlink("/dev/zero", zeroLink);
    folder.AddFolder("folder.png");
    struct Case {
        std::string file;
        const char* report;
    };
    const Case cases[] = {
        // Overran stb's Huffman tables; libjpeg-turbo refuses it.
        {folder.Write("huffman.jpg", jpegFault), "huffman.jpg"},
        {folder.Write("huffman-named.png", jpegFault), "huffman-named.png"},
        {folder.Write("huge.png", PngHeader(16384, 16384)), "larger than the limit"},
        {folder.Write("wide.png", PngHeader(70000, 1)), "IHDR"},
        {folder.Write("tall.bmp", BmpHeader(16777216, 21)), "larger than the limit"},
        {folder.Write("empty.bmp", BmpHeader(0, 5)), "empty.bmp"},
        // Heights stored top first: too many rows, and the one negative
        // height whose magnitude is no int.
        {folder.Write("tall-top-first.bmp", BmpHeader(21, 0u - 16777216u)), "larger than the limit"},
        {folder.Write("int-min.bmp", BmpHeader(4, 0x80000000u)), "larger than the limit"},
        {fifo, "not a regular file"},
        {zeroLink, "not a regular file"},
        {folder.File("folder.png"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        // 19 bytes of uncompressed TGA declaring 65535 x 255 pixels.
        {folder.Write("short.tga", std::string("\0\0\2\0*\4\0*\4\xff\xff\xff\xff\xff\xff\0\x18\0\5", 19)),
         "a file of 19 bytes cannot hold 65535 x 255 pixels"},
        {folder.Write("photoshop.bmp", "8BPS\0\1\0\0\0\0\0\0\0\3"), "unsupported picture format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        const Read r = ReadImage(c.file);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.pixels);
        EXPECT_EQ(0, r.width);
        EXPECT_EQ(0, r.height);
        EXPECT_NE(std::string::npos, report.find(c.file)) << report;
        EXPECT_NE(std::string::npos, report.find(c.report)) << report;
    }
}

// The longest side allowed is read in full.
TEST(ImageReaderTest, PicturesAtTheLimitAreRead)
{
    fixtures::TempFolder folder;
    const std::string file = folder.File("wide.png");
    const int w = platform::kMaxImageSide, h = 1;
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3, 9);
    ASSERT_TRUE(fixtures::WritePng(file, w, h, 3, row));
    const Read r = ReadImage(file);
    ASSERT_TRUE(r.pixels);
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(row, r.Bytes());
}

// A picture whose data end before the pixels its header declares is refused,
// whatever format carries it: the decoders would make the missing pixels up
// (zeros, or grey) and say nothing. A file that only lacks the padding of its
// last row still holds every pixel and is read.
TEST(ImageReaderTest, PicturesCutShortAreRefused)
{
    fixtures::TempFolder folder;
    const int w = 40, h = 30;
    const std::vector<unsigned char> topFirst = Pattern(w, h);
    using Writer = std::function<bool(const std::string&)>;
    struct Format {
        const char* name;
        Writer write;
        bool ourReason;  // refused with the reader's own words, also when only the
                         // last bytes are missing (else libpng's, cut in the middle)
    };
    const Format formats[] = {
        {"bmp", [&](const std::string& f) { return fixtures::WriteBmp(f, w, h, 3, topFirst); }, true},
        {"bmp32", [&](const std::string& f) { return fixtures::WriteBmp(f, w, h, 4, Pattern(w, h * 4 / 3)); }, true},
        {"tga", [&](const std::string& f) { return fixtures::WriteTga(f, w, h, 3, topFirst); }, true},
        {"jpg", [&](const std::string& f) { return fixtures::WriteJpg(f, w, h, topFirst); }, true},
        {"png", [&](const std::string& f) { return fixtures::WritePng(f, w, h, 3, topFirst); }, false},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string whole = folder.File(std::string("whole.") + format.name);
        ASSERT_TRUE(format.write(whole));
        ASSERT_TRUE(ReadImage(whole).pixels);
        const std::string bytes = fixtures::ReadBytes(whole);
        std::vector<size_t> keeps = {bytes.size() * 2 / 3};
        if (format.ourReason)
            keeps.push_back(bytes.size() - 8);
        for (size_t keep : keeps) {
            const std::string cut = folder.Write("cut-" + std::to_string(keep) + "." + format.name,
                                                 bytes.substr(0, keep));
            testing::internal::CaptureStderr();
            const Read r = ReadImage(cut);
            const std::string report = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(r.pixels) << keep;
            EXPECT_EQ(0, r.width);
            EXPECT_NE(std::string::npos, report.find(cut)) << report;
            if (format.ourReason) {
                EXPECT_NE(std::string::npos, report.find("数据在其头部声明的像素之前结束")) << report;
            }
        }
    }
    // The first 1,000 bytes of a silhouette, and 4,200 bytes whose header
    // declares 8192 x 8192 pixels (refused from the header, not decoded).
    const std::vector<unsigned char> large = Pattern(100, 100);
    const std::string silhouette = folder.File("silhouette.bmp");
    ASSERT_TRUE(fixtures::WriteBmp(silhouette, 100, 100, 3, large));
    std::string liar = BmpHeader(8192, 8192);
    liar.resize(4200, '\0');
    for (const std::string& cut : {folder.Write("first-1000.bmp", fixtures::ReadBytes(silhouette).substr(0, 1000)),
                                   folder.Write("liar.bmp", liar)}) {
        SCOPED_TRACE(cut);
        testing::internal::CaptureStderr();
        const Read r = ReadImage(cut);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.pixels);
        EXPECT_NE(std::string::npos, report.find("数据在其头部声明的像素之前结束")) << report;
    }
    // One pixel per row: three bytes and one of padding; the last is left out.
    const std::string column = folder.File("column.bmp");
    ASSERT_TRUE(fixtures::WriteBmp(column, 1, 5, 3, Pattern(1, 5)));
    const std::string unpadded = folder.Write("unpadded.bmp", fixtures::ReadBytes(column).substr(0, 54 + 4 * 5 - 1));
    const Read r = ReadImage(unpadded);
    ASSERT_TRUE(r.pixels);
    EXPECT_EQ(ReadImage(column).Bytes(), r.Bytes());
}

// A BMP may store its rows top first (a negative height in its header). It
// reads as the same picture stored bottom first: positive sizes, rows bottom
// first like every picture.
TEST(ImageReaderTest, BmpStoredTopFirstReadsLikeBottomFirst)
{
    fixtures::TempFolder folder;
    struct Case {
        int width, height, components;
    };
    // Rows of 15 bytes padded to 16; one row; one column; 32-bit pixels.
    const Case cases[] = {{5, 3, 3}, {7, 1, 3}, {1, 6, 3}, {4, 5, 4}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                 std::to_string(c.components);
        SCOPED_TRACE(name);
        const std::string bottomFirst = folder.File(name + ".bmp");
        std::vector<unsigned char> pixels(static_cast<size_t>(c.width) * c.height * c.components);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(7 + 13 * i);
        ASSERT_TRUE(fixtures::WriteBmp(bottomFirst, c.width, c.height, c.components, pixels));
        const std::string topFirst = folder.Write(name + "-top-first.bmp",
                                                  StoredTopFirst(fixtures::ReadBytes(bottomFirst)));
        const Read expected = ReadImage(bottomFirst);
        ASSERT_TRUE(expected.pixels);
        testing::internal::CaptureStderr();
        const Read r = ReadImage(topFirst);
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        ASSERT_TRUE(r.pixels);
        EXPECT_EQ(c.width, r.width);
        EXPECT_EQ(c.height, r.height);
        EXPECT_EQ(3, r.components);
        EXPECT_EQ(expected.Bytes(), r.Bytes());
    }
}
