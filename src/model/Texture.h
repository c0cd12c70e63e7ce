#pragma once
// A texture: its picture and the OpenGL texture name the renderer generates
// for it. The picture belongs to the material library, not to the texture.

#include <cstdint>

class CTextureImage;

// GL_NEAREST; the model library includes no OpenGL header.
constexpr uint32_t kGlNearest = 0x2600u;

class CTexture {
public:
    CTextureImage* GetImage() const { return m_Image; }
    void SetImage(CTextureImage* image) { m_Image = image; }
    // The renderer generates the OpenGL name into this field and binds by it.
    uint32_t& GetTextureName() { return m_TextureName; }

    uint32_t m_MinFilter = kGlNearest;
    uint32_t m_MagFilter = kGlNearest;
    float m_Value = 1.0f;

private:
    uint32_t m_TextureName = 0;  // 0: no OpenGL texture yet
    CTextureImage* m_Image = nullptr;
};
