/*
 * Out-of-line parts of the float vector. These are the conversions that round doubles to float,
 * and the mixed operators with a kzVec3d or kzVec4d operand, whose results stay in double. Each
 * mixed operator widens this vector to a kzVec3d and drops a kzVec4d operand's w, then calls the
 * kzVec3d operation. Only the Set, assignment and in-place forms narrow the result back to float.
 * ToVec2f and the free scalar operators complete the file.
 */
#include "math/kzVec3f.h"

#include "math/kzBox3d.h"
#include "math/kzVec3d.h"
#include "math/kzVec4d.h"

#include <type_traits>

static_assert(sizeof(kzVec3f) == 3 * sizeof(float), "kzVec3f must stay three contiguous floats");
static_assert(std::is_standard_layout_v<kzVec3f> && std::is_trivially_copyable_v<kzVec3f>,
    "kzVec3f must stay a plain value");
static_assert(sizeof(kzVec2f) == 2 * sizeof(float), "kzVec2f must stay two contiguous floats");

namespace {

kzVec3d Widen(const kzVec3f& v)
{
    return kzVec3d(v.x(), v.y(), v.z());
}

kzVec3d AsVec3d(const kzVec4d& v)
{
    return kzVec3d(v.x, v.y, v.z);
}

float Narrow(double d)
{
    // The single place where a double becomes a float, so every stored component goes through the
    // same rounding.
    return static_cast<float>(d);
}

}  // namespace

kzVec3f::kzVec3f(const kzVec3d& v) : m_v{Narrow(v.x()), Narrow(v.y()), Narrow(v.z())} {}

kzVec3f::kzVec3f(const kzVec4d& v) : m_v{Narrow(v.x), Narrow(v.y), Narrow(v.z)} {}

kzVec3f::kzVec3f(const kzVec2f& v) : m_v{v.x, v.y, 0.0f} {}

kzVec3f::kzVec3f(const kzVec2d& v) : m_v{Narrow(v.x), Narrow(v.y), 0.0f} {}

kzVec3f& kzVec3f::operator=(const kzVec3d& v)
{
    Set(v);
    return *this;
}

kzVec3f& kzVec3f::operator=(const kzVec4d& v)
{
    Set(v);
    return *this;
}

kzVec3f& kzVec3f::operator=(const kzVec2f& v)
{
    Set(v.x, v.y, 0.0f);
    return *this;
}

kzVec3f& kzVec3f::operator=(const kzVec2d& v)
{
    Set(Narrow(v.x), Narrow(v.y), 0.0f);
    return *this;
}

void kzVec3f::Set(const kzVec3d& v)
{
    // Each component is rounded separately; the kzVec4d overload below first drops w through
    // AsVec3d and then comes here.
    Set(Narrow(v.x()), Narrow(v.y()), Narrow(v.z()));
}

void kzVec3f::Set(const kzVec4d& v)
{
    Set(AsVec3d(v));
}

kzVec3d kzVec3f::operator+(const kzVec3d& v) const
{
    return Widen(*this) + v;
}

kzVec3d kzVec3f::operator+(const kzVec4d& v) const
{
    // After w is dropped this resolves to the kzVec3d overload, so the sum is done in double: (1,
    // 2, 3) plus (1, 1, 1, 5) gives (2, 3, 4).
    return *this + AsVec3d(v);
}

void kzVec3f::operator+=(const kzVec3d& v)
{
    // The sum is formed in double and rounded once on its way back into the floats.
    Set(Widen(*this) + v);
}

void kzVec3f::operator+=(const kzVec4d& v)
{
    *this += AsVec3d(v);
}

kzVec3d kzVec3f::operator-(const kzVec3d& v) const
{
    return Widen(*this) - v;
}

kzVec3d kzVec3f::operator-(const kzVec4d& v) const
{
    return *this - AsVec3d(v);
}

double kzVec3f::Dot(const kzVec3d& v) const
{
    return Widen(*this).Dot(v);
}

double kzVec3f::Dot(const kzVec4d& v) const
{
    return Dot(AsVec3d(v));
}

kzVec3d kzVec3f::Cross(const kzVec3d& v) const
{
    return Widen(*this).Cross(v);
}

kzVec3d kzVec3f::Cross(const kzVec4d& v) const
{
    return Cross(AsVec3d(v));
}

kzVec3d kzVec3f::operator^(const kzVec3d& v) const
{
    return Cross(v);
}

kzVec3d kzVec3f::operator^(const kzVec4d& v) const
{
    return Cross(v);
}

bool kzVec3f::IsInBox(const kzBox3d& box) const
{
    return Widen(*this).IsInBox(box);
}

kzVec2f kzVec3f::ToVec2f() const
{
    // z is tested before either division, so a refused call divides nothing; a NaN z is refused
    // too, because both comparisons fail.
    const float t = m_v[2];
    if (!(t > kzVec3f_zero || t < - kzVec3f_zero)) {
        KZ_ASSERT(t > kzVec3f_zero || t < - kzVec3f_zero);
        throw CExcpDivideZero();
    }
    // Each quotient is taken in double and then narrowed: (2, 4, 2) gives (1, 2).
    return kzVec2f(Narrow(static_cast<double>(m_v[0]) / t), Narrow(static_cast<double>(m_v[1]) / t));
}

kzVec3f operator*(float t, const kzVec3f& v)
{
    // Widening t first keeps each product in double, with one rounding to float; the two double
    // overloads below return an unrounded kzVec3d instead.
    const double d = t;
    return kzVec3f(Narrow(d * v.x()), Narrow(d * v.y()), Narrow(d * v.z()));
}

kzVec3d operator*(double t, const kzVec3f& v)
{
    return Widen(v) * t;
}

kzVec3d operator*(const kzVec3f& v, double t)
{
    return Widen(v) * t;
}

kzVec3d operator/(const kzVec3f& v, double t)
{
    // The double divisor is tested against the float vector's band kzVec3f_zero; a NaN divisor is
    // also refused.
    if (!(t > kzVec3f_zero || t < - kzVec3f_zero)) {
        KZ_ASSERT(t > kzVec3f_zero || t < - kzVec3f_zero);
        throw CExcpDivideZero();
    }
    const kzVec3d d = Widen(v);
    return kzVec3d(d.x() / t, d.y() / t, d.z() / t);
}
