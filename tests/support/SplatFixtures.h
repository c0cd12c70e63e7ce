#pragma once
// Inputs of the splat generator, written by the tests: the view parameter
// file, the centre-and-scale file and numbered 24-bit BMP images with marker
// pixels (red 0, green not 0), laid out as data/man/ under a root folder.

#include <array>
#include <string>
#include <vector>

namespace fixtures {

// A 4x4 matrix in storage order (column after column), as param.dat holds it.
using Matrix16 = std::array<float, 16>;
Matrix16 IdentityMatrix16();

struct Pixel {
    int column;
    int row;  // row of the pixel buffer the image reader delivers
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// A marker pixel: red 0, green 255.
Pixel Marker(int column, int row);

struct SplatInputs {
    int width = 800;
    int height = 600;
    std::vector<Matrix16> matrices;      // one per view; their count is N
    float center[3] = {0, 0, 0};
    float scale = 1;
    int halfWidth = 2;
    int halfHeight = 2;
    std::vector<std::vector<Pixel>> images;  // pixels of image i + 1 (others black)
};

// Writes root/data/man/param.dat, unitize.dat and one BMP per entry of
// inputs.images (1.bmp, 2.bmp, ...). Returns the data/man folder.
std::string WriteSplatInputs(const std::string& root, const SplatInputs& inputs);

// The parameter files alone, as text given by the test (malformed files).
void WriteTextFile(const std::string& path, const std::string& text);

// A 24-bit BMP of width x height, black but for the given pixels. Buffer row
// r (as the image reader delivers it, bottom row first) is the r-th row
// stored in the file.
void WriteMarkerBmp(const std::string& path, int width, int height,
                    const std::vector<Pixel>& pixels);

}  // namespace fixtures
