#pragma once
// The view's OpenGL window surface: a QWindow of surface type OpenGL with its
// own QOpenGLContext, so making the context current, drawing and swapping
// work as on a native window (the frame is on screen right after the swap,
// outside any paint event). The window reports its input, exposure and size
// through callbacks that the view installs; it draws nothing by itself.
//
// The surface format (compatibility profile 2.1, depth 24, stencil 8) is set
// process-wide with SetDefaultSurfaceFormat before the QApplication starts.

#include <QWindow>

#include <functional>
#include <memory>

#include "platform/GLSurface.h"

class QOpenGLContext;

namespace platform {

// Mouse-button and modifier flags of the original platform's mouse
// messages, which the tools receive.
constexpr unsigned kMkLButton = 0x1;
constexpr unsigned kMkRButton = 0x2;
constexpr unsigned kMkShift = 0x4;
constexpr unsigned kMkControl = 0x8;
constexpr unsigned kMkMButton = 0x10;

enum class MouseEventKind { LButtonDown, LButtonUp, RButtonDown, RButtonUp, Move };

// Sets the default surface format the view needs. Call before QApplication.
void SetDefaultSurfaceFormat();

class QtGLWindow : public QWindow, public GLSurface {
public:
    struct Callbacks {
        // (kind, x, y, flags): client pixels, origin top left.
        std::function<void(MouseEventKind, int, int, unsigned)> mouse;
        // (down, virtual key code, flags)
        std::function<void(bool, unsigned, unsigned)> key;
        // The window needs a frame (first exposure, uncovering).
        std::function<void()> expose;
        // New size in pixels.
        std::function<void(int, int)> resize;
        // The pointer entered the window: the current tool decides the cursor.
        std::function<void()> setCursor;
    };

    QtGLWindow();
    ~QtGLWindow() override;

    void SetCallbacks(Callbacks callbacks) { m_Callbacks = std::move(callbacks); }

    // Creates the native window and the OpenGL context; false (and the
    // reason on stderr) when the driver offers none.
    bool CreateContext();
    void DestroyContext();
    QOpenGLContext* Context() const { return m_pContext.get(); }

    bool MakeCurrent() override;
    bool ReleaseCurrent() override;
    // Swaps only while the window is exposed: a hidden window has no frame.
    void SwapBuffers() override;
    int Width() const override;
    int Height() const override;

    // Virtual key code of a Qt key (letters and digits as upper-case ASCII).
    static unsigned VirtualKey(int qtKey);

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SendMouse(MouseEventKind kind, QMouseEvent* event);

    Callbacks m_Callbacks;
    std::unique_ptr<QOpenGLContext> m_pContext;
};

}  // namespace platform
