/*
 * Writes the splat generator's input files under a test folder. WriteSplatInputs formats the view
 * matrices and image size into param.dat, and the centre, scale and half-sizes into unitize.dat.
 * It then writes one marker BMP per image entry. Writers create missing parent folders and throw
 * std::runtime_error when the stream fails. Put16 and Put32 emit the little-endian integers of the
 * BMP headers.
 */
#include "support/SplatFixtures.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fixtures {

namespace {

void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

Matrix16 IdentityMatrix16() {
    Matrix16 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

Pixel Marker(int column, int row) { return Pixel{column, row, 0, 255, 0}; }

void WriteTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteMarkerBmp(const std::string& path, int width, int height,
                    const std::vector<Pixel>& pixels) {
    // Each BMP row is padded to a multiple of four bytes; for example, width 5 gives 15 bytes,
    // rounded up to 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<unsigned char> image(rowBytes * static_cast<uint32_t>(height), 0);
    for (const Pixel& p : pixels) {
        // Each pixel is stored blue, green, red. column and row must lie within width and height.
        unsigned char* q = &image[p.row * rowBytes + p.column * 3];
        q[0] = p.blue;
        q[1] = p.green;
        q[2] = p.red;
    }
    std::vector<unsigned char> file;
    file.push_back('B');
    file.push_back('M');
    // The file size is the 54-byte header (14 file bytes plus 40 info bytes) plus the pixel data.
    // The same 54 is written below as the pixel data offset.
    Put32(file, 54 + static_cast<uint32_t>(image.size()));
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);  // BITMAPINFOHEADER
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height));  // positive: bottom row first
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(image.size()));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    file.insert(file.end(), image.begin(), image.end());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string WriteSplatInputs(const std::string& root, const SplatInputs& inputs) {
    const std::string folder = root + "/data/man";
    std::filesystem::create_directories(folder);
    // param.dat starts with the matrix count, then width and height, then one line of 16 values
    // per matrix.
    std::string param = std::to_string(inputs.matrices.size()) + "\n" +
                        std::to_string(inputs.width) + " " + std::to_string(inputs.height) + "\n";
    char value[32];
    for (const Matrix16& m : inputs.matrices) {
        for (int k = 0; k < 16; ++k) {
            // %.9g prints enough significant digits for each float to read back unchanged.
            std::snprintf(value, sizeof(value), "%.9g%s", m[k], k < 15 ? " " : "\n");
            param += value;
        }
    }
    WriteTextFile(folder + "/param.dat", param);
    char unitize[160];
    // unitize.dat holds one line with centre and scale, then one line with the two half-sizes,
    // each value followed by a space.
    std::snprintf(unitize, sizeof(unitize), "%.9g %.9g %.9g %.9g \n%d %d \n", inputs.center[0],
                  inputs.center[1], inputs.center[2], inputs.scale, inputs.halfWidth,
                  inputs.halfHeight);
    WriteTextFile(folder + "/unitize.dat", unitize);
    // Images are numbered from 1, so images[0] is written to 1.bmp. The image count need not match
    // the matrix count.
    for (size_t i = 0; i < inputs.images.size(); ++i) {
        WriteMarkerBmp(folder + "/" + std::to_string(i + 1) + ".bmp", inputs.width,
                       inputs.height, inputs.images[i]);
    }
    return folder;
}

}  // namespace fixtures
