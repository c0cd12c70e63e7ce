/*
 * Implements the renderer fixture and one PNG fixture writer. SetUp builds, in order, a headless
 * platform, an EGL offscreen surface, a CountingSurface around it, the view's context on that
 * wrapper, and a workspace bound to the view. TearDown takes these down in the reverse order.
 * Tests add solids with AddCube or AddSolid, render through m_View, then probe the frame with At,
 * Project, ColourNear, ReadFrame, LitPixels or SaveFrame. Each probe makes the surface current
 * itself and releases it again, so it works between renders.
 */
#include "RenderFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "math/DSList.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"

namespace rendertest {

std::string WriteFixturePicture2x2(const std::string& name, const unsigned char (&rgb)[12])
{
    // GEMSURF_TEST_OUTPUT_DIR comes from the build; create_directories does nothing if the folder
    // already exists.
    const std::filesystem::path folder = std::filesystem::path(GEMSURF_TEST_OUTPUT_DIR) / "fixtures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    // The process id in the temporary name keeps parallel processes from writing the same file.
    // The rename inside one folder then puts the finished file in place.
    const std::filesystem::path own = folder / (name + "." + std::to_string(::getpid()) + ".part");
    // The stride is 6 bytes: 2 pixels of 3 channels. A failed write only records a test failure,
    // and the rename is still attempted.
    EXPECT_NE(stbi_write_png(own.string().c_str(), 2, 2, 3, rgb, 6), 0);
    std::filesystem::rename(own, path);
    return path.string();
}

// Headless services are reset and their history cleared first, so no test sees messages left by an
// earlier one. The view's context is created on the counting wrapper, not the raw surface, so
// every swap is counted.
void RenderTest::SetUp()
{
    platform::ResetHeadlessServices();
    platform::Headless().ClearHistory();
    std::string error;
    m_pSurface = platform::EGLOffscreenSurface::Create(kWidth, kHeight, &error);
    ASSERT_NE(m_pSurface, nullptr) << error;
    m_pCounting = std::make_unique<CountingSurface>(*m_pSurface);
    // The workspace is bound to the view before InitGL and Resize, so the first Resize already has
    // a workspace to work with.
    ASSERT_EQ(m_View.CreateContext(m_pCounting.get()), 0);
    m_pWorkspace = std::make_unique<CWorkspace>();
    m_pWorkspace->SetView(&m_View);
    m_View.InitGL();
    m_View.Resize(0, 0, kWidth, kHeight);
}

// The workspace goes first: a workspace destroyed while bound unbinds itself from the view. The
// context is destroyed only if one was made, since SetUp may stop early. The wrapper goes before
// the surface it refers to.
void RenderTest::TearDown()
{
    m_pWorkspace.reset();
    if (m_View.GetHDC())
        m_View.DestroyContext();
    m_pCounting.reset();
    m_pSurface.reset();
}

Rgb RenderTest::At(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_pSurface->Width() || y >= m_pSurface->Height())
        return {-1, -1, -1};
    unsigned char rgba[4] = {};
    m_pSurface->MakeCurrent();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    m_pSurface->ReleaseCurrent();
    return {rgba[0], rgba[1], rgba[2]};
}

// Uses the matrices and viewport the last frame left on the context. gluProject gives window
// coordinates with the origin at the bottom left, the same origin At uses. The floor picks the
// pixel that contains the point, so wx = 159.7 becomes 159.
Pixel RenderTest::Project(const kzVec3d& p)
{
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    m_pSurface->MakeCurrent();
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_pSurface->ReleaseCurrent();
    GLdouble wx = 0;
    GLdouble wy = 0;
    GLdouble wz = 0;
    gluProject(p.x(), p.y(), p.z(), model, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy))};
}

bool RenderTest::ColourNear(const kzVec3d& p, const Rgb& colour, int radius)
{
    const Pixel c = Project(p);
    // Scans a square of (2r+1)² pixels, which is 9 for the default radius 1, and returns at the
    // first pixel within 2 per channel.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb got = At(c.x + dx, c.y + dy);
            if (std::abs(got[0] - colour[0]) <= 2 && std::abs(got[1] - colour[1]) <= 2 &&
                std::abs(got[2] - colour[2]) <= 2)
                return true;
        }
    }
    return false;
}

