#pragma once
// Homogeneous double vector (x, y, z, w). Arithmetic works on x, y, z; w is a
// marker that each operation sets to 1, keeps or divides by. Four plain
// contiguous doubles, x, y, z where a kzVec3d keeps its coordinates.

#include "math/kzCommon.h"

class kzVec3d;
class kzVec3f;

class kzVec4d
{
public:
    kzVec4d() : x(0.0), y(0.0), z(0.0), w(1.0) {}
    kzVec4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    kzVec4d(const kzVec4d&) = default;
    kzVec4d& operator=(const kzVec4d&) = default;
    ~kzVec4d() = default;

    // (x, y, z, 1).
    kzVec4d(const kzVec3d& v);
    kzVec4d(const kzVec3f& v);
    kzVec4d& operator=(const kzVec3d& v);
    kzVec4d& operator=(const kzVec3f& v);

    // Binary results get w = 1; in-place forms and negation keep w.
    kzVec4d operator+(const kzVec4d& v) const;
    kzVec4d operator+(const kzVec3d& v) const;
    kzVec4d operator+(const kzVec3f& v) const;
    kzVec4d operator-(const kzVec4d& v) const;
    kzVec4d operator-(const kzVec3d& v) const;
    kzVec4d operator-(const kzVec3f& v) const;
    kzVec4d operator-() const;
    void operator+=(const kzVec4d& v);
    void operator+=(const kzVec3d& v);
    void operator+=(const kzVec3f& v);
    void operator-=(const kzVec4d& v);
    void operator-=(const kzVec3d& v);
    void operator-=(const kzVec3f& v);

    kzVec4d operator*(double t) const;
    void operator*=(double t);
    // Refuse a divisor within kzVec4d_zero with CExcpDivideZero.
    kzVec4d operator/(double t) const;
    void operator/=(double t);

    double Dot(const kzVec4d& v) const;
    double Dot(const kzVec3d& v) const;
    double Dot(const kzVec3f& v) const;
    double operator*(const kzVec4d& v) const;
    double operator*(const kzVec3d& v) const;
    double operator*(const kzVec3f& v) const;

    kzVec4d Cross(const kzVec4d& v) const;
    kzVec4d Cross(const kzVec3d& v) const;
    kzVec4d Cross(const kzVec3f& v) const;
    kzVec4d operator^(const kzVec4d& v) const;
    kzVec4d operator^(const kzVec3d& v) const;
    kzVec4d operator^(const kzVec3f& v) const;

    // Of x, y, z only.
    double Length() const;
    // x, y, z by the length, w kept; asserts on a tiny length, never throws.
    void Normalize();
    // x, y, z by w, then w = 1; asserts on a tiny w, never throws.
    void Homogenize();

    void SetZero();
    void Set(double x_, double y_, double z_, double w_);

    double x;
    double y;
    double z;
    double w;
};

kzVec4d operator*(double t, const kzVec4d& v);
