/*
 * Out-of-line members of the homogeneous double vector. Every operand is reduced to its x, y, z
 * and handed to the helpers Sum, Difference, DotXyz and CrossXyz. A kzVec3d or kzVec3f is first
 * lifted by Xyz with w = 1, and the helpers never read w. Binary results and the scalar products
 * get w = 1. In-place forms, negation and Normalize leave w as it was. Homogenize is the only
 * member that divides by w.
 */
#include "math/kzVec4d.h"

#include "math/kzException.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "platform/Debug.h"

#include <cmath>
#include <type_traits>

static_assert(sizeof(kzVec4d) == 4 * sizeof(double), "kzVec4d must stay four contiguous doubles");
static_assert(std::is_standard_layout_v<kzVec4d> && std::is_trivially_copyable_v<kzVec4d>,
    "kzVec4d must stay a plain value");

namespace {

// Only an operand's x, y and z take part; its w never does.
kzVec4d Xyz(const kzVec3d& v)
{
    // The w = 1 set here is never read by the helpers; it only makes the lifted operand a complete
    // kzVec4d.
    return kzVec4d(v.x(), v.y(), v.z(), 1.0);
}

kzVec4d Xyz(const kzVec3f& v)
{
    return kzVec4d(v.x(), v.y(), v.z(), 1.0);
}

kzVec4d Sum(const kzVec4d& a, const kzVec4d& b)
{
    // The w of both operands is ignored: (1, 2, 3, 4) + (1, 1, 1, 9) gives (2, 3, 4, 1).
    return kzVec4d(a.x + b.x, a.y + b.y, a.z + b.z, 1.0);
}

kzVec4d Difference(const kzVec4d& a, const kzVec4d& b)
{
    return kzVec4d(a.x - b.x, a.y - b.y, a.z - b.z, 1.0);
}

double DotXyz(const kzVec4d& a, const kzVec4d& b)
{
    // Only x, y, z take part, so (1, 0, 0, 5) dotted with itself is 1, not 26.
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

kzVec4d CrossXyz(const kzVec4d& a, const kzVec4d& b)
{
    return kzVec4d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0);
}

}  // namespace

kzVec4d::kzVec4d(const kzVec3d& v) : x(v.x()), y(v.y()), z(v.z()), w(1.0) {}

kzVec4d::kzVec4d(const kzVec3f& v) : x(v.x()), y(v.y()), z(v.z()), w(1.0) {}

kzVec4d& kzVec4d::operator=(const kzVec3d& v)
{
    // Assigning through a fresh conversion overwrites w with 1, whatever the old w was.
    return *this = kzVec4d(v);
}

kzVec4d& kzVec4d::operator=(const kzVec3f& v)
{
    return *this = kzVec4d(v);
}

kzVec4d kzVec4d::operator+(const kzVec4d& v) const { return Sum(*this, v); }
kzVec4d kzVec4d::operator+(const kzVec3d& v) const { return Sum(*this, Xyz(v)); }
kzVec4d kzVec4d::operator+(const kzVec3f& v) const { return Sum(*this, Xyz(v)); }
kzVec4d kzVec4d::operator-(const kzVec4d& v) const { return Difference(*this, v); }
kzVec4d kzVec4d::operator-(const kzVec3d& v) const { return Difference(*this, Xyz(v)); }
kzVec4d kzVec4d::operator-(const kzVec3f& v) const { return Difference(*this, Xyz(v)); }

kzVec4d kzVec4d::operator-() const
{
    // w is copied, not negated, so negating a point with w = 2 leaves w at 2.
    return kzVec4d(-x, -y, -z, w);
}

void kzVec4d::operator+=(const kzVec4d& v)
{
    // Only x, y, z change; both w values are left alone, unlike operator+, which resets w to 1.
    x += v.x;
    y += v.y;
    z += v.z;
}

void kzVec4d::operator+=(const kzVec3d& v) { *this += Xyz(v); }
void kzVec4d::operator+=(const kzVec3f& v) { *this += Xyz(v); }

void kzVec4d::operator-=(const kzVec4d& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

void kzVec4d::operator-=(const kzVec3d& v) { *this -= Xyz(v); }
void kzVec4d::operator-=(const kzVec3f& v) { *this -= Xyz(v); }

kzVec4d kzVec4d::operator*(double t) const
{
    // Unlike *= below, which keeps w, the product always gets w = 1.
    return kzVec4d(x * t, y * t, z * t, 1.0);
}

void kzVec4d::operator*=(double t)
{
    x *= t;
    y *= t;
    z *= t;
}

kzVec4d kzVec4d::operator/(double t) const
{
    kzVec4d result(*this);
    result /= t;
    // /= keeps w, so w is reset here to match the other binary results; if /= throws, no result is
    // returned.
    result.w = 1.0;
    return result;
}

void kzVec4d::operator/=(double t)
{
    // The band test comes before any write, so a refused divisor leaves x, y, z unchanged. This
    // includes NaN, because both comparisons with it are false.
    if (!(t > kzVec4d_zero || t < -kzVec4d_zero)) {
        KZ_ASSERT(t > kzVec4d_zero || t < -kzVec4d_zero);
        throw CExcpDivideZero();
    }
    x /= t;
    y /= t;
    z /= t;
}

double kzVec4d::Dot(const kzVec4d& v) const { return DotXyz(*this, v); }
double kzVec4d::Dot(const kzVec3d& v) const { return DotXyz(*this, Xyz(v)); }
double kzVec4d::Dot(const kzVec3f& v) const { return DotXyz(*this, Xyz(v)); }
double kzVec4d::operator*(const kzVec4d& v) const { return DotXyz(*this, v); }
double kzVec4d::operator*(const kzVec3d& v) const { return DotXyz(*this, Xyz(v)); }
double kzVec4d::operator*(const kzVec3f& v) const { return DotXyz(*this, Xyz(v)); }

kzVec4d kzVec4d::Cross(const kzVec4d& v) const { return CrossXyz(*this, v); }
kzVec4d kzVec4d::Cross(const kzVec3d& v) const { return CrossXyz(*this, Xyz(v)); }
kzVec4d kzVec4d::Cross(const kzVec3f& v) const { return CrossXyz(*this, Xyz(v)); }
kzVec4d kzVec4d::operator^(const kzVec4d& v) const { return Cross(v); }
kzVec4d kzVec4d::operator^(const kzVec3d& v) const { return Cross(v); }
kzVec4d kzVec4d::operator^(const kzVec3f& v) const { return Cross(v); }

double kzVec4d::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void kzVec4d::Normalize()
{
    const double l = Length();
    KZ_ASSERT(l > kzVec4d_zero);
    // The assert does not stop the division, which runs for any l. w is kept, so (3, 0, 4, 2)
    // becomes (0.6, 0, 0.8, 2).
    x /= l;
    y /= l;
    z /= l;
}

void kzVec4d::Homogenize()
{
    KZ_ASSERT(w > kzVec4d_zero || w < -kzVec4d_zero);
    // For example, (2, 4, 6, 2) becomes (1, 2, 3, 1); once w is 1, a second call changes nothing.
    x /= w;
    y /= w;
    z /= w;
    w = 1.0;
}

void kzVec4d::SetZero()
{
    // The zero vector keeps w = 1, the same value a default-constructed vector has.
    Set(0.0, 0.0, 0.0, 1.0);
}

void kzVec4d::Set(double x_, double y_, double z_, double w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

kzVec4d operator*(double t, const kzVec4d& v)
{
    return kzVec4d(t * v.x, t * v.y, t * v.z, 1.0);
}
