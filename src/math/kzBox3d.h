#pragma once
// An axis-aligned box given by its minimum and maximum corners; the operand of
// the vectors' IsInBox tests.

#include "math/kzVec3d.h"

class kzBox3d
{
public:
    kzBox3d() = default;
    kzBox3d(const kzVec3d& min, const kzVec3d& max) : m_Min(min), m_Max(max) {}

    const kzVec3d& GetMin() const { return m_Min; }
    const kzVec3d& GetMax() const { return m_Max; }

private:
    kzVec3d m_Min;
    kzVec3d m_Max;
};
