#pragma once
// A splat: a quad drawn as a closed outline through its corners in order.

#include "math/kzVec3d.h"

class CSplat {
public:
    kzVec3d m_Corners[4];
};
