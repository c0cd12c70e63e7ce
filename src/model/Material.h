#pragma once
// Colours, shininess, alpha and optional texture of a face group. Owned by
// the material library; the texture is shared, never owned.

#include <string>

#include "math/kzVec3f.h"

class CTexture;

class CMaterial {
public:
    CMaterial();

    // Copies every colour, shininess, alpha, the name and the texture
    // pointer (the texture is then shared, not duplicated).
    CMaterial& operator=(const CMaterial& other);
    CMaterial(const CMaterial&) = default;

    std::string GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    CTexture* GetTexture() const { return m_Texture; }
    void SetTexture(CTexture* texture) { m_Texture = texture; }

    kzVec3f m_Ambient;
    kzVec3f m_Diffuse;
    kzVec3f m_Specular;
    float m_Shininess = 40.0f;
    kzVec3f m_Emissive;
    float m_Alpha = 1.0f;

private:
    std::string m_Name;
    CTexture* m_Texture = nullptr;
};
