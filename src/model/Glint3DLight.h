#pragma once
// A named light: which of its ambient, diffuse and specular parts are on,
// their colours and its position (w = 0: a direction towards the light).

#include <string>

#include "math/kzVec3f.h"
#include "math/kzVec4f.h"

class CGlint3DLight {
public:
    CGlint3DLight();
    virtual ~CGlint3DLight() = default;

    std::string m_strName;
    bool m_bAmbient = false;
    bool m_bDiffuse = true;
    bool m_bSpecular = false;
    kzVec3f m_Ambient;
    kzVec3f m_Diffuse;
    kzVec3f m_Specular;
    kzVec4f m_Position;
};
