#pragma once
// The OpenGL drawing surface of the view: a rendering context bound to
// something it draws on. The renderer knows only these verbs; the window
// backend (a Qt window) and the headless backend (an EGL pbuffer) provide
// them.

namespace platform {

class GLSurface {
public:
    virtual ~GLSurface() = default;

    // Makes the context current on the calling thread, drawing to this
    // surface. False when the driver refuses.
    virtual bool MakeCurrent() = 0;

    // Leaves no context current on the calling thread. False when the driver
    // refuses.
    virtual bool ReleaseCurrent() = 0;

    // Shows the frame drawn since the last swap.
    virtual void SwapBuffers() = 0;

    // Size of the drawable in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace platform
