/*
 * Out-of-line members of the homogeneous float vector. Of turns an operand of any type into three
 * doubles, the helpers compute in double, and Point rounds the three results to float once and
 * sets w = 1. A dot product rounds only its final sum. Each in-place form computes the matching
 * binary result and copies just x, y, z back through SetXyz, which is how w is kept. Division
 * throws on a near-zero divisor before any write, while Normalize and Homogenize only assert.
 */
#include "math/kzVec4f.h"

#include "math/kzException.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "platform/Debug.h"

#include <cmath>
#include <type_traits>

static_assert(sizeof(kzVec4f) == 4 * sizeof(float), "kzVec4f must stay four contiguous floats");
static_assert(std::is_standard_layout_v<kzVec4f> && std::is_trivially_copyable_v<kzVec4f>,
    "kzVec4f must stay a plain value");

namespace {

// Every operation works in double on the x, y, z of its operands and rounds
// where it stores a float.
struct Xyz
{
    // A working copy in double, so each stored component is rounded once rather than after every
    // intermediate step.
    double x, y, z;
};

// w is never copied into an Xyz, so no operation here reads an operand's w except the conversions,
// negation and Homogenize.
Xyz Of(const kzVec4f& v) { return {v.x, v.y, v.z}; }
Xyz Of(const kzVec4d& v) { return {v.x, v.y, v.z}; }
Xyz Of(const kzVec3d& v) { return {v.x(), v.y(), v.z()}; }
Xyz Of(const kzVec3f& v) { return {v.x(), v.y(), v.z()}; }

float Narrow(double d)
{
    return static_cast<float>(d);
}

kzVec4f Point(double x, double y, double z)
{
    // The rounding point for every binary result; w is fixed at 1 whatever the operands carried.
    return kzVec4f(Narrow(x), Narrow(y), Narrow(z), 1.0f);
}

kzVec4f Sum(const Xyz& a, const Xyz& b)
{
    return Point(a.x + b.x, a.y + b.y, a.z + b.z);
}

kzVec4f Difference(const Xyz& a, const Xyz& b)
{
    return Point(a.x - b.x, a.y - b.y, a.z - b.z);
}

float DotXyz(const Xyz& a, const Xyz& b)
{
    // Products and sum stay in double and are rounded to float once, at the end.
    return Narrow(a.x * b.x + a.y * b.y + a.z * b.z);
}

kzVec4f CrossXyz(const Xyz& a, const Xyz& b)
{
    return Point(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

// Unlike the three-component conversions below, w is carried over (rounded) rather than set to 1.
kzVec4f::kzVec4f(const kzVec4d& v) : x(Narrow(v.x)), y(Narrow(v.y)), z(Narrow(v.z)), w(Narrow(v.w)) {}

kzVec4f& kzVec4f::operator=(const kzVec4d& v)
{
    return *this = kzVec4f(v);
}

kzVec4f::kzVec4f(const kzVec3d& v) : x(Narrow(v.x())), y(Narrow(v.y())), z(Narrow(v.z())), w(1.0f) {}

// Float to float, so the components are copied exactly, with no rounding.
kzVec4f::kzVec4f(const kzVec3f& v) : x(v.x()), y(v.y()), z(v.z()), w(1.0f) {}

kzVec4f& kzVec4f::operator=(const kzVec3d& v)
{
    return *this = kzVec4f(v);
}

kzVec4f& kzVec4f::operator=(const kzVec3f& v)
{
    return *this = kzVec4f(v);
}

kzVec4f kzVec4f::operator+(const kzVec4f& v) const { return Sum(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator+(const kzVec4d& v) const { return Sum(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator+(const kzVec3d& v) const { return Sum(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator+(const kzVec3f& v) const { return Sum(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator-(const kzVec4f& v) const { return Difference(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator-(const kzVec4d& v) const { return Difference(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator-(const kzVec3d& v) const { return Difference(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator-(const kzVec3f& v) const { return Difference(Of(*this), Of(v)); }

kzVec4f kzVec4f::operator-() const
{
    // Negation keeps w, and since it works directly on floats it needs no rounding.
    return kzVec4f(-x, -y, -z, w);
}

// The in-place forms change x, y, z and keep w.
static void SetXyz(kzVec4f& v, const kzVec4f& xyz)
{
    // Copies only x, y, z. This is how every in-place form keeps this vector's w, even though the
    // binary result it reuses has w = 1.
    v.x = xyz.x;
    v.y = xyz.y;
    v.z = xyz.z;
}

void kzVec4f::operator+=(const kzVec4f& v) { SetXyz(*this, *this + v); }
void kzVec4f::operator+=(const kzVec4d& v) { SetXyz(*this, *this + v); }
void kzVec4f::operator+=(const kzVec3d& v) { SetXyz(*this, *this + v); }
void kzVec4f::operator+=(const kzVec3f& v) { SetXyz(*this, *this + v); }
void kzVec4f::operator-=(const kzVec4f& v) { SetXyz(*this, *this - v); }
void kzVec4f::operator-=(const kzVec4d& v) { SetXyz(*this, *this - v); }
void kzVec4f::operator-=(const kzVec3d& v) { SetXyz(*this, *this - v); }
void kzVec4f::operator-=(const kzVec3f& v) { SetXyz(*this, *this - v); }

kzVec4f kzVec4f::operator*(float t) const
{
    const double d = t;
    // Each product is formed in double and rounded in Point, so w becomes 1; *= below keeps the
    // old w through SetXyz.
    return Point(x * d, y * d, z * d);
}

void kzVec4f::operator*=(float t)
{
    SetXyz(*this, *this * t);
}

kzVec4f kzVec4f::operator/(float t) const
{
    kzVec4f result(*this);
    result /= t;
    // /= keeps w, so w is set here to match the binary results; a throw from /= means no result is
    // returned.
    result.w = 1.0f;
    return result;
}

void kzVec4f::operator/=(float t)
{
    // Refuses |t| <= kzVec4f_zero and NaN, since both comparisons fail for NaN. The throw comes
    // before any write, so the vector is unchanged.
    if (!(t > kzVec4f_zero || t < -kzVec4f_zero)) {
        KZ_ASSERT(t > kzVec4f_zero || t < -kzVec4f_zero);
        throw CExcpDivideZero();
    }
    const double d = t;
    // Each quotient is taken in double and rounded once: (1, 2, 3) divided by 4 gives (0.25, 0.5,
    // 0.75).
    x = Narrow(x / d);
    y = Narrow(y / d);
    z = Narrow(z / d);
}

float kzVec4f::Dot(const kzVec4f& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::Dot(const kzVec4d& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::Dot(const kzVec3d& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::Dot(const kzVec3f& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::operator*(const kzVec4f& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::operator*(const kzVec4d& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::operator*(const kzVec3d& v) const { return DotXyz(Of(*this), Of(v)); }
float kzVec4f::operator*(const kzVec3f& v) const { return DotXyz(Of(*this), Of(v)); }

kzVec4f kzVec4f::Cross(const kzVec4f& v) const { return CrossXyz(Of(*this), Of(v)); }
kzVec4f kzVec4f::Cross(const kzVec4d& v) const { return CrossXyz(Of(*this), Of(v)); }
kzVec4f kzVec4f::Cross(const kzVec3d& v) const { return CrossXyz(Of(*this), Of(v)); }
kzVec4f kzVec4f::Cross(const kzVec3f& v) const { return CrossXyz(Of(*this), Of(v)); }
kzVec4f kzVec4f::operator^(const kzVec4f& v) const { return Cross(v); }
kzVec4f kzVec4f::operator^(const kzVec4d& v) const { return Cross(v); }
kzVec4f kzVec4f::operator^(const kzVec3d& v) const { return Cross(v); }
kzVec4f kzVec4f::operator^(const kzVec3f& v) const { return Cross(v); }

float kzVec4f::Length() const
{
    const Xyz v = Of(*this);
    // Squares and sum are done in double and rounded once: (3, 0, 4) gives 5.
    return Narrow(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

void kzVec4f::Normalize()
{
    const float l = Length();
    KZ_ASSERT(l > kzVec4f_zero);
    // Divides by the already-rounded float length, widened to double. The assert does not stop the
    // division, and w is kept.
    const double d = l;
    x = Narrow(x / d);
    y = Narrow(y / d);
    z = Narrow(z / d);
}

void kzVec4f::Homogenize()
{
    KZ_ASSERT(w > kzVec4f_zero || w < -kzVec4f_zero);
    // For example, (2, 4, 6, 2) becomes (1, 2, 3, 1); once w is 1, a repeated call changes
    // nothing.
    const double d = w;
    x = Narrow(x / d);
    y = Narrow(y / d);
    z = Narrow(z / d);
    w = 1.0f;
}

void kzVec4f::SetZero()
{
    // The zero vector keeps w = 1, as the default constructor does.
    Set(0.0f, 0.0f, 0.0f, 1.0f);
}

void kzVec4f::Set(float x_, float y_, float z_, float w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

kzVec4f operator*(float t, const kzVec4f& v)
{
    const double d = t;
    // Gives the same result as v * t: products in double, rounded in Point, w = 1.
    return Point(d * v.x, d * v.y, d * v.z);
}
