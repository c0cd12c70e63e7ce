/*
 * Drives an OpenGL QWindow for the view. It sets the process-wide surface format, owns a
 * QOpenGLContext made on demand, and turns Qt's exposure, size, mouse and key events into calls on
 * the callbacks the view installs. Until CreateContext succeeds, MakeCurrent and ReleaseCurrent
 * return false and SwapBuffers does nothing. Sizes and mouse positions are scaled to device
 * pixels, keys become virtual-key codes, and buttons and modifiers become the kMk flags.
 */
#include "platform/qt/QtGLWindow.h"

#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QSurfaceFormat>

#include "platform/Debug.h"

namespace platform {

void SetDefaultSurfaceFormat()
{
    // 2.1 compatibility: asking for 3.x makes Qt request a forward-compatible
    // context, and Mesa then gives a core profile without glBegin.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // Windows built after this call request this format, and CreateContext passes the window's
    // requested format to the context.
    QSurfaceFormat::setDefaultFormat(format);
}

QtGLWindow::QtGLWindow() { setSurfaceType(QSurface::OpenGLSurface); }

QtGLWindow::~QtGLWindow() { DestroyContext(); }

bool QtGLWindow::CreateContext()
{
    // A second call keeps the existing context and reports success.
    if (m_pContext)
        return true;
    // Makes the native window first, so the surface exists for later makeCurrent and swapBuffers
    // calls.
    create();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(requestedFormat());
    // On failure the local unique_ptr frees the context and m_pContext stays null, so a later call
    // tries again.
    if (!context->create()) {
        Trace("OpenGL context creation failed\n");
        return false;
    }
    m_pContext = std::move(context);
    return true;
}

void QtGLWindow::DestroyContext()
{
    if (!m_pContext)
        return;
    // Released only when it is current on this thread; a context current elsewhere is left alone.
    if (QOpenGLContext::currentContext() == m_pContext.get())
        m_pContext->doneCurrent();
    m_pContext.reset();
}

bool QtGLWindow::MakeCurrent()
{
    if (!m_pContext)
        return false;
    return m_pContext->makeCurrent(this);
}

bool QtGLWindow::ReleaseCurrent()
{
    if (!m_pContext)
        return false;
    m_pContext->doneCurrent();
    return true;
}

void QtGLWindow::SwapBuffers()
{
    if (m_pContext && isExposed())
        m_pContext->swapBuffers(this);
}

// Scaled by devicePixelRatio and truncated: 801 points at ratio 1.5 give 1201.
int QtGLWindow::Width() const { return static_cast<int>(width() * devicePixelRatio()); }

int QtGLWindow::Height() const { return static_cast<int>(height() * devicePixelRatio()); }

unsigned QtGLWindow::VirtualKey(int qtKey)
{
    // Qt's codes for A to Z and 0 to 9 equal their upper-case ASCII values and are returned
    // unchanged; Qt::Key_A gives 65.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<unsigned>(qtKey);
    // Function keys count up from 0x70: F3 gives 0x70 + 2 = 0x72.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70u + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    // Any other key gives 0, and the key callback still receives it.
    default:
        return 0;
    }
}

namespace {

// Only the left, right and middle buttons and Shift and Control add a flag; other buttons and
// modifiers add none.
unsigned FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kMkLButton;
    if (buttons & Qt::RightButton)
        flags |= kMkRButton;
    if (buttons & Qt::MiddleButton)
        flags |= kMkMButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= kMkShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kMkControl;
    return flags;
}

}  // namespace

void QtGLWindow::exposeEvent(QExposeEvent*)
{
    // Checked because Qt also sends this event when the window stops being exposed.
    if (isExposed() && m_Callbacks.expose)
        m_Callbacks.expose();
}

void QtGLWindow::resizeEvent(QResizeEvent*)
{
    // Passes the device-pixel size from Width and Height, not the event's own size.
    if (m_Callbacks.resize)
        m_Callbacks.resize(Width(), Height());
}

void QtGLWindow::SendMouse(MouseEventKind kind, QMouseEvent* event)
{
    // Marked handled even when no callback is installed.
    event->accept();
    if (!m_Callbacks.mouse)
        return;
    // Device pixels, like the drawable's size that the camera works in.
    QPoint at = (event->position() * devicePixelRatio()).toPoint();
    // With ratio 2, a point at (10.4, 20.6) becomes (20.8, 41.2) and is rounded to (21, 41).
    m_Callbacks.mouse(kind, at.x(), at.y(), FlagsOf(event->buttons(), event->modifiers()));
}

void QtGLWindow::mousePressEvent(QMouseEvent* event)
{
    // Only left and right presses are reported. A middle press sends nothing, though the held
    // middle button still shows in the flags of later moves.
    if (event->button() == Qt::LeftButton)
        SendMouse(MouseEventKind::LButtonDown, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(MouseEventKind::RButtonDown, event);
}

void QtGLWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(MouseEventKind::LButtonUp, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(MouseEventKind::RButtonUp, event);
}

// Every move is forwarded, and the buttons held at that moment show in the flags.
void QtGLWindow::mouseMoveEvent(QMouseEvent* event) { SendMouse(MouseEventKind::Move, event); }

void QtGLWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_Callbacks.key)
        m_Callbacks.key(true, VirtualKey(event->key()), event->isAutoRepeat() ? 0x4000u : 0u);
}

void QtGLWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Every release carries the same flags, whether or not repeats came before it.
    if (m_Callbacks.key)
        m_Callbacks.key(false, VirtualKey(event->key()), 0xC000u);
}

bool QtGLWindow::event(QEvent* event)
{
    // After the cursor callback the Enter event still goes on to QWindow below.
    if (event->type() == QEvent::Enter && m_Callbacks.setCursor)
        m_Callbacks.setCursor();
    // Update requests draw through the expose callback and are consumed here, so QWindow does not
    // handle them as well.
    if (event->type() == QEvent::UpdateRequest && m_Callbacks.expose) {
        m_Callbacks.expose();
        return true;
    }
    return QWindow::event(event);
}

}  // namespace platform
