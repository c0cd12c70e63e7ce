#pragma once
// Headless OpenGL surface: a compatibility-profile context on Mesa's
// surfaceless EGL platform drawing to a pbuffer. Used by the tests and by any
// run without a display. It speaks fixed-function OpenGL 1.1 through the same
// libGL entry points as a window context, so the renderer cannot tell them
// apart.
//
// The pbuffer has a single colour buffer: a swap changes nothing and the
// frame can be read back with glReadPixels after it.

#include "platform/GLSurface.h"

#include <memory>
#include <string>

namespace platform {

class EGLOffscreenSurface : public GLSurface {
public:
    // A surface of width x height pixels (RGBA 8 bits, depth 24), or null
    // when EGL offers no such surface; *error then says why.
    static std::unique_ptr<EGLOffscreenSurface> Create(int width, int height,
                                                       std::string* error = nullptr);

    ~EGLOffscreenSurface() override;
    EGLOffscreenSurface(const EGLOffscreenSurface&) = delete;
    EGLOffscreenSurface& operator=(const EGLOffscreenSurface&) = delete;

    bool MakeCurrent() override;
    bool ReleaseCurrent() override;
    void SwapBuffers() override;
    int Width() const override { return m_nWidth; }
    int Height() const override { return m_nHeight; }

    // Replaces the pbuffer by one of the new size, as a window resize would;
    // the context and everything it holds (textures) stay. A context that
    // was current stays current, on the new pbuffer. False (and the old
    // pbuffer kept) when the size is not positive or EGL refuses.
    bool Resize(int width, int height);

private:
    struct Impl;
    explicit EGLOffscreenSurface(std::unique_ptr<Impl> impl, int width, int height);

    std::unique_ptr<Impl> m_pImpl;
    int m_nWidth;
    int m_nHeight;
};

}  // namespace platform
