#pragma once
// Three-component float vector: colours, point-cloud points as read, and the
// simplification's vertex data. Arithmetic is done in double and rounded to
// float where a float is stored; the mixed operators with kzVec3d results live
// in kzVec3f.cpp.

#include "math/kzCommon.h"
#include "math/kzException.h"
#include "math/kzVec2f.h"
#include "platform/Debug.h"

#include <cmath>

class kzVec3d;
class kzVec4d;
class kzBox3d;
struct kzVec2d;

class kzVec3f
{
public:
    kzVec3f() : m_v{0.0f, 0.0f, 0.0f} {}
    kzVec3f(float x, float y, float z) : m_v{x, y, z} {}
    kzVec3f(const kzVec3f&) = default;
    kzVec3f& operator=(const kzVec3f&) = default;
    ~kzVec3f() = default;

    // Conversions round each double to the nearest float.
    kzVec3f(const kzVec3d& v);
    kzVec3f(const kzVec4d& v);
    kzVec3f(const kzVec2f& v);
    kzVec3f(const kzVec2d& v);
    kzVec3f& operator=(const kzVec3d& v);
    kzVec3f& operator=(const kzVec4d& v);
    // z is set to 0 (a kzVec3d keeps its z on the same assignment).
    kzVec3f& operator=(const kzVec2f& v);
    kzVec3f& operator=(const kzVec2d& v);

    float x() const { return m_v[0]; }
    float y() const { return m_v[1]; }
    float z() const { return m_v[2]; }

    void Set(float x, float y, float z)
    {
        m_v[0] = x;
        m_v[1] = y;
        m_v[2] = z;
    }
    void Set(const kzVec3d& v);
    void Set(const kzVec4d& v);

    // An index outside 0..2 is reported and then clamped.
    float& operator[](int i)
    {
        KZ_ASSERT(i >=0 && i < 3);
        return m_v[Clamp(i)];
    }
    float operator[](int i) const
    {
        KZ_ASSERT(i >=0 && i < 3);
        return m_v[Clamp(i)];
    }

    float Length() const
    {
        const double x = m_v[0], y = m_v[1], z = m_v[2];
        return static_cast<float>(std::sqrt(x * x + y * y + z * z));
    }

    float Dot(const kzVec3f& v) const
    {
        return static_cast<float>(static_cast<double>(m_v[0]) * v.m_v[0]
            + static_cast<double>(m_v[1]) * v.m_v[1] + static_cast<double>(m_v[2]) * v.m_v[2]);
    }

    kzVec3f Cross(const kzVec3f& v) const
    {
        const double x = m_v[0], y = m_v[1], z = m_v[2];
        return kzVec3f(static_cast<float>(y * v.m_v[2] - z * v.m_v[1]),
            static_cast<float>(z * v.m_v[0] - x * v.m_v[2]),
            static_cast<float>(x * v.m_v[1] - y * v.m_v[0]));
    }

    // Refuses a length within kzVec3f_zero with CExcpDivideZero; the vector
    // is then unchanged.
    void Normalize()
    {
        const float t = Length();
        if (!(t > kzVec3f_zero)) {
            KZ_ASSERT(t > kzVec3f_zero);
            throw CExcpDivideZero();
        }
        for (float& c : m_v)
            c = static_cast<float>(static_cast<double>(c) / t);
    }

    kzVec3d operator+(const kzVec3d& v) const;
    kzVec3d operator+(const kzVec4d& v) const;
    void operator+=(const kzVec3d& v);
    void operator+=(const kzVec4d& v);
    kzVec3d operator-(const kzVec3d& v) const;
    kzVec3d operator-(const kzVec4d& v) const;
    double Dot(const kzVec3d& v) const;
    double Dot(const kzVec4d& v) const;
    kzVec3d Cross(const kzVec3d& v) const;
    kzVec3d Cross(const kzVec4d& v) const;
    kzVec3d operator^(const kzVec3d& v) const;
    kzVec3d operator^(const kzVec4d& v) const;

    // Both corners inclusive.
    bool IsInBox(const kzBox3d& box) const;

    // (x / z, y / z); refuses a z within kzVec3f_zero with CExcpDivideZero.
    kzVec2f ToVec2f() const;

private:
    static int Clamp(int i) { return i < 0 ? 0 : (i > 2 ? 2 : i); }

    float m_v[3];
};

kzVec3f operator*(float t, const kzVec3f& v);
kzVec3d operator*(double t, const kzVec3f& v);
kzVec3d operator*(const kzVec3f& v, double t);
// Refuses a divisor within kzVec3f_zero with CExcpDivideZero.
kzVec3d operator/(const kzVec3f& v, double t);
