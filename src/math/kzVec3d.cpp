/*
 * Out-of-line members of the double vector. Each mixed overload widens its kzVec3f or kzVec4d
 * operand to a kzVec3d and hands it to the inline double-only operation in the header, so every
 * formula exists only once. Conversions copy x and y, and z where the source has one; a kzVec4d's
 * w is never read. Division refuses a divisor near zero by throwing. The free scalar product is
 * also here.
 */
#include "math/kzVec3d.h"

#include "math/kzBox3d.h"
#include "math/kzException.h"
#include "math/kzVec2f.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "platform/Debug.h"

#include <type_traits>

// The nearest-neighbour search reads a vector's address as a point, so padding, extra members or a
// virtual table would break that reading; these checks stop such a build.
static_assert(sizeof(kzVec3d) == 3 * sizeof(double), "kzVec3d must stay three contiguous doubles");
static_assert(std::is_standard_layout_v<kzVec3d> && std::is_trivially_copyable_v<kzVec3d>,
    "kzVec3d must stay a plain value");

namespace {

// The x, y, z of any operand, widened to double.
kzVec3d Widen(const kzVec3f& v)
{
    // Float to double is exact, so widening adds no rounding; only the double operation itself
    // rounds.
    return kzVec3d(v.x(), v.y(), v.z());
}

kzVec3d Widen(const kzVec4d& v)
{
    // w is dropped without any division, so (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    return kzVec3d(v.x, v.y, v.z);
}

}  // namespace

kzVec3d::kzVec3d(const kzVec3f& v) : m_x(v.x()), m_y(v.y()), m_z(v.z()) {}

kzVec3d& kzVec3d::operator=(const kzVec3f& v)
{
    Set(v.x(), v.y(), v.z());
    return *this;
}

kzVec3d::kzVec3d(const kzVec2f& v) : m_x(v.x), m_y(v.y), m_z(0.0) {}

kzVec3d& kzVec3d::operator=(const kzVec2f& v)
{
    // z keeps its old value here, unlike the constructor above, which sets it to 0.
    m_x = v.x;
    m_y = v.y;
    return *this;
}

kzVec3d::kzVec3d(const kzVec2d& v) : m_x(v.x), m_y(v.y), m_z(0.0) {}

kzVec3d& kzVec3d::operator=(const kzVec2d& v)
{
    m_x = v.x;
    m_y = v.y;
    return *this;
}

kzVec3d::kzVec3d(const kzVec4d& v) : m_x(v.x), m_y(v.y), m_z(v.z) {}

kzVec3d& kzVec3d::operator=(const kzVec4d& v)
{
    Set(v.x, v.y, v.z);
    return *this;
}

kzVec3d kzVec3d::operator+(const kzVec3f& v) const
{
    return *this + Widen(v);
}

kzVec3d kzVec3d::operator+(const kzVec4d& v) const
{
    return *this + Widen(v);
}

void kzVec3d::operator+=(const kzVec3f& v)
{
    *this += Widen(v);
}

void kzVec3d::operator+=(const kzVec4d& v)
{
    *this += Widen(v);
}

kzVec3d kzVec3d::operator-() const
{
    return kzVec3d(-m_x, -m_y, -m_z);
}

kzVec3d kzVec3d::operator-(const kzVec3f& v) const
{
    return *this - Widen(v);
}

kzVec3d kzVec3d::operator-(const kzVec4d& v) const
{
    return *this - Widen(v);
}

void kzVec3d::operator-=(const kzVec3f& v)
{
    *this -= Widen(v);
}

void kzVec3d::operator-=(const kzVec4d& v)
{
    *this -= Widen(v);
}

kzVec3d kzVec3d::operator/(double t) const
{
    // Goes through /= so the near-zero test lives in one place; if it throws, only the copy has
    // been touched and it is thrown away.
    kzVec3d result(*this);
    result /= t;
    return result;
}

void kzVec3d::operator/=(double t)
{
    // The test comes before any write, so a refused division leaves the vector.
    if (!(t > kzVec3d_zero || t < -kzVec3d_zero)) {
        // Reached for any |t| <= kzVec3d_zero and also for a NaN t, because every comparison with
        // NaN is false.
        KZ_ASSERT(t > kzVec3d_zero || t < -kzVec3d_zero);
        throw CExcpDivideZero();
    }
    m_x /= t;
    m_y /= t;
    m_z /= t;
}

double kzVec3d::Dot(const kzVec3f& v) const
{
    return Dot(Widen(v));
}

double kzVec3d::Dot(const kzVec4d& v) const
{
    return Dot(Widen(v));
}

double kzVec3d::operator*(const kzVec3f& v) const
{
    return Dot(v);
}

double kzVec3d::operator*(const kzVec4d& v) const
{
    return Dot(v);
}

kzVec3d kzVec3d::Cross(const kzVec3f& v) const
{
    return Cross(Widen(v));
}

kzVec3d kzVec3d::Cross(const kzVec4d& v) const
{
    return Cross(Widen(v));
}

kzVec3d kzVec3d::operator^(const kzVec3d& v) const
{
    return Cross(v);
}

kzVec3d kzVec3d::operator^(const kzVec3f& v) const
{
    return Cross(v);
}

kzVec3d kzVec3d::operator^(const kzVec4d& v) const
{
    return Cross(v);
}

void kzVec3d::Normalize()
{
    // The length is the square root of the double sum of squares: for (3, 0, 4) it is 5, giving
    // (0.6, 0, 0.8).
    const double t = Length();
    KZ_ASSERT(t > kzVec3d_zero);
    // Divides whatever the length: callers rely on getting NaN, not a throw,
    // for a degenerate vector.
    m_x /= t;
    m_y /= t;
    m_z /= t;
}

void kzVec3d::SetZero()
{
    Set(0.0, 0.0, 0.0);
}

void kzVec3d::Set(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

void kzVec3d::Set(const kzVec3d& v)
{
    *this = v;
}

bool kzVec3d::IsInBox(const kzBox3d& box) const
{
    // Each axis must satisfy lo <= coordinate <= hi, so a point lying exactly on a face or a
    // corner counts as inside.
    const kzVec3d& lo = box.GetMin();
    const kzVec3d& hi = box.GetMax();
    if (m_x < lo.m_x || m_y < lo.m_y || m_z < lo.m_z)
        return false;
    if (m_x > hi.m_x || m_y > hi.m_y || m_z > hi.m_z)
        return false;
    return true;
}

kzVec3d operator*(double t, const kzVec3d& v)
{
    return kzVec3d(t * v.x(), t * v.y(), t * v.z());
}
