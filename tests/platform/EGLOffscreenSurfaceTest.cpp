// The headless OpenGL surface: a real compatibility context that draws,
// reads back, survives a resize and lives beside other surfaces.

#include "platform/EGLOffscreenSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::EGLOffscreenSurface;

// Sets pack alignment to 1 so earlier pack state cannot change how the pixel is written. The read
// is taken at a bottom-left origin, and alpha is dropped.
std::array<unsigned char, 3> PixelAt(int x, int y)
{
    std::array<unsigned char, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(EGLOffscreenSurface, DrawsImmediateModeAndReadsBackAfterSwap)
{
    auto surface = EGLOffscreenSurface::Create(64, 48);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 64);
    EXPECT_EQ(surface->Height(), 48);
    ASSERT_TRUE(surface->MakeCurrent());

    // Fixed-function immediate mode must work: a core profile would reject it.
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.find("Core"), std::string::npos) << version;
    glViewport(0, 0, 64, 48);
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The quad spans x from -1 to 0, the left half of the 64-pixel width, so it covers columns 0
    // to 31; column 50 keeps the blue clear color.
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The pixels must still be readable after the swap.
    surface->SwapBuffers();

    EXPECT_EQ(PixelAt(10, 24), (std::array<unsigned char, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(50, 24), (std::array<unsigned char, 3>{0, 0, 255}));
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // The surface must come with a depth buffer of at least 24 bits.
    EXPECT_GE(depthBits, 24);
    EXPECT_TRUE(surface->ReleaseCurrent());
}

TEST(EGLOffscreenSurface, ResizeKeepsTheContextAndItsTextures)
{
    auto surface = EGLOffscreenSurface::Create(32, 32);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->MakeCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    ASSERT_TRUE(surface->Resize(100, 20));
    EXPECT_EQ(surface->Width(), 100);
    EXPECT_EQ(surface->Height(), 20);
    // Still current, now on the new pbuffer, and the texture name lives on.
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    glViewport(0, 0, 100, 20);
    glClearColor(0, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top-right pixel (99, 19) exists only if the drawing buffer really became 100 by 20.
    EXPECT_EQ(PixelAt(99, 19), (std::array<unsigned char, 3>{0, 255, 0}));

    // A zero or negative dimension is refused and the size stays at 100 by 20.
    EXPECT_FALSE(surface->Resize(0, 20));
    EXPECT_FALSE(surface->Resize(20, -1));
    EXPECT_EQ(surface->Width(), 100);
    glDeleteTextures(1, &texture);
    surface->ReleaseCurrent();
}

TEST(EGLOffscreenSurface, SurfacesLiveSideBySide)
{
    auto first = EGLOffscreenSurface::Create(16, 16);
    auto second = EGLOffscreenSurface::Create(16, 16);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->MakeCurrent());
    glClearColor(1, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Each surface has its own buffer, so clearing the second leaves the first yellow.
    ASSERT_TRUE(second->MakeCurrent());
    glClearColor(0, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    // Dropping one surface must not take the shared display from the other.
    first.reset();
    ASSERT_TRUE(second->MakeCurrent());
    // The second surface still holds its own cyan clear color after the first surface is
    // destroyed.
    EXPECT_EQ(PixelAt(3, 3), (std::array<unsigned char, 3>{0, 255, 255}));
    second->ReleaseCurrent();
}

TEST(EGLOffscreenSurface, RefusesAnEmptySize)
{
    std::string error;
    // On failure the optional error string is filled in with a message.
    EXPECT_EQ(EGLOffscreenSurface::Create(0, 10, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
