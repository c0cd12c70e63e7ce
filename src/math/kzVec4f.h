#pragma once
// Homogeneous float vector (x, y, z, w): the light positions. Arithmetic is done
// in double and rounded to float where stored; w is kept, set to 1 or divided
// by as for kzVec4d.

#include "math/kzCommon.h"

class kzVec3d;
class kzVec3f;
class kzVec4d;

class kzVec4f
{
public:
    kzVec4f() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    kzVec4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    kzVec4f(const kzVec4f&) = default;
    kzVec4f& operator=(const kzVec4f&) = default;
    ~kzVec4f() = default;

    // All four components rounded to float.
    kzVec4f(const kzVec4d& v);
    kzVec4f& operator=(const kzVec4d& v);
    // (x, y, z, 1).
    kzVec4f(const kzVec3d& v);
    kzVec4f(const kzVec3f& v);
    kzVec4f& operator=(const kzVec3d& v);
    kzVec4f& operator=(const kzVec3f& v);

    kzVec4f operator+(const kzVec4f& v) const;
    kzVec4f operator+(const kzVec4d& v) const;
    kzVec4f operator+(const kzVec3d& v) const;
    kzVec4f operator+(const kzVec3f& v) const;
    kzVec4f operator-(const kzVec4f& v) const;
    kzVec4f operator-(const kzVec4d& v) const;
    kzVec4f operator-(const kzVec3d& v) const;
    kzVec4f operator-(const kzVec3f& v) const;
    kzVec4f operator-() const;
    void operator+=(const kzVec4f& v);
    void operator+=(const kzVec4d& v);
    void operator+=(const kzVec3d& v);
    void operator+=(const kzVec3f& v);
    void operator-=(const kzVec4f& v);
    void operator-=(const kzVec4d& v);
    void operator-=(const kzVec3d& v);
    void operator-=(const kzVec3f& v);

    kzVec4f operator*(float t) const;
    void operator*=(float t);
    // Refuse a divisor within kzVec4f_zero with CExcpDivideZero.
    kzVec4f operator/(float t) const;
    void operator/=(float t);

    float Dot(const kzVec4f& v) const;
    float Dot(const kzVec4d& v) const;
    float Dot(const kzVec3d& v) const;
    float Dot(const kzVec3f& v) const;
    float operator*(const kzVec4f& v) const;
    float operator*(const kzVec4d& v) const;
    float operator*(const kzVec3d& v) const;
    float operator*(const kzVec3f& v) const;

    kzVec4f Cross(const kzVec4f& v) const;
    kzVec4f Cross(const kzVec4d& v) const;
    kzVec4f Cross(const kzVec3d& v) const;
    kzVec4f Cross(const kzVec3f& v) const;
    kzVec4f operator^(const kzVec4f& v) const;
    kzVec4f operator^(const kzVec4d& v) const;
    kzVec4f operator^(const kzVec3d& v) const;
    kzVec4f operator^(const kzVec3f& v) const;

    float Length() const;
    void Normalize();
    void Homogenize();

    void SetZero();
    void Set(float x_, float y_, float z_, float w_);

    float x;
    float y;
    float z;
    float w;
};

kzVec4f operator*(float t, const kzVec4f& v);
