#pragma once
// Three-component double vector: every point, direction and normal of the
// program. Three plain contiguous doubles x, y, z and nothing else, so an array
// of them is a dense array of coordinates (the nearest-neighbour search takes
// the address of one as a point).

#include "math/kzCommon.h"

#include <cmath>

class kzVec3f;
class kzVec2f;
class kzVec4d;
class kzBox3d;

// Plain two-component double vector, accepted by the vectors' constructors and
// assignments (only x and y are read).
struct kzVec2d
{
    double x;
    double y;
};

class kzVec3d
{
public:
    kzVec3d() : m_x(0.0), m_y(0.0), m_z(0.0) {}
    kzVec3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}
    kzVec3d(const kzVec3d&) = default;
    kzVec3d& operator=(const kzVec3d&) = default;
    ~kzVec3d() = default;

    kzVec3d(const kzVec3f& v);
    kzVec3d& operator=(const kzVec3f& v);
    // z becomes 0; the assignment below keeps z.
    kzVec3d(const kzVec2f& v);
    kzVec3d& operator=(const kzVec2f& v);
    kzVec3d(const kzVec2d& v);
    kzVec3d& operator=(const kzVec2d& v);
    // Takes x, y, z as they are: no division by w.
    kzVec3d(const kzVec4d& v);
    kzVec3d& operator=(const kzVec4d& v);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }

    kzVec3d operator+(const kzVec3d& v) const;
    kzVec3d operator+(const kzVec3f& v) const;
    kzVec3d operator+(const kzVec4d& v) const;
    void operator+=(const kzVec3d& v);
    void operator+=(const kzVec3f& v);
    void operator+=(const kzVec4d& v);

    kzVec3d operator-() const;
    kzVec3d operator-(const kzVec3d& v) const;
    kzVec3d operator-(const kzVec3f& v) const;
    kzVec3d operator-(const kzVec4d& v) const;
    void operator-=(const kzVec3d& v);
    void operator-=(const kzVec3f& v);
    void operator-=(const kzVec4d& v);

    kzVec3d operator*(double t) const;
    void operator*=(double t);
    // Refuse a divisor within kzVec3d_zero of zero with CExcpDivideZero.
    kzVec3d operator/(double t) const;
    void operator/=(double t);

    double Dot(const kzVec3d& v) const;
    double Dot(const kzVec3f& v) const;
    double Dot(const kzVec4d& v) const;
    double operator*(const kzVec3d& v) const;
    double operator*(const kzVec3f& v) const;
    double operator*(const kzVec4d& v) const;

    kzVec3d Cross(const kzVec3d& v) const;
    kzVec3d Cross(const kzVec3f& v) const;
    kzVec3d Cross(const kzVec4d& v) const;
    kzVec3d operator^(const kzVec3d& v) const;
    kzVec3d operator^(const kzVec3f& v) const;
    kzVec3d operator^(const kzVec4d& v) const;

    double Length() const;
    // Asserts on a length within kzVec3d_zero but divides anyway: the zero
    // vector becomes NaN, nothing is thrown.
    void Normalize();

    void SetZero();
    void Set(double x, double y, double z);
    void Set(const kzVec3d& v);

    // Both corners inclusive.
    bool IsInBox(const kzBox3d& box) const;

    // Point equality: every axis differs by strictly less than 1e-10. Not
    // transitive.
    bool operator==(const kzVec3d& v) const
    {
        return std::fabs(m_x - v.m_x) < kzPointTolerance && std::fabs(m_y - v.m_y) < kzPointTolerance
            && std::fabs(m_z - v.m_z) < kzPointTolerance;
    }

private:
    double m_x;
    double m_y;
    double m_z;
};

kzVec3d operator*(double t, const kzVec3d& v);

// The arithmetic of every mesh loop, inline so those loops keep the values
// in registers (the same operations in the same order as out of line).
inline kzVec3d kzVec3d::operator+(const kzVec3d& v) const
{
    return kzVec3d(m_x + v.m_x, m_y + v.m_y, m_z + v.m_z);
}

inline void kzVec3d::operator+=(const kzVec3d& v)
{
    m_x += v.m_x;
    m_y += v.m_y;
    m_z += v.m_z;
}

inline kzVec3d kzVec3d::operator-(const kzVec3d& v) const
{
    return kzVec3d(m_x - v.m_x, m_y - v.m_y, m_z - v.m_z);
}

inline void kzVec3d::operator-=(const kzVec3d& v)
{
    m_x -= v.m_x;
    m_y -= v.m_y;
    m_z -= v.m_z;
}

inline kzVec3d kzVec3d::operator*(double t) const
{
    return kzVec3d(m_x * t, m_y * t, m_z * t);
}

inline void kzVec3d::operator*=(double t)
{
    m_x *= t;
    m_y *= t;
    m_z *= t;
}

inline double kzVec3d::Dot(const kzVec3d& v) const
{
    return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z;
}

inline double kzVec3d::operator*(const kzVec3d& v) const
{
    return Dot(v);
}

inline kzVec3d kzVec3d::Cross(const kzVec3d& v) const
{
    return kzVec3d(m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x);
}

inline double kzVec3d::Length() const
{
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}