std::vector<unsigned char> RenderTest::ReadFrame()
{
    const int w = m_pSurface->Width();
    const int h = m_pSurface->Height();
    // At 320 x 240 this is 230400 bytes.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    m_pSurface->MakeCurrent();
    // With a pack alignment of 1, rows are not padded to 4 bytes, so the buffer size w*h*3 matches
    // what OpenGL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    m_pSurface->ReleaseCurrent();
    return rgb;
}

int RenderTest::LitPixels()
{
    const std::vector<unsigned char> rgb = ReadFrame();
    int lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return lit;
}

std::string RenderTest::SaveFrame(const std::string& name)
{
    const int w = m_pSurface->Width();
    const int h = m_pSurface->Height();
    const std::vector<unsigned char> rgb = ReadFrame();
    // OpenGL gives the bottom row first, PNG wants the top row first. The
    // flip is done here rather than with stb's process-wide switch.
    std::vector<unsigned char> topFirst(rgb.size());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::copy_n(rgb.data() + (h - 1 - y) * row, row, topFirst.data() + y * row);
    const std::filesystem::path folder = GEMSURF_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, 3, topFirst.data(), static_cast<int>(row)), 0)
        << path;
    return path;
}

void RenderTest::LookFromAbove(double height)
{
    // An up vector of (0, 0, -1) puts -z at the top of the screen and +x to the right.
    m_View.GetCamera()->SetLookAt(kzVec3d(0, height, 0), kzVec3d(0, 0, 0), kzVec3d(0, 0, -1));
}

void RenderTest::LookFromFront(double distance)
{
    m_View.GetCamera()->SetLookAt(kzVec3d(0, 0, distance), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
}

CBrepSolid* RenderTest::AddCube(double a, double b)
{
    // Corners 1..8: bottom (y = a) then top (y = b); faces counter-clockwise
    // seen from outside.
    std::vector<kzVec3d> p = {{a, a, a}, {b, a, a}, {b, a, b}, {a, a, b},
                              {a, b, a}, {b, b, a}, {b, b, b}, {a, b, b}};
    std::vector<int> corners = {1, 2, 3, 4,  // bottom, facing -y
                                5, 8, 7, 6,  // top, +y
                                1, 5, 6, 2,  // back, -z
                                4, 3, 7, 8,  // front, +z
                                1, 4, 8, 5,  // left, -x
                                2, 6, 7, 3}; // right, +x
    // All six faces are quads, so each face has 4 corners.
    return AddSolid(p, corners, {4, 4, 4, 4, 4, 4});
}

CBrepSolid* RenderTest::AddSolid(std::vector<kzVec3d> positions, std::vector<int> corners,
                                 std::vector<int> cornersPerFace)
{
    CDSList<kzVec3d> p;
    for (const kzVec3d& v : positions)
        p.Add(v);
    CDSList<int> c;
    for (int i : corners)
        c.Add(i);
    CDSList<int> n;
    for (int i : cornersPerFace)
        n.Add(i);
    CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
    // The solid is built in the workspace's own element manager. A null result fails the test and
    // returns nullptr without adding a leaf.
    CBrepSolid* solid = elements.BuildSolidWithMaterial(p, c, n, false);
    EXPECT_NE(solid, nullptr);
    if (!solid)
        return nullptr;
    // Normals are computed before the leaf is added, so the next frame shades with them.
    solid->UpdateNormals();
    CSceneLeaf* leaf = m_pWorkspace->m_SceneManager.CreateLeaf();
    leaf->SetSolid(solid);
    m_pWorkspace->GetRoot()->AddChild(leaf);
    return solid;
}

CSceneLeaf* RenderTest::LeafOf(CBrepSolid* solid)
{
    // Linear search over the leaves that skips null entries. It returns nullptr if no leaf shows
    // the solid.
    CDSList<CSceneLeaf*>& leaves = m_pWorkspace->m_SceneManager.GetLeafList();
    for (int i = 0; i < leaves.Size(); ++i) {
        if (leaves.GetAt(i) && leaves.GetAt(i)->GetSolid() == solid)
            return leaves.GetAt(i);
    }
    return nullptr;
}

}  // namespace rendertest
