/*
 * Renders silhouettes of unions of ellipsoids on the CPU by casting one parallel ray per pixel and
 * testing it against each ellipsoid, then writes the images and their camera files.
 * RenderSilhouette is shared by both data sets: the bunny set first samples a cloud only to find
 * the box normalisation, and the man set uses a single fixed ellipsoid. Images store foreground in
 * the red byte, and MarkBlock and RightEdge rely on that, so marker pixels are added only after
 * rendering.
 */
#include "demodata/SilhouetteData.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "demodata/DemoShapes.h"
#include "math/kzVec3d.h"
#include "platform/ImageIO.h"

namespace demodata {

namespace {

const double kPi = 3.14159265358979323846;
const double kHalfWindow = 1.2;  // the command's image window is [-1.2, 1.2]
const int kBunnySize = 240;
const int kBunnyViews = 9;

// The smallest level of the ellipsoid along the line o + t d.
double MinimumLevel(const Ellipsoid& e, const double o[3], const double d[3]) {
    const double c[3] = {e.centre.x(), e.centre.y(), e.centre.z()};
    const double r[3] = {e.radii.x(), e.radii.y(), e.radii.z()};
    double a = 0, b = 0, level = 0;
    for (int i = 0; i < 3; ++i) {
        const double oi = (o[i] - c[i]) / r[i], di = d[i] / r[i];
        a += di * di;
        b += 2 * oi * di;
        level += oi * oi;
    }
    return level - b * b / (4 * a);
}

unsigned char* PixelAt(std::vector<unsigned char>& pixels, int nWidth, int x, int y) {
    // The index is widened before multiplying, so large images do not overflow int.
    return &pixels[3 * (static_cast<size_t>(y) * nWidth + x)];
}

bool WriteImage(const std::filesystem::path& file, const std::vector<unsigned char>& pixels,
                int nWidth, int nHeight, std::ostream& log) {
    if (platform::ImageWriter(file.string().c_str(), pixels.data(), nWidth, nHeight, 3, nullptr))
        return true;
    log << "Cannot write " << file.string() << '\n';
    return false;
}

bool MakeFolder(const std::filesystem::path& folder, std::ostream& log) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) log << "Cannot create " << folder.string() << ": " << error.message() << '\n';
    return !error;
}

// A block of w x h marker pixels (green) with its lower left corner at
// (x, y), painted only on background.
void MarkBlock(std::vector<unsigned char>& pixels, int nWidth, int nHeight, int x0, int y0, int w,
               int h) {
    // Both loops are clamped to the image, so a block that starts off-image, for example x0 = 7
    // when RightEdge found nothing, is only cut.
    for (int y = std::max(0, y0); y < std::min(nHeight, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(nWidth, x0 + w); ++x) {
            unsigned char* p = PixelAt(pixels, nWidth, x, y);
            // A nonzero red byte means silhouette, so the marker never paints over the shape
            // itself.
            if (p[0] == 0) p[1] = 255;
        }
    }
}

// The rightmost foreground column of row y, or -1.
int RightEdge(std::vector<unsigned char>& pixels, int nWidth, int y) {
    for (int x = nWidth - 1; x >= 0; --x) {
        if (PixelAt(pixels, nWidth, x, y)[0] != 0) return x;
    }
    return -1;
}

std::vector<kzMatrix44d> BunnyCameras() {
    std::vector<kzMatrix44d> cameras;
    // Eight views turned by pi / 4 about y, from 0 to 7 pi / 4, then one rotation about x as the
    // ninth view.
    for (int v = 0; v < kBunnyViews - 1; ++v) cameras.push_back(kzMatrix44d::RotationY(v * kPi / 4));
    cameras.push_back(kzMatrix44d::RotationX(kPi / 2));
    return cameras;
}

}  // namespace

std::vector<unsigned char> RenderSilhouette(const std::vector<Ellipsoid>& parts,
                                            const kzVec3d& centre, double scale,
                                            const kzMatrix44d& camera, int nWidth, int nHeight) {
    std::vector<unsigned char> pixels(static_cast<size_t>(nWidth) * nHeight * 3, 0);
    // The viewing direction in the shape's own coordinates: the camera's
    // third row (a rotation's inverse is its transpose).
    const double d[3] = {camera(2, 0), camera(2, 1), camera(2, 2)};
    for (int y = 0; y < nHeight; ++y) {
        // Pixel centres are spread evenly over the window: for H = 240, row 0 gives (0.5 - 120) *
        // 0.01 = -1.195 and row 239 gives 1.195.
        const double v = (y + 0.5 - nHeight / 2) * 2 * kHalfWindow / nHeight;
        for (int x = 0; x < nWidth; ++x) {
            const double u = (x + 0.5 - nWidth / 2) * 2 * kHalfWindow / nWidth;
            double o[3];
            // Each ray starts from the camera's first two rows weighted by (u, v), mapped back to
            // shape units by 1 / scale and then moved to centre; every ray shares direction d, so
            // the projection is orthographic.
            for (int i = 0; i < 3; ++i) o[i] = (camera(0, i) * u + camera(1, i) * v) / scale;
            o[0] += centre.x();
            o[1] += centre.y();
            o[2] += centre.z();
            for (const Ellipsoid& e : parts) {
                // One ellipsoid hit is enough, so the search stops at the first part found.
                if (MinimumLevel(e, o, d) < 1.0) {
                    PixelAt(pixels, nWidth, x, y)[0] = 255;
                    break;
                }
            }
        }
    }
    return pixels;
}

