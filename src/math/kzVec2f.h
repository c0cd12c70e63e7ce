#pragma once
// Two-component float vector: texture coordinates (u, v).

#include "platform/Debug.h"

class kzVec2f
{
public:
    kzVec2f() : x(0.0f), y(0.0f) {}
    kzVec2f(float x_, float y_) : x(x_), y(y_) {}
    kzVec2f(const kzVec2f&) = default;
    kzVec2f& operator=(const kzVec2f&) = default;
    ~kzVec2f() = default;

    void Set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }

    // An index outside 0..1 is reported and then clamped, so a caller's slip
    // never reaches past the vector.
    float& operator[](int i)
    {
        KZ_ASSERT(i >=0 && i < 2);
        return i <= 0 ? x : y;
    }
    float operator[](int i) const
    {
        KZ_ASSERT(i >=0 && i < 2);
        return i <= 0 ? x : y;
    }

    float x;
    float y;
};

// The middle of two texture coordinates: where a corner made halfway along an
// edge sits in the picture.
inline kzVec2f Midpoint(const kzVec2f& a, const kzVec2f& b)
{
    return kzVec2f((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}
