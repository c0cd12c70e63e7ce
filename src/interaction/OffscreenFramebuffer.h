#pragma once
// A colour and depth target of a fixed size inside the current OpenGL
// context, for pictures whose size must not depend on the window's: the
// projection sampling draws its 800 x 600 views into one and reads them back,
// whatever the size of the view window.
//
// Every call expects the context that created the target to be current.

#include <string>

class COffscreenFramebuffer {
public:
    COffscreenFramebuffer() = default;
    // Deletes the OpenGL objects; the context must still be current.
    ~COffscreenFramebuffer();
    COffscreenFramebuffer(const COffscreenFramebuffer&) = delete;
    COffscreenFramebuffer& operator=(const COffscreenFramebuffer&) = delete;

    // Makes the target. False, with the reason in *error, when the context
    // has no framebuffer objects or refuses a target of this size.
    bool Create(int width, int height, std::string* error = nullptr);

    // Draws into the target from now on; End goes back to the framebuffer
    // that was bound before Begin.
    void Begin();
    void End();

    // The picture as red, green, blue bytes, rows bottom first, width x
    // height x 3 bytes. Between Begin and End.
    void ReadRgb(unsigned char* pixels) const;

    // Copies the picture, stretched, onto the framebuffer that was bound
    // before Begin, over width x height pixels, so a window can show it.
    // Between Begin and End.
    void ShowOnPrevious(int width, int height) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    void Destroy();

    unsigned int m_nFramebuffer = 0;
    unsigned int m_nColour = 0;
    unsigned int m_nDepth = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPreviousDraw = 0;
    int m_nPreviousRead = 0;
};
