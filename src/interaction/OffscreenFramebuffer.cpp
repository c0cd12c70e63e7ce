/*
 * Wraps an OpenGL framebuffer object with a colour renderbuffer and a 24-bit depth renderbuffer of
 * one fixed size. Create checks that framebuffer objects exist, builds and validates the target,
 * and restores whatever was bound before. Begin records the draw and read bindings that End and
 * ShowOnPrevious later return to, so Begin must come before them. Destroy zeroes the handles and
 * the size, so it can run more than once, from Create and from the destructor.
 */
#include "interaction/OffscreenFramebuffer.h"

// Makes glext.h declare the framebuffer entry points as ordinary functions, so they can be called
// directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace {

// Framebuffer objects are core from OpenGL 3.0 and an extension before; a
// context without either only has dispatch stubs that do nothing.
bool HasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // sscanf reads only the leading major number of the version string, so a string starting "4.6"
    // gives 4.
    if (version && std::sscanf(version, "%d", &major) == 1 && major >= 3) return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

COffscreenFramebuffer::~COffscreenFramebuffer() { Destroy(); }

bool COffscreenFramebuffer::Create(int width, int height, std::string* error) {
    // Any earlier target is freed first, so a failed Create leaves no target and a size of 0 x 0.
    Destroy();
    if (width <= 0 || height <= 0) {
        SetError(error, "图像大小为空");
        return false;
    }
    if (!HasFramebufferObjects()) {
        SetError(error, "OpenGL 上下文没有帧缓冲对象");
        return false;
    }
    GLint previous = 0;
    // The current binding is saved so that building the target does not change what the caller
    // draws into.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glGenRenderbuffers(1, &m_nColour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_nColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_nDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_nDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &m_nFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_nDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The binding is restored before the status test, so both the success path and the failure
    // path leave it as it was found.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Frees the two renderbuffers and the framebuffer generated above, so an incomplete target
        // keeps nothing.
        Destroy();
        SetError(error, "OpenGL 上下文不接受 " + std::to_string(width) + " x " +
                            std::to_string(height) + " 的离屏图像");
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void COffscreenFramebuffer::Destroy() {
    if (m_nFramebuffer) glDeleteFramebuffers(1, &m_nFramebuffer);
    if (m_nColour) glDeleteRenderbuffers(1, &m_nColour);
    if (m_nDepth) glDeleteRenderbuffers(1, &m_nDepth);
    // Zeroing the handles makes a second Destroy do nothing, because each delete above runs only
    // on a nonzero handle.
    m_nFramebuffer = m_nColour = m_nDepth = 0;
    m_nWidth = m_nHeight = 0;
}

void COffscreenFramebuffer::Begin() {
    // The draw and read bindings are saved separately because they may differ; End restores each
    // one to its own binding point.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_nPreviousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_nPreviousRead);
    glBindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
}

void COffscreenFramebuffer::End() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousRead));
}

void COffscreenFramebuffer::ReadRgb(unsigned char* pixels) const {
    // Rows of the buffer follow each other without padding.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // With the default alignment of 4, a row 3 pixels wide (9 bytes) would be padded to 12 bytes;
    // an alignment of 1 keeps the rows at width x 3 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    // Restores the caller's pixel-store settings that were pushed above.
    glPopClientAttrib();
}

void COffscreenFramebuffer::ShowOnPrevious(int width, int height) const {
    if (width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_nPreviousDraw));
    // Reads the whole target, since the read framebuffer is still the target bound by Begin, and
    // writes it into (0,0)-(width,height) of the previous draw framebuffer; GL_LINEAR smooths the
    // stretch.
    glBlitFramebuffer(0, 0, m_nWidth, m_nHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Rebinding the target keeps later drawing going into it, as the Begin/End pairing expects.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_nFramebuffer);
}
