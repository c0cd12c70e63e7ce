/*
 * Sets a material's default colours (white ambient and diffuse, grey specular, black emission) and
 * copies one material onto another.
 */
#include "model/Material.h"

// Shininess 40 and alpha 1 come from the member initialisers, not from this list.
CMaterial::CMaterial()
    : m_Ambient(1.0f, 1.0f, 1.0f),
      m_Diffuse(1.0f, 1.0f, 1.0f),
      m_Specular(0.75f, 0.75f, 0.75f),
      m_Emissive(0.0f, 0.0f, 0.0f) {}

CMaterial& CMaterial::operator=(const CMaterial& other) {
    if (this == &other) return *this;
    m_Ambient = other.m_Ambient;
    m_Diffuse = other.m_Diffuse;
    m_Specular = other.m_Specular;
    m_Emissive = other.m_Emissive;
    m_Shininess = other.m_Shininess;
    m_Alpha = other.m_Alpha;
    m_Name = other.m_Name;
    m_Texture = other.m_Texture;
    return *this;
}
