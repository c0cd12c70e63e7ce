#pragma once
// Writers of the image data sets: the silhouettes of the bunny shape with
// their cameras (the initial-mesh command's input), and marked views for the
// splat generator. Rendered on the CPU with orthographic cameras, so the
// images are the same on every machine.

#include <filesystem>
#include <ostream>
#include <vector>

#include "math/kzMatrix44d.h"

namespace demodata {

struct Ellipsoid;

// bunny/: param.dat and the silhouettes 1.bmp .. 9.bmp (240 x 240) of the
// shape bunny.txta is sampled from, normalised as the command normalises the
// cloud, seen from eight directions around the vertical axis and from above.
// Images 1 and 3 carry a block of marker pixels beside the silhouette.
bool WriteBunnySilhouettes(const std::filesystem::path& root, std::ostream& log);

// man/: param.dat, unitize.dat and three marked views 1.bmp .. 3.bmp
// (200 x 160) for the splat generator.
bool WriteManSplatImages(const std::filesystem::path& root, std::ostream& log);

// The silhouette of a union of ellipsoids seen through camera, a rotation
// that maps a point p, taken as (p - centre) * scale, to image coordinates
// (u, v) in [-1.2, 1.2] x [-1.2, 1.2]: W x H pixels of 3 bytes, rows from
// v = -1.2 up, foreground red.
std::vector<unsigned char> RenderSilhouette(const std::vector<Ellipsoid>& parts,
                                            const kzVec3d& centre, double scale,
                                            const kzMatrix44d& camera, int nWidth, int nHeight);

// Writes a camera parameter file: the count, the image size, then each
// matrix's 16 numbers column by column.
bool WriteCameraFile(const std::filesystem::path& file, const std::vector<kzMatrix44d>& cameras,
                     int nWidth, int nHeight, std::ostream& log);

}  // namespace demodata
