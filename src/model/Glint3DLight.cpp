/*
 * Gives a new light a 0.7 grey diffuse colour, black ambient and specular colours, and an all-zero
 * position.
 */
#include "model/Glint3DLight.h"

CGlint3DLight::CGlint3DLight()
    : m_Ambient(0.0f, 0.0f, 0.0f),
      m_Diffuse(0.7f, 0.7f, 0.7f),
      m_Specular(0.0f, 0.0f, 0.0f),
      m_Position(0.0f, 0.0f, 0.0f, 0.0f) {}
