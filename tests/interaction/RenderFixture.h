#pragma once
// A renderer bound to a workspace and drawing on a headless OpenGL surface,
// with the probes the renderer tests need: pixels read back, points of the
// scene projected to the pixels they land on, frames saved as PNG.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "math/kzVec3d.h"
#include "platform/EGLOffscreenSurface.h"

class CBrepSolid;
class CSceneLeaf;

namespace rendertest {

using Rgb = std::array<int, 3>;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};

// Writes a 2 x 2 RGB picture (rows top first) as a PNG file named name in the
// tests' fixture folder and returns its path. Tests run in parallel processes
// that write the same fixture: it is written under a name of this process's
// own and renamed into place, so no reader ever sees it half written.
std::string WriteFixturePicture2x2(const std::string& name, const unsigned char (&rgb)[12]);
constexpr Rgb kCyan{0, 255, 255};
// Colours of the program: wireframe edges, grid lines, projection points.
constexpr Rgb kEdge{128, 179, 102};
constexpr Rgb kGrid{77, 77, 77};
constexpr Rgb kProjected{77, 204, 128};

// Counts the frames the renderer shows, so a test can tell how often it
// rendered.
class CountingSurface : public platform::GLSurface {
public:
    explicit CountingSurface(platform::GLSurface& inner) : m_Inner(inner) {}
    bool MakeCurrent() override { return m_Inner.MakeCurrent(); }
    bool ReleaseCurrent() override { return m_Inner.ReleaseCurrent(); }
    void SwapBuffers() override
    {
        ++m_nSwaps;
        m_Inner.SwapBuffers();
    }
    int Width() const override { return m_Inner.Width(); }
    int Height() const override { return m_Inner.Height(); }
    int Swaps() const { return m_nSwaps; }

private:
    platform::GLSurface& m_Inner;
    int m_nSwaps = 0;
};

struct Pixel {
    int x = -1;
    int y = -1;
};

class RenderTest : public testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Colour of a pixel of the last frame (origin bottom left).
    Rgb At(int x, int y);
    Rgb At(Pixel p) { return At(p.x, p.y); }
    // The pixel a scene point lands on with the last frame's matrices.
    Pixel Project(const kzVec3d& p);
    // Colour at a scene point in the last frame.
    Rgb AtPoint(const kzVec3d& p) { return At(Project(p)); }
    // Whether a pixel within radius of the point's pixel has the colour
    // (within 2 per channel): lines and points land on whole pixels.
    bool ColourNear(const kzVec3d& p, const Rgb& colour, int radius = 1);
    // The last frame, RGB rows from the bottom.
    std::vector<unsigned char> ReadFrame();
    // Pixels of the last frame that are not black.
    int LitPixels();
    // Saves the last frame as a PNG under the test artifact folder and
    // returns its path.
    std::string SaveFrame(const std::string& name);

    // Looks at the origin from straight above (x to the right, -z up).
    void LookFromAbove(double height = 10);
    // Looks at the origin along -z from (0, 0, distance).
    void LookFromFront(double distance = 5);

    // A closed cube of six quads from min to max corner, as a leaf under the
    // scene root, normals computed.
    CBrepSolid* AddCube(double min = -1, double max = 1);
    // A solid from an indexed face set (1-based corners), as a leaf under the
    // root.
    CBrepSolid* AddSolid(std::vector<kzVec3d> positions, std::vector<int> corners,
                         std::vector<int> cornersPerFace);
    CSceneLeaf* LeafOf(CBrepSolid* solid);

    std::unique_ptr<platform::EGLOffscreenSurface> m_pSurface;
    std::unique_ptr<CountingSurface> m_pCounting;
    CGlint3DView m_View;
    std::unique_ptr<CWorkspace> m_pWorkspace;
};

}  // namespace rendertest