bool WriteCameraFile(const std::filesystem::path& file, const std::vector<kzMatrix44d>& cameras,
                     int nWidth, int nHeight, std::ostream& log) {
    std::FILE* pFile = std::fopen(file.string().c_str(), "w");
    if (pFile == nullptr) {
        log << "Cannot write " << file.string() << '\n';
        return false;
    }
    std::fprintf(pFile, "%d\n%d %d\n", static_cast<int>(cameras.size()), nWidth, nHeight);
    for (const kzMatrix44d& camera : cameras) {
        for (int q = 0; q < 16; ++q) std::fprintf(pFile, q < 15 ? "%f " : "%f\n", camera.m_Data[q]);
    }
    // Both the stream's error flag and fclose must succeed for the file to count as written.
    const bool bWritten = !std::ferror(pFile);
    return std::fclose(pFile) == 0 && bWritten;
}

bool WriteBunnySilhouettes(const std::filesystem::path& root, std::ostream& log) {
    const std::filesystem::path folder = root / "bunny";
    if (!MakeFolder(folder, log)) return false;
    // The cloud's box normalisation, so the silhouettes match the cloud the
    // command reads.
    const std::vector<kzVec3d> cloud = SampleEllipsoidUnion(BunnyShape(), 8000);
    // cloud.front() needs a non-empty sample.
    kzVec3d low = cloud.front(), high = cloud.front();
    for (const kzVec3d& p : cloud) {
        low.Set(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high.Set(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    }
    const kzVec3d size = high - low;
    // Scaling the longest box side to 2 puts the shape in [-1, 1], inside the [-1.2, 1.2] window.
    const double scale = 2.0 / std::max(size.x(), std::max(size.y(), size.z()));
    const kzVec3d centre = 0.5 * (low + high);

    const std::vector<kzMatrix44d> cameras = BunnyCameras();
    bool ok = WriteCameraFile(folder / "param.dat", cameras, kBunnySize, kBunnySize, log);
    for (size_t v = 0; v < cameras.size(); ++v) {
        std::vector<unsigned char> pixels =
            RenderSilhouette(BunnyShape(), centre, scale, cameras[v], kBunnySize, kBunnySize);
        if (v == 0 || v == 2) {
            const int y = kBunnySize / 2;
            // The 6 x 6 block starts 8 pixels right of the silhouette's rightmost pixel on the
            // middle row and covers rows y - 3 .. y + 2.
            MarkBlock(pixels, kBunnySize, kBunnySize, RightEdge(pixels, kBunnySize, y) + 8, y - 3, 6, 6);
        }
        // WriteImage comes before && ok, so every image is still attempted after an earlier
        // failure.
        ok = WriteImage(folder / (std::to_string(v + 1) + ".bmp"), pixels, kBunnySize, kBunnySize, log) && ok;
    }
    return ok;
}

bool WriteManSplatImages(const std::filesystem::path& root, std::ostream& log) {
    const std::filesystem::path folder = root / "man";
    if (!MakeFolder(folder, log)) return false;
    // The window is [-1.2, 1.2] on both axes, so pixels here are not square: 0.012 wide and 0.015
    // tall.
    const int nWidth = 200, nHeight = 160;
    const std::vector<kzMatrix44d> cameras = {
        kzMatrix44d::RotationY(0.0), kzMatrix44d::RotationY(kPi / 2), kzMatrix44d::RotationY(kPi)};
    bool ok = WriteCameraFile(folder / "param.dat", cameras, nWidth, nHeight, log);
    std::FILE* pFile = std::fopen((folder / "unitize.dat").string().c_str(), "w");
    // Because of short-circuiting, fprintf runs only when the file opened.
    ok = pFile != nullptr && std::fprintf(pFile, "%f %f %f %f \n%d %d \n", 0.0, 0.0, 0.0, 1.0, 1, 1) > 0 && ok;
    // fclose is called only on an open file, and a failed open or close is logged once.
    if (pFile == nullptr || std::fclose(pFile) != 0) {
        log << "Cannot write " << (folder / "unitize.dat").string() << '\n';
        ok = false;
    }
    const std::vector<Ellipsoid> figure = {{{0.0, 0.0, 0.0}, {0.35, 0.9, 0.3}}};
    for (size_t v = 0; v < cameras.size(); ++v) {
        std::vector<unsigned char> pixels =
            RenderSilhouette(figure, kzVec3d(0, 0, 0), 1.0, cameras[v], nWidth, nHeight);
        // Each view gets its block at a different x, at 30, 70 and 110, all at row 20.
        MarkBlock(pixels, nWidth, nHeight, 30 + 40 * static_cast<int>(v), 20, 10, 6);
        ok = WriteImage(folder / (std::to_string(v + 1) + ".bmp"), pixels, nWidth, nHeight, log) && ok;
    }
    return ok;
}

}  // namespace demodata
