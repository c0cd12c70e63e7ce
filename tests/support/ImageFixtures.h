#pragma once
// Small picture files made on the spot for the image reader, texture and OBJ
// import tests; support/TempFolder.h gives the folder to hold them.
//
// Pixel arrays passed here run top row first, the way the files store them;
// the program's buffers run bottom row first.

#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fixtures {

// A width x height picture of distinct colours, top row first: pixel (x, y)
// has red 10 * x + 1, green 20 * y + 2, blue 30 + x + y.
std::vector<unsigned char> Pattern(int width, int height);

// The same pixels with the rows in reverse order (bottom row first).
std::vector<unsigned char> FlipRows(const std::vector<unsigned char>& pixels, int width,
                                    int height, int components);

// Encoders; each returns whether the file was written. components is 1 to 4.
bool WritePng(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst);
bool WriteTga(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst);
bool WriteBmp(const std::string& file, int width, int height, int components,
              const std::vector<unsigned char>& topFirst);
bool WriteJpg(const std::string& file, int width, int height,
              const std::vector<unsigned char>& topFirstRgb);
bool WriteTiff(const std::string& file, int width, int height, int components,
               const std::vector<unsigned char>& topFirst);
// A 1 x 1 GIF holding the colour (r, g, b).
bool WriteGif1x1(const std::string& file, unsigned char r, unsigned char g, unsigned char b);

// Reads a whole file as bytes ("" when it cannot be read).
std::string ReadBytes(const std::string& file);

}  // namespace fixtures
