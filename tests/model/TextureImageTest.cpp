/*
 * Tests for CTextureImage that write small PPM, PNG and TIFF files into a temporary folder, load
 * them through LoadImage and check the held pixels, sizes, file name and what was printed. Load
 * captures stdout and stderr around each load, so the reports are part of what is checked. The
 * held buffer is bottom row first, so the expected bytes are built by flipping the top-first rows
 * written to the file. Resampling, sampling weights, rounding and the alpha channel are also
 * tested through static helpers and direct calls.
 */
#include "model/TextureImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ImageFixtures.h"

namespace {

using fixtures::FlipRows;
using fixtures::Pattern;

// Copies width times height times components bytes, so a four-component buffer must pass 4; with
// no data it returns an empty vector, so a comparison fails instead of reading through null.
std::vector<unsigned char> Bytes(const CTextureImage& image, int components = 3)
{
    if (!image.GetData())
        return {};
    return {image.GetData(),
            image.GetData() + static_cast<size_t>(image.GetWidth()) * image.GetHeight() * components};
}

// The range constructor keeps zero bytes, so pixel data can be appended to header text and written
// as one file.
std::string Raw(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Loads and returns what went to stdout and stderr.
struct Loaded {
    std::string out;
    std::string err;
};

// Both streams are captured before LoadImage runs, so every line it prints lands in the result;
// the image is left as the load left it.
Loaded Load(CTextureImage& image, const std::string& file)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    image.LoadImage(file.c_str());
    Loaded l;
    l.err = testing::internal::GetCapturedStderr();
    l.out = testing::internal::GetCapturedStdout();
    return l;
}

// Every expected size has powers of two on both sides and neither side above 512; 2048 x 256
// becomes 512 x 64, a quarter on both sides, so the ratio is kept when the longer side is clamped.
TEST(TextureImageTest, ResampleSizes)
{
    struct Case {
        int w, h, rw, rh;
    };
    const Case cases[] = {
        {256, 256, 256, 256}, {500, 300, 512, 256}, {480, 300, 256, 256}, {100, 100, 64, 64},
        {700, 100, 512, 64},  {1000, 1000, 512, 512}, {1024, 256, 512, 128}, {2048, 256, 512, 64},
        {4096, 64, 512, 16},  {8, 1024, 16, 512},     {300, 1000, 128, 512},
        // 971 stays at 512, 972 goes up to 1024 (and so halves the other side).
        {971, 100, 512, 64},  {972, 100, 512, 32},    {1, 1, 1, 1},
        // A tie of the two sides counts as the wider case.
        {1024, 1024, 512, 512},
    };
    for (const Case& c : cases) {
        // Outputs start at 0, so an output the call never writes shows up as a mismatch.
        int rw = 0, rh = 0;
        CTextureImage::ComputeResampleSize(c.w, c.h, rw, rh);
        EXPECT_EQ(c.rw, rw) << c.w << " x " << c.h;
        EXPECT_EQ(c.rh, rh) << c.w << " x " << c.h;
    }
}

TEST(TextureImageTest, PpmHeaderOnSeveralLinesOrOne)
{
    fixtures::TempFolder folder;
    const std::vector<unsigned char> pixels = Pattern(4, 2);
    // One header with a comment line, one with all sizes on one line, and one with text after the
    // magic, a CRLF, sizes on separate lines and a blank line.
    const std::string layouts[] = {
        "P6\n# made by hand\n4 2\n255\n",
        "P6\n4 2 255\n",
        "P6 anything after the magic\r\n4\n2\n\n255\n",
    };
    for (const std::string& header : layouts) {
        SCOPED_TRACE(header);
        const std::string file = folder.Write("texture.ppm", header + Raw(pixels));
        CTextureImage image;
        const Loaded l = Load(image, file);
        EXPECT_EQ("", l.err);
        EXPECT_EQ("", l.out);  // PPM pictures are neither reported nor resampled
        EXPECT_EQ(4, image.GetWidth());
        EXPECT_EQ(2, image.GetHeight());
        EXPECT_EQ(file, image.GetFileName());
        // Held bottom row first: the file's second row comes first.
        std::vector<unsigned char> bottomFirst(pixels.begin() + 12, pixels.end());
        bottomFirst.insert(bottomFirst.end(), pixels.begin(), pixels.begin() + 12);
        EXPECT_EQ(bottomFirst, Bytes(image));
    }
}

// A bad header or short pixel data leaves the image empty, with a report.
TEST(TextureImageTest, BadPpmFilesLeaveNoPixels)
{
    fixtures::TempFolder folder;
    const std::string px24 = Raw(Pattern(4, 2));
    struct Case {
        const char* what;
        std::string bytes;
        const char* report;
    };
    // px24 is exactly 4 x 2 x 3 bytes; the short case keeps 23 of them, and the 8192 x 8192 case
    // passes the size limit and must then fail on the data length.
    const Case cases[] = {
        {"ascii magic", "P3\n4 2\n255\n" + px24, "Not a raw PPM file"},
        {"empty file", "", "Not a raw PPM file"},
        {"header ends early", "P6\n4 2\n", "ends early"},
        {"header of comments only", "P6\n# 4 2 255\n", "ends early"},
        {"zero width", "P6\n0 2\n255\n" + px24, "no pixels"},
        {"negative height", "P6\n4 -2\n255\n" + px24, "no pixels"},
        {"maximum value 0", "P6\n4 2\n0\n" + px24, "maximum value"},
        {"two-byte samples", "P6\n4 2\n65535\n" + px24 + px24, "maximum value"},
        {"short pixel data", "P6\n4 2\n255\n" + px24.substr(0, 23), "short"},
        {"huge sizes", "P6\n100000 100000\n255\n" + px24, "larger than the limit"},
        {"sizes beyond int", "P6\n99999999999 99999999999\n255\n" + px24, "larger than the limit"},
        {"within the limit, data short", "P6\n8192 8192\n255\n" + px24, "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.Write("bad.ppm", c.bytes);
        CTextureImage image;
        const Loaded l = Load(image, file);
        // The report only has to contain the expected text, not equal it.
        EXPECT_NE(std::string::npos, l.err.find(c.report)) << l.err;
        EXPECT_EQ(nullptr, image.GetData());
        EXPECT_EQ(0, image.GetWidth());
        EXPECT_EQ(0, image.GetHeight());
        // On a failed PPM load the name stays empty, unlike a missing picture for the image
        // reader, which keeps its name.
        EXPECT_EQ("", image.GetFileName());
    }
    CTextureImage missing;
    // A file that cannot be opened gets this exact message.
    EXPECT_EQ("Can not open the PPM file!\n", Load(missing, folder.File("none.ppm")).err);
    EXPECT_EQ(nullptr, missing.GetData());
}

// The reader is chosen by the exact ending; the file's contents do not matter
// for the choice.
TEST(TextureImageTest, EndingChoosesTheReader)
{
    fixtures::TempFolder folder;
    const std::string ppm = "P6\n2 2\n255\n" + Raw(Pattern(2, 2));
    std::string png;
    {
        const std::string f = folder.File("p.png");
        ASSERT_TRUE(fixtures::WritePng(f, 2, 2, 3, Pattern(2, 2)));
        png = fixtures::ReadBytes(f);
    }
    std::string tiff;
    {
        const std::string f = folder.File("p.tiff");
        ASSERT_TRUE(fixtures::WriteTiff(f, 2, 2, 3, Pattern(2, 2)));
        tiff = fixtures::ReadBytes(f);
    }
    enum Reader { kNone, kPpm, kImageReader };
    struct Case {
        const char* name;
        const std::string* bytes;
        Reader reader;
    };
    // From these cases, only all-lower or all-upper endings choose a reader, .tif does not; a .GIF
    // holding PNG bytes still loads, so the image reader is not bound to the ending's format.
    const Case cases[] = {
        {"texture.PPM", &ppm, kPpm},          {"texture.ppm", &ppm, kPpm},
        {"texture.Ppm", &ppm, kNone},         {"texture.jpeg", &png, kNone},
        {"photo.tif", &tiff, kNone},          {"photo.tiff", &tiff, kImageReader},
        {"photo.TIFF", &tiff, kImageReader},  {"photo.png", &png, kImageReader},
        {"photo.GIF", &png, kImageReader},    {"photo.Bmp", &png, kNone},
        {"pm", &ppm, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.Write(c.name, *c.bytes);
        CTextureImage image;
        const Loaded l = Load(image, file);
        // Only the image reader prints this component line, so a load counts as reported only when
        // stdout starts with it.
        const bool reported = l.out.find("Image File's component is:3\nGL_RGB is:6407\n") == 0;
        EXPECT_EQ(c.reader == kImageReader, reported) << l.out;
        EXPECT_EQ(c.reader != kNone, image.GetData() != nullptr);
        EXPECT_EQ(c.reader == kNone ? "" : file, image.GetFileName());
    }
}

TEST(TextureImageTest, ImageReaderPicturesAreResampledInPlace)
{
    fixtures::TempFolder folder;
    // Grey pixels arrive as RGB, so the renderer never reads past the end.
    const std::string grey = folder.File("grey.png");
    // 16 grey bytes of 90 become 48 bytes, three per pixel; 4 x 4 is already a power of two, so
    // the size stays.
    ASSERT_TRUE(fixtures::WritePng(grey, 4, 4, 1, std::vector<unsigned char>(16, 90)));
    CTextureImage greyImage;
    Load(greyImage, grey);
    EXPECT_EQ(3, greyImage.GetComponentCount());
    EXPECT_EQ(std::vector<unsigned char>(48, 90), Bytes(greyImage));

    // 3 x 5 goes to 2 x 4 by nearest sampling of the bottom-first buffer.
    const std::vector<unsigned char> topFirst = Pattern(3, 5);
    const std::vector<unsigned char> src = FlipRows(topFirst, 3, 5, 3);
    const std::string file = folder.File("odd.png");
    ASSERT_TRUE(fixtures::WritePng(file, 3, 5, 3, topFirst));
    CTextureImage image;
    Load(image, file);
    ASSERT_EQ(2, image.GetWidth());
    ASSERT_EQ(4, image.GetHeight());
    std::vector<unsigned char> expected;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            // For x = 1 the source column is 1.5, which rounds up to 2.
            const int col = CTextureImage::RoundHalfUp(x * 3.0 / 2);    // 0, 2
            // For y = 2 the source row is 2.5, which rounds up to 3, while 1.25 goes to 1 and 3.75
            // to 4.
            const int row = CTextureImage::RoundHalfUp(y * 5.0 / 4);    // 0, 1, 3, 4
            for (int c = 0; c < 3; ++c)
                expected.push_back(src[(row * 3 + col) * 3 + c]);
        }
    EXPECT_EQ(expected, Bytes(image));
    // After an image-reader load the resampled buffer is the held image.
    EXPECT_EQ(image.GetData(), image.GetResampledData());  // one buffer, freed once
}

TEST(TextureImageTest, MissingPictureKeepsNameButNoPixels)
{
    fixtures::TempFolder folder;
    CTextureImage image;
    // The image reader still runs on a missing file, prints zero components and names the file on
    // stderr.
    const Loaded l = Load(image, folder.File("gone.jpg"));
    EXPECT_EQ("Image File's component is:0\nGL_RGB is:6407\n", l.out);
    EXPECT_NE(std::string::npos, l.err.find("gone.jpg"));
    EXPECT_EQ(nullptr, image.GetData());
    EXPECT_EQ(folder.File("gone.jpg"), image.GetFileName());
}

TEST(TextureImageTest, NamesAreTakenFromTheFolderWithBackslashesAsSlashes)
{
    fixtures::TempFolder folder;
    std::filesystem::create_directories(folder.File("maps"));
    ASSERT_TRUE(fixtures::WritePng(folder.File("maps/wood.png"), 2, 2, 3, Pattern(2, 2)));
    CTextureImage image;
    testing::internal::CaptureStdout();
    // The relative name with backslashes is resolved against the folder given as second argument;
    // stdout is captured only to keep it quiet.
    image.LoadImage(".\\maps\\wood.png", folder.Path().string());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(nullptr, image.GetData());
    EXPECT_EQ(".\\maps\\wood.png", image.GetFileName());  // the name as written
}

// Nearest sampling of a picture enlarged to twice its width lands on the
// column past the last one and must take the last one.
TEST(TextureImageTest, NearestSamplingStaysInsideThePicture)
{
    fixtures::TempFolder folder;
    std::vector<unsigned char> topFirst(8 * 1024 * 3);
    for (size_t i = 0; i < topFirst.size(); ++i)
        topFirst[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> src = FlipRows(topFirst, 8, 1024, 3);
    const std::string file = folder.File("tall.png");
    ASSERT_TRUE(fixtures::WritePng(file, 8, 1024, 3, topFirst));
    CTextureImage image;
    Load(image, file);
    ASSERT_EQ(16, image.GetWidth());
    ASSERT_EQ(512, image.GetHeight());
    const unsigned char* out = image.GetData();
    for (int y : {0, 1, 511}) {
        // Target column 15 maps to 15 x 8 / 16 = 7.5, which rounds up to 8, past the last source
        // column 7; rows map exactly, y times 2.
        const unsigned char* last = out + (y * 16 + 15) * 3;
        const unsigned char* source = &src[(y * 2 * 8 + 7) * 3];
        EXPECT_EQ(std::vector<unsigned char>(source, source + 3),
                  std::vector<unsigned char>(last, last + 3));
    }
}

TEST(TextureImageTest, BilinearAndCubicSampling)
{
    fixtures::TempFolder folder;
    // 3 x 1 goes to 2 x 1: target column 1 samples source position 1.5.
    const std::string file = folder.Write("row.ppm", std::string("P6\n3 1\n255\n") +
                                                       std::string{10, 0, 100, 20, 0, 100, 31, 0, 100});
    CTextureImage image;
    Load(image, file);
    // Mode 1 is checked against linear interpolation between neighbours; column 0 maps to position
    // 0 and keeps 10, and the third channel is 100 everywhere.
    ASSERT_TRUE(image.Resample(1));
    ASSERT_EQ(2, image.GetResampledWidth());
    const unsigned char* r = image.GetResampledData();
    EXPECT_EQ(10, r[0]);
    EXPECT_EQ(25, r[3]);   // (20 + 31) / 2 = 25.5, truncated
    EXPECT_EQ(100, r[5]);

    ASSERT_TRUE(image.Resample(2));
    r = image.GetResampledData();
    // Position 1.5: weights 1/48, 23/48, 23/48, 1/48 over 10, 20, 31, 31.
    EXPECT_EQ(static_cast<int>((10 + 23 * 20 + 23 * 31 + 31) / 48.0), r[3]);
    EXPECT_NE(nullptr, image.GetData());
    // Resample writes only the resampled buffer, and a PPM load does not resample, so the loaded 3
    // x 1 picture is untouched.
    EXPECT_EQ(3, image.GetWidth());  // the loaded picture stays until adopted

    // Weights of the cubic B-spline and the rounding of nearest sampling.
    EXPECT_DOUBLE_EQ(2.0 / 3, CTextureImage::CubicWeight(0));
    EXPECT_DOUBLE_EQ(1.0 / 6, CTextureImage::CubicWeight(1));
    EXPECT_DOUBLE_EQ(1.0 / 6, CTextureImage::CubicWeight(-1));
    EXPECT_DOUBLE_EQ(0, CTextureImage::CubicWeight(2));
    EXPECT_EQ(8, CTextureImage::RoundHalfUp(7.5));
    EXPECT_EQ(7, CTextureImage::RoundHalfUp(7.49));
    // Halves round toward positive infinity, so -1.5 gives -1 rather than -2.
    EXPECT_EQ(-1, CTextureImage::RoundHalfUp(-1.5));
}

TEST(TextureImageTest, AddAlphaChannel)
{
    fixtures::TempFolder folder;
    const std::string file = folder.File("pair.png");
    // A 2 x 1 picture keeps its size, so the bytes after the call are the two pixels with 255
    // appended to each.
    ASSERT_TRUE(fixtures::WritePng(file, 2, 1, 3, {1, 2, 3, 4, 5, 6}));
    CTextureImage image;
    Load(image, file);
    // Bytes must then read four components per pixel.
    image.AddAlphaChannel();
    EXPECT_EQ(4, image.GetComponentCount());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255}), Bytes(image, 4));
}

}  // namespace
