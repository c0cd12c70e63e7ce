/*
 * Builds a headless OpenGL context. Create acquires the shared surfaceless display, binds the
 * desktop OpenGL API, chooses an RGBA8/depth-24 pbuffer configuration, creates a 2.1 compatibility
 * context and a pbuffer, and moves them into an Impl. Each surface holds one reference on the
 * shared display: it takes it in Create and returns it in the destructor, or in fail when Create
 * stops partway. Resize exchanges the pbuffer and keeps the configuration and the context.
 */
#include "platform/EGLOffscreenSurface.h"

#include "platform/Debug.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace platform {
namespace {

// One EGL display for the whole process, initialised with the first surface:
// eglTerminate would pull the display from under every other surface.
struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    // The number of live surfaces holding the display; releasing a surface only lowers it.
    int users = 0;
};

SharedDisplay& Shared()
{
    static SharedDisplay shared;
    return shared;
}

std::string EglErrorText(const char* what)
{
    char text[96];
    // eglGetError reports the most recent EGL error, so this must be called right after the
    // failing call and before any other EGL call. Text longer than the 96-byte buffer is truncated
    // by snprintf.
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

EGLDisplay AcquireDisplay(std::string& error)
{
    SharedDisplay& shared = Shared();
    if (shared.display == EGL_NO_DISPLAY) {
        // The extension entry point is looked up at run time; the surfaceless Mesa platform needs
        // no window system.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            error = "eglGetPlatformDisplayEXT is not available";
            return EGL_NO_DISPLAY;
        }
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // On any failure here shared.display stays EGL_NO_DISPLAY and users is not raised, so the
        // next Create starts from scratch and its fail path must not release.
        if (display == EGL_NO_DISPLAY) {
            error = EglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            error = EglErrorText("eglInitialize");
            return EGL_NO_DISPLAY;
        }
        shared.display = display;
    }
    // Each successful acquire is counted, including the one that initialised the display.
    ++shared.users;
    return shared.display;
}

// The display stays initialised when its last surface goes: terminating it
// unloads the driver, so the next surface pays for loading it again, and
// allocations the driver keeps for the process can no longer be attributed
// to it by leak checkers.
void ReleaseDisplay()
{
    SharedDisplay& shared = Shared();
    // The guard keeps the count from going below zero when releases outnumber acquires.
    if (shared.users > 0)
        --shared.users;
}

EGLSurface CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height)
{
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, attributes);
}

}  // namespace

struct EGLOffscreenSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

std::unique_ptr<EGLOffscreenSurface> EGLOffscreenSurface::Create(int width, int height,
                                                                 std::string* error)
{
    std::string why;
    // fail undoes only the steps already done: it destroys the context if one was created and
    // releases the display if one was acquired. The pbuffer is the last step, so it never needs
    // cleaning up here. why must be set before fail is called.
    auto fail = [&](std::unique_ptr<Impl>& impl) -> std::unique_ptr<EGLOffscreenSurface> {
        if (impl->context != EGL_NO_CONTEXT)
            eglDestroyContext(impl->display, impl->context);
        if (impl->display != EGL_NO_DISPLAY)
            ReleaseDisplay();
        Trace("Offscreen OpenGL surface: %s\n", why.c_str());
        if (error)
            *error = why;
        return nullptr;
    };

    auto impl = std::make_unique<Impl>();
    // The size is checked before any EGL call, so a bad size takes no display reference.
    if (width <= 0 || height <= 0) {
        why = "the size must be positive";
        return fail(impl);
    }
    impl->display = AcquireDisplay(why);
    if (impl->display == EGL_NO_DISPLAY)
        return fail(impl);
    // eglBindAPI applies to the calling thread, and it makes the eglCreateContext below create a
    // desktop OpenGL context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = EglErrorText("eglBindAPI(OpenGL)");
        return fail(impl);
    }

    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLint count = 0;
    // Only the first matching configuration is kept; a count of 0 means nothing matched even
    // though the call succeeded.
    if (!eglChooseConfig(impl->display, configAttributes, &impl->config, 1, &count) ||
        count < 1) {
        why = "no RGBA8 / depth-24 pbuffer configuration";
        return fail(impl);
    }

    // The renderer draws with glBegin/glEnd and fixed-function lighting:
    // only a compatibility profile has them.
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE};
    impl->context = eglCreateContext(impl->display, impl->config, EGL_NO_CONTEXT,
                                     contextAttributes);
    if (impl->context == EGL_NO_CONTEXT) {
        why = EglErrorText("eglCreateContext");
        return fail(impl);
    }
    impl->surface = CreatePbuffer(impl->display, impl->config, width, height);
    if (impl->surface == EGL_NO_SURFACE) {
        why = EglErrorText("eglCreatePbufferSurface");
        return fail(impl);
    }
    // The constructor is private, so make_unique cannot reach it and new is used.
    return std::unique_ptr<EGLOffscreenSurface>(
        new EGLOffscreenSurface(std::move(impl), width, height));
}

EGLOffscreenSurface::EGLOffscreenSurface(std::unique_ptr<Impl> impl, int width, int height)
    : m_pImpl(std::move(impl)), m_nWidth(width), m_nHeight(height)
{
}

EGLOffscreenSurface::~EGLOffscreenSurface()
{
    // The context is unbound first if it is current on this thread, because EGL defers destroying
    // a current context and its surface until they are released.
    if (eglGetCurrentContext() == m_pImpl->context)
        eglMakeCurrent(m_pImpl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(m_pImpl->display, m_pImpl->surface);
    eglDestroyContext(m_pImpl->display, m_pImpl->context);
    // Returns this surface's display reference; the display itself stays initialised.
    ReleaseDisplay();
}

bool EGLOffscreenSurface::MakeCurrent()
{
    // Binds the context to the calling thread, with the pbuffer as both the draw and the read
    // surface.
    return eglMakeCurrent(m_pImpl->display, m_pImpl->surface, m_pImpl->surface,
                          m_pImpl->context) == EGL_TRUE;
}

bool EGLOffscreenSurface::ReleaseCurrent()
{
    return eglMakeCurrent(m_pImpl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) ==
           EGL_TRUE;
}

void EGLOffscreenSurface::SwapBuffers()
{
    eglSwapBuffers(m_pImpl->display, m_pImpl->surface);
}

bool EGLOffscreenSurface::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Asking for the same size succeeds without touching EGL.
    if (width == m_nWidth && height == m_nHeight)
        return true;
    // The new pbuffer is created before the old one is touched, so a failure leaves the surface as
    // it was.
    EGLSurface surface = CreatePbuffer(m_pImpl->display, m_pImpl->config, width, height);
    if (surface == EGL_NO_SURFACE) {
        Trace("Offscreen OpenGL surface: %s\n",
              EglErrorText("eglCreatePbufferSurface").c_str());
        return false;
    }
    const bool wasCurrent = eglGetCurrentContext() == m_pImpl->context;
    // The context is rebound to the new pbuffer before the old one is destroyed, so it is never
    // left current on a destroyed surface; a context that is not current is not bound.
    if (wasCurrent)
        eglMakeCurrent(m_pImpl->display, surface, surface, m_pImpl->context);
    eglDestroySurface(m_pImpl->display, m_pImpl->surface);
    m_pImpl->surface = surface;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

}  // namespace platform
