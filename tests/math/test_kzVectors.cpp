// Vectors: tolerances, refusals at the tolerance boundary, point equality,
// the double/float rounding rules and the homogeneous w rules.

#include "support/AssertRecorder.h"
#include "math/kzBox3d.h"
#include "math/kzCommon.h"
#include "math/kzException.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"
#include "math/kzVec4d.h"
#include "math/kzVec4f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Bitwise comparison, so a NaN or a rounding difference is never masked.
bool Same(const kzVec3d& a, const kzVec3d& b)
{
    // Exact == on each component, unlike kzVec3d::operator==, which tolerates small differences;
    // +0 and -0 still count as equal.
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

::testing::AssertionResult Is(const kzVec3d& v, double x, double y, double z)
{
    if (v.x() == x && v.y() == y && v.z() == z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
}

::testing::AssertionResult Is(const kzVec3f& v, float x, float y, float z)
{
    // Compares in single precision, so the expected values must be float literals such as 0.1f.
    if (v.x() == x && v.y() == y && v.z() == z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
}

// Serves both homogeneous types through their public x, y, z and w members; P is the component
// type.
template <class V, class P>
::testing::AssertionResult Is4(const V& v, P x, P y, P z, P w)
{
    if (v.x == x && v.y == y && v.z == z && v.w == w)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

TEST(kzTolerances, AreTenMachineEpsilonsAndTheShortPi)
{
    // 1.25 * 2^-49 is ten times 2^-52, the double machine epsilon, or about 2.22e-15; the three
    // double types share it.
    EXPECT_EQ(kzVec3d_zero, std::ldexp(1.25, -49));
    EXPECT_EQ(kzVec4d_zero, std::ldexp(1.25, -49));
    EXPECT_EQ(kzMatrix44d_zero, std::ldexp(1.25, -49));
    // Ten times 2^-23, the float machine epsilon, or about 1.19e-6.
    EXPECT_EQ(kzVec3f_zero, std::ldexp(1.25f, -20));
    EXPECT_EQ(kzVec4f_zero, std::ldexp(1.25f, -20));

    // This equals 3.1415926535 / 180, with pi cut after ten decimals, so it lies just below M_PI /
    // 180.
    EXPECT_EQ(DEG2RAD, 0.017453292519444445);
    EXPECT_DOUBLE_EQ(DEG2RAD * 180, 3.1415926535);
    EXPECT_LT(DEG2RAD, M_PI / 180);
}

// Every division by a scalar refuses a divisor within the tolerance, both
// bounds included, with CExcpDivideZero after the assertion, and leaves its
// operand unchanged; one step beyond the tolerance it divides.
struct DivisionCase
{
    const char* name;
    // Divisors up to and including this magnitude must be refused.
    double tolerance;
    // Returns the first component of the result (or of the changed vector).
    std::function<double(double t)> divide;
    // The exact text of the first recorded assertion, spacing included.
    const char* assertion;
};

// Runs op on v; on a throw checks v was left alone and rethrows.
template <class V, class Op>
void KeepsOnThrow(V v, Op op)
{
    const V before = v;
    try {
        op(v);
    } catch (const CExcpDivideZero&) {
        // Compares raw bytes, so even a flipped sign of zero or a NaN written into a component
        // shows up.
        EXPECT_EQ(std::memcmp(&before, &v, sizeof(V)), 0) << "vector changed by a refused division";
        // Rethrows so that the caller's EXPECT_THROW still sees the refusal.
        throw;
    }
}

// Each entry divides a fixed vector by t and returns the first component; the float cases cast t
// to float, except kzVec3f / double, which takes the double divisor, and ToVec2f, which uses t as
// z.
const DivisionCase kDivisions[] = {
    {"kzVec3d /", kzVec3d_zero, [](double t) { return (kzVec3d(1, 2, 3) / t).x(); },
        "t > kzVec3d_zero || t < -kzVec3d_zero"},
    {"kzVec3d /=", kzVec3d_zero,
        [](double t) {
            kzVec3d v(1, 2, 3);
            // The refusal check runs on a copy first; if it throws, the exception leaves the
            // lambda and the real division below never runs.
            KeepsOnThrow(v, [t](kzVec3d& u) { u /= t; });
            v /= t;
            return v.x();
        },
        "t > kzVec3d_zero || t < -kzVec3d_zero"},
    {"kzVec4d /", kzVec4d_zero, [](double t) { return (kzVec4d(1, 2, 3, 5) / t).x; },
        "t > kzVec4d_zero || t < -kzVec4d_zero"},
    {"kzVec4d /=", kzVec4d_zero,
        [](double t) {
            kzVec4d v(1, 2, 3, 5);
            KeepsOnThrow(v, [t](kzVec4d& u) { u /= t; });
            v /= t;
            return v.x;
        },
        "t > kzVec4d_zero || t < -kzVec4d_zero"},
    {"kzVec4f /", kzVec4f_zero,
        [](double t) { return double((kzVec4f(1, 2, 3, 5) / static_cast<float>(t)).x); },
        "t > kzVec4f_zero || t < -kzVec4f_zero"},
    {"kzVec4f /=", kzVec4f_zero,
        [](double t) {
            kzVec4f v(1, 2, 3, 5);
            KeepsOnThrow(v, [t](kzVec4f& u) { u /= static_cast<float>(t); });
            v /= static_cast<float>(t);
            return double(v.x);
        },
        "t > kzVec4f_zero || t < -kzVec4f_zero"},
    {"kzVec3f / double", kzVec3f_zero, [](double t) { return (kzVec3f(1, 2, 3) / t).x(); },
        "t > kzVec3f_zero || t < - kzVec3f_zero"},
    {"kzVec3f::ToVec2f", kzVec3f_zero,
        [](double t) { return double(kzVec3f(1, 2, static_cast<float>(t)).ToVec2f().x); },
        "t > kzVec3f_zero || t < - kzVec3f_zero"},
};

// Each operation gets the tolerance, its negative, zero and half the tolerance, and must throw
// after at least one assertion.
TEST(kzVectorDivision, RefusesWithinToleranceBothBoundsIncluded)
{
    for (const DivisionCase& c : kDivisions) {
        for (double t : {c.tolerance, -c.tolerance, 0.0, c.tolerance / 2}) {
            SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(t));
            testsupport::AssertRecorder recorder;
            EXPECT_THROW(c.divide(t), CExcpDivideZero);
            ASSERT_GE(recorder.Count(), 1);
            EXPECT_EQ(recorder.Conditions()[0], c.assertion);
        }
    }
}

TEST(kzVectorDivision, DividesJustBeyondTolerance)
{
    for (const DivisionCase& c : kDivisions) {
        // The float types compare in single precision: step in float there.
        const bool isFloat = c.tolerance == double(kzVec3f_zero);
        // A double just above the float tolerance would round back down to it when cast to float
        // and be refused, so for the float cases the step is taken in float.
        const double above = isFloat ? double(std::nextafter(float(c.tolerance), 1.0f))
                                     : std::nextafter(c.tolerance, 1.0);
        // The third divisor is a round value just above each tolerance: 2e-6 against about
        // 1.19e-6, and 2.3e-15 against about 2.22e-15.
        for (double t : {above, -above, isFloat ? 2e-6 : 2.3e-15}) {
            SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(t));
            testsupport::AssertRecorder recorder;
            double x = 0;
            EXPECT_NO_THROW(x = c.divide(t));
            EXPECT_EQ(recorder.Count(), 0);
            EXPECT_TRUE(std::isfinite(x));
            // The numerators are 1 and the divisors at most 2e-6, so the quotient is at least 5e5.
            EXPECT_GT(std::fabs(x), 1e5);
        }
    }
}

TEST(kzVectorDivision, DividesTrulyNotByReciprocal)
{
    // 1/3 * 3 rounds to 1, but a reciprocal of 49 does not bring 49 back.
    const kzVec3d v = kzVec3d(49, 49, 49) / 49.0;
    // Each component must come out as 49 / 49, which is exactly 1.
    EXPECT_TRUE(Is(v, 1, 1, 1));
    EXPECT_TRUE(Is(kzVec3f(1, 2, 3) / -2.0, -0.5, -1, -1.5));
}

TEST(kzVec3d, NormalizeOfTinyOrZeroAssertsButNeverThrows)
{
    {
        testsupport::AssertRecorder recorder;
        // A length of 3e-16 lies below the tolerance, so the assertion fires, but the division
        // still runs and z becomes exactly 1.
        kzVec3d v(0, 0, 3e-16);
        EXPECT_NO_THROW(v.Normalize());
        EXPECT_TRUE(Is(v, 0, 0, 1));
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Conditions()[0], "t > kzVec3d_zero");
    }
    {
        testsupport::AssertRecorder recorder;
        kzVec3d v;
        // The zero vector divides 0 by 0, so every component becomes NaN, again with no exception.
        EXPECT_NO_THROW(v.Normalize());
        EXPECT_TRUE(std::isnan(v.x()) && std::isnan(v.y()) && std::isnan(v.z()));
        EXPECT_EQ(recorder.Count(), 1);
    }
    {
        testsupport::AssertRecorder recorder;
        kzVec3d v(3, 0, 4);
        v.Normalize();
        // 3/5 and 4/5 are correctly rounded divisions, so they equal the literals 0.6 and 0.8
        // exactly.
        EXPECT_TRUE(Is(v, 0.6, 0, 0.8));
        EXPECT_EQ(recorder.Count(), 0);
    }
}

TEST(kzVec3f, NormalizeRefusesLengthUpToToleranceAndLeavesVector)
{
    struct Case
    {
        kzVec3f v;
        bool refused;
        kzVec3f expected;
    };
    const float aboveTolerance = std::nextafter(kzVec3f_zero, 1.0f);
    // Lengths up to and including the tolerance are refused and the vector is left as it was; 1e-6
    // is below the tolerance, and longer vectors normalise to unit length.
    const Case cases[] = {
        {kzVec3f(3, 0, 4), false, kzVec3f(0.6f, 0, 0.8f)},
        {kzVec3f(0, 0, 0), true, kzVec3f(0, 0, 0)},
        {kzVec3f(0, 0, 1e-6f), true, kzVec3f(0, 0, 1e-6f)},
        {kzVec3f(0, 0, kzVec3f_zero), true, kzVec3f(0, 0, kzVec3f_zero)},
        {kzVec3f(0, 0, aboveTolerance), false, kzVec3f(0, 0, 1)},
        {kzVec3f(0, 0, 2e-6f), false, kzVec3f(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.z());
        testsupport::AssertRecorder recorder;
        kzVec3f v = c.v;
        if (c.refused) {
            EXPECT_THROW(v.Normalize(), CExcpDivideZero);
            ASSERT_EQ(recorder.Count(), 1);
            EXPECT_EQ(recorder.Conditions()[0], "t > kzVec3f_zero");
        } else {
            EXPECT_NO_THROW(v.Normalize());
            EXPECT_EQ(recorder.Count(), 0);
        }
        // Checked for both outcomes, so a refusal must leave every component untouched.
        EXPECT_TRUE(Is(v, c.expected.x(), c.expected.y(), c.expected.z()));
    }
}

TEST(kzVec3d, PointEqualityIsStrictPerAxisAndNotTransitive)
{
    struct Case
    {
        kzVec3d a, b;
        bool equal;
    };
    // Equal when each axis differs by less than 1e-10: 9.9e-11 on all three axes passes, while
    // 1e-10 or 2e-10 on a single axis fails.
    const Case cases[] = {
        {kzVec3d(0, 0, 0), kzVec3d(1e-10, 0, 0), false},
        {kzVec3d(0, 0, 0), kzVec3d(0, -1e-10, 0), false},
        {kzVec3d(0, 0, 0), kzVec3d(0, 0, 1e-10), false},
        {kzVec3d(0, 0, 0), kzVec3d(9.9e-11, -9.9e-11, 9.9e-11), true},
        {kzVec3d(1, 2, 3), kzVec3d(1, 2, 3), true},
        {kzVec3d(1, 2, 3), kzVec3d(1, 2, 3 + 2e-10), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x() << " " << c.b.y() << " " << c.b.z();
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    // a and b differ by 6e-11, and so do b and c, so both pairs are equal; a and c differ by
    // 1.2e-10 and are not.
    const kzVec3d a(0, 0, 0), b(6e-11, 0, 0), c(1.2e-10, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == c);
    EXPECT_FALSE(a == c);
}

TEST(kzVec3d, ArithmeticAndCross)
{
    const kzVec3d a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE(Is(a + b, 5, 7, 9));
    EXPECT_TRUE(Is(a - b, -3, -3, -3));
    EXPECT_TRUE(Is(-a, -1, -2, -3));
    EXPECT_TRUE(Is(a * 2.0, 2, 4, 6));
    EXPECT_TRUE(Is(2.0 * a, 2, 4, 6));
    EXPECT_EQ(a.Dot(b), 32.0);
    EXPECT_EQ(a * b, 32.0);
    EXPECT_TRUE(Is(kzVec3d(1, 0, 0).Cross(kzVec3d(0, 1, 0)), 0, 0, 1));
    // (1, 2, 3) ^ (4, 5, 6) = (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3); between vectors, *
    // is the dot product.
    EXPECT_TRUE(Is(a ^ b, -3, 6, -3));
    EXPECT_EQ(kzVec3d(3, 0, 4).Length(), 5.0);

    kzVec3d v(a);
    v += b;
    v -= kzVec3d(1, 1, 1);
    v *= 0.5;
    EXPECT_TRUE(Is(v, 2, 3, 4));
    v.SetZero();
    EXPECT_TRUE(Is(v, 0, 0, 0));
    v.Set(a);
    EXPECT_TRUE(Is(v, 1, 2, 3));
}

TEST(kzVec3d, FloatAndHomogeneousOperandsComputeAsTheDoubleOverload)
{
    const kzVec3d a(0.1, 0.2, 0.3);
    const kzVec3f f(0.1f, 0.2f, 0.3f);
    const kzVec3d fw(double(0.1f), double(0.2f), double(0.3f));
    // Its w of 42 must play no part in any result below.
    const kzVec4d h(0.7, 0.8, 0.9, 42);
    const kzVec3d hd(0.7, 0.8, 0.9);
    // Same demands bit equality, so the mixed forms must widen the float exactly and round no
    // differently from the pure double forms.
    EXPECT_TRUE(Same(a + f, a + fw));
    EXPECT_TRUE(Same(a - f, a - fw));
    EXPECT_TRUE(Same(a ^ f, a.Cross(fw)));
    EXPECT_EQ(a * f, a.Dot(fw));
    EXPECT_TRUE(Same(a + h, a + hd));
    EXPECT_TRUE(Same(a - h, a - hd));
    EXPECT_TRUE(Same(a.Cross(h), a.Cross(hd)));
    EXPECT_EQ(a.Dot(h), a.Dot(hd));
    kzVec3d v(a);
    v += f;
    v -= h;
    EXPECT_TRUE(Same(v, a + fw - hd));
}

TEST(kzVec3d, ConversionsFromTheOtherVectors)
{
    EXPECT_TRUE(Is(kzVec3d(kzVec2f(1, 2)), 1, 2, 0));
    kzVec3d v(5, 6, 7);
    // Assigning a 2-vector replaces x and y but keeps z at 7; kzVec3f instead clears z.
    v = kzVec2f(1, 2);
    EXPECT_TRUE(Is(v, 1, 2, 7));
    v = kzVec2d{3, 4};
    EXPECT_TRUE(Is(v, 3, 4, 7));
    EXPECT_TRUE(Is(kzVec3d(kzVec2d{3, 4}), 3, 4, 0));

    // No homogeneous division: w is ignored.
    EXPECT_TRUE(Is(kzVec3d(kzVec4d(2, 4, 6, 2)), 2, 4, 6));
    v = kzVec4d(2, 4, 6, 2);
    EXPECT_TRUE(Is(v, 2, 4, 6));

    // A float widens exactly: 0.1f is not 0.1.
    v = kzVec3f(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(v.x(), 0.10000000149011612);
    EXPECT_TRUE(Is(kzVec3d(kzVec3f(0.1f, 0.2f, 0.3f)), double(0.1f), double(0.2f), double(0.3f)));
}

TEST(kzVectors, IsInBoxIncludesBothCorners)
{
    const kzBox3d box(kzVec3d(0, 0, 0), kzVec3d(1, 1, 1));
    struct Case
    {
        kzVec3d p;
        bool inside;
    };
    // Both corners count as inside, and a coordinate outside by even 1e-300 is outside, so no
    // tolerance applies.
    const Case cases[] = {
        {kzVec3d(1, 1, 1), true},
        {kzVec3d(0, 0, 0), true},
        {kzVec3d(0.5, 0.5, 0.5), true},
        {kzVec3d(1, 1, 1.0000001), false},
        {kzVec3d(-1e-300, 0.5, 0.5), false},
        {kzVec3d(0.5, 1.5, 0.5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.IsInBox(box), c.inside) << c.p.x() << " " << c.p.y() << " " << c.p.z();
        // The float vector must answer as the same float values widened to kzVec3d would, whatever
        // rounding the conversion to float did.
        EXPECT_EQ(kzVec3f(c.p).IsInBox(box), kzVec3d(kzVec3f(c.p)).IsInBox(box));
    }
}

TEST(kzVec3f, ArithmeticIsDoneInDoubleAndRoundedWhereStored)
{
    // Squares of 1e20 overflow a float but not a double.
    const kzVec3f big(1e20f, 1e20f, 0);
    // 1e20 squared is 1e40, past the float maximum of about 3.4e38 but fine in double; the length
    // is sqrt(2e40) rounded to float once.
    EXPECT_EQ(big.Length(), static_cast<float>(std::sqrt(2e40)));
    // The two products are equal and opposite, so the double sum is exactly 0.
    EXPECT_EQ(big.Dot(kzVec3f(1e20f, -1e20f, 0)), 0.0f);
    // Equal products cancel in double; in float they would be inf - inf.
    const kzVec3f c = kzVec3f(0, 1e20f, 1e20f).Cross(kzVec3f(0, 1e20f, 1e20f));
    EXPECT_TRUE(Is(c, 0, 0, 0));

    // Results that are kzVec3d keep the double sum.
    EXPECT_EQ((kzVec3f(1, 0, 0) + kzVec3d(1e-10, 0, 0)).x(), 1.0000000001);
    EXPECT_EQ((kzVec3f(1, 0, 0) - kzVec3d(1e-10, 0, 0)).x(), 0.9999999999);
    EXPECT_EQ((kzVec3f(0.1f, 0, 0) * 3.0).x(), double(0.1f) * 3.0);
    EXPECT_EQ((3.0 * kzVec3f(0.1f, 0, 0)).x(), double(0.1f) * 3.0);
    EXPECT_EQ(kzVec3f(1, 2, 3).Dot(kzVec3d(0.1, 0, 0)), 0.1);
    EXPECT_TRUE(Is(kzVec3f(1, 0, 0).Cross(kzVec3d(0, 1, 0)), 0, 0, 1));
    EXPECT_TRUE(Is(kzVec3f(1, 0, 0) ^ kzVec3d(0, 1, 0), 0, 0, 1));

    // Stored results round to the nearest float.
    kzVec3f v(1, 0, 0);
    // Compound assignment stores into float, so 1 + 1e-10 rounds back to 1.0f.
    v += kzVec3d(1e-10, 0, 0);
    EXPECT_EQ(v.x(), 1.0f);
    EXPECT_TRUE(Is(2.0f * kzVec3f(0.1f, 1, 3), 0.2f, 2, 6));
}

TEST(kzVec3f, ConversionsRoundToFloatAndVec2fAssignmentClearsZ)
{
    const kzVec3f f(kzVec3d(0.1, 0.2, 0.3));
    EXPECT_TRUE(Is(f, 0.1f, 0.2f, 0.3f));
    EXPECT_EQ(kzVec3d(f).x(), 0.10000000149011612);

    kzVec3f v(5, 6, 7);
    // Unlike kzVec3d, assigning a kzVec2f sets z to 0; the kzVec2d assignment below rounds to
    // float and clears z as well.
    v = kzVec2f(1, 2);
    EXPECT_TRUE(Is(v, 1, 2, 0));
    EXPECT_TRUE(Is(kzVec3f(kzVec2f(1, 2)), 1, 2, 0));
    v = kzVec2d{0.1, 0.2};
    EXPECT_TRUE(Is(v, 0.1f, 0.2f, 0));
    // A kzVec4d gives x, y and z rounded to float; w is dropped without any division.
    v = kzVec4d(0.1, 0.2, 0.3, 9);
    EXPECT_TRUE(Is(v, 0.1f, 0.2f, 0.3f));
    v.Set(kzVec3d(4, 5, 6));
    EXPECT_TRUE(Is(v, 4, 5, 6));
}

TEST(kzVec3f, ToVec2fDividesByZ)
{
    // x and y are divided by z: (2, 4) over 2 gives (1, 2), and a negative z below flips both
    // signs.
    const kzVec2f a = kzVec3f(2, 4, 2).ToVec2f();
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 2.0f);
    const kzVec2f b = kzVec3f(2, 4, -2).ToVec2f();
    EXPECT_EQ(b.x, -1.0f);
    EXPECT_EQ(b.y, -2.0f);
    testsupport::AssertRecorder recorder;
    // A z of 0 lies within the tolerance and throws CExcpDivideZero.
    EXPECT_THROW(kzVec3f(1, 1, 0).ToVec2f(), CExcpDivideZero);
}

TEST(kzFloatVectors, IndexOutOfRangeIsReportedAndStaysInside)
{
    testsupport::AssertRecorder recorder;
    kzVec3f v(1, 2, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 9;
    EXPECT_EQ(v.y(), 9.0f);
    EXPECT_EQ(recorder.Count(), 0);
    // The test expects index 3 to read z and index -1 to read x, each recording an assertion;
    // index 2 of a kzVec2f below reads y.
    EXPECT_EQ(v[3], 3.0f);
    EXPECT_EQ(v[-1], 1.0f);
    kzVec2f t(4, 5);
    EXPECT_EQ(t[1], 5.0f);
    EXPECT_EQ(t[2], 5.0f);
    ASSERT_EQ(recorder.Count(), 3);
    EXPECT_EQ(recorder.Conditions()[0], "i >=0 && i < 3");
    EXPECT_EQ(recorder.Conditions()[2], "i >=0 && i < 2");
}

// The w rules of the homogeneous vectors, one table for both precisions.
template <class V>
void CheckWRules()
{
    using P = decltype(V().x);
    // The distinct w values 5 and 7 show which operand's w, if any, a result keeps.
    const V a(1, 2, 3, 5), b(1, 1, 1, 7);
    struct Case
    {
        const char* operation;
        std::function<V()> run;
        V expected;
    };
    // Default, binary operators, cross, conversions from 3-vectors and SetZero give w 1; negation,
    // compound assignment and Normalize keep the left-hand w; Homogenize divides x, y and z by w
    // and then sets w to 1; Set stores all four.
    const Case cases[] = {
        {"default", [] { return V(); }, V(0, 0, 0, 1)},
        {"sum", [&] { return a + b; }, V(2, 3, 4, 1)},
        {"difference", [&] { return a - b; }, V(0, 1, 2, 1)},
        {"negation", [&] { return -a; }, V(-1, -2, -3, 5)},
        {"scaled", [&] { return a * P(2); }, V(2, 4, 6, 1)},
        {"scaled from left", [&] { return P(2) * a; }, V(2, 4, 6, 1)},
        {"divided", [&] { return a / P(2); }, V(0.5, 1, 1.5, 1)},
        {"cross", [&] { return V(1, 0, 0, 5).Cross(V(0, 1, 0, 7)); }, V(0, 0, 1, 1)},
        {"cross operator", [&] { return V(1, 0, 0, 5) ^ V(0, 1, 0, 7); }, V(0, 0, 1, 1)},
        {"sum with kzVec3d", [&] { return a + kzVec3d(1, 1, 1); }, V(2, 3, 4, 1)},
        {"from kzVec3d", [] { return V(kzVec3d(1, 2, 3)); }, V(1, 2, 3, 1)},
        {"from kzVec3f", [] { return V(kzVec3f(1, 2, 3)); }, V(1, 2, 3, 1)},
        {"+=", [&] { V v = a; v += b; return v; }, V(2, 3, 4, 5)},
        {"-=", [&] { V v = a; v -= b; return v; }, V(0, 1, 2, 5)},
        {"*=", [&] { V v = a; v *= P(2); return v; }, V(2, 4, 6, 5)},
        {"/=", [&] { V v = a; v /= P(2); return v; }, V(0.5, 1, 1.5, 5)},
        {"+= kzVec3f", [&] { V v = a; v += kzVec3f(1, 1, 1); return v; }, V(2, 3, 4, 5)},
        {"Normalize", [] { V v(3, 0, 4, 9); v.Normalize(); return v; }, V(0.6, 0, 0.8, 9)},
        {"Homogenize", [] { V v(2, 4, 6, 2); v.Homogenize(); return v; }, V(1, 2, 3, 1)},
        {"Homogenize negative w", [] { V v(2, 4, 6, -2); v.Homogenize(); return v; }, V(-1, -2, -3, 1)},
        {"SetZero", [&] { V v = a; v.SetZero(); return v; }, V(0, 0, 0, 1)},
        {"Set", [] { V v; v.Set(1, 2, 3, 4); return v; }, V(1, 2, 3, 4)},
        {"assigned kzVec3f", [] { V v(0, 0, 0, 5); v = kzVec3f(1, 2, 3); return v; }, V(1, 2, 3, 1)},
        {"assigned kzVec3d", [] { V v(0, 0, 0, 5); v = kzVec3d(1, 2, 3); return v; }, V(1, 2, 3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_TRUE(Is4(c.run(), c.expected.x, c.expected.y, c.expected.z, c.expected.w));
    }
    // Length uses x, y and z only, so (3, 0, 4, 9) gives 5.
    EXPECT_EQ(V(3, 0, 4, 9).Length(), P(5));
    // Dot ignores w: (1, 2, 3) with (1, 1, 1) gives 6, with no 5 * 7 term.
    EXPECT_EQ(a.Dot(b), P(6));
    EXPECT_EQ(a * b, P(6));
    EXPECT_EQ(a.Dot(kzVec3d(1, 1, 1)), P(6));
}

TEST(kzVec4d, WRules)
{
    CheckWRules<kzVec4d>();
}

TEST(kzVec4f, WRules)
{
    CheckWRules<kzVec4f>();
}

TEST(kzHomogeneous, HomogenizeAndNormalizeOnlyAssert)
{
    {
        testsupport::AssertRecorder recorder;
        // A w of 0 asserts but still divides: 1/0 gives infinity, and w becomes 1; the zero-length
        // Normalize below gives NaN and keeps w at 4.
        kzVec4d v(1, 2, 3, 0);
        EXPECT_NO_THROW(v.Homogenize());
        EXPECT_EQ(v.x, kInf);
        EXPECT_EQ(v.w, 1.0);
        kzVec4d zero(0, 0, 0, 4);
        EXPECT_NO_THROW(zero.Normalize());
        EXPECT_TRUE(std::isnan(zero.x));
        EXPECT_EQ(zero.w, 4.0);
        ASSERT_EQ(recorder.Count(), 2);
        EXPECT_EQ(recorder.Conditions()[0], "w > kzVec4d_zero || w < -kzVec4d_zero");
        EXPECT_EQ(recorder.Conditions()[1], "l > kzVec4d_zero");
    }
    {
        testsupport::AssertRecorder recorder;
        // 1e-7f lies below the float tolerance of about 1.19e-6, so the assertion fires, but the
        // quotient is still formed in double and rounded to float once.
        kzVec4f v(1, 2, 3, 1e-7f);
        EXPECT_NO_THROW(v.Homogenize());
        EXPECT_EQ(v.x, static_cast<float>(1.0 / double(1e-7f)));
        kzVec4f zero(0, 0, 0, 4);
        EXPECT_NO_THROW(zero.Normalize());
        ASSERT_EQ(recorder.Count(), 2);
        EXPECT_EQ(recorder.Conditions()[0], "w > kzVec4f_zero || w < -kzVec4f_zero");
        EXPECT_EQ(recorder.Conditions()[1], "l > kzVec4f_zero");
    }
}

TEST(kzVec4f, ConvertsFromDoubleByRoundingAllFour)
{
    // All four components, w included, are rounded to float; unlike assignment from a 3-vector, w
    // is not reset to 1.
    const kzVec4f v(kzVec4d(0.1, 0.2, 0.3, 0.4));
    EXPECT_TRUE(Is4(v, 0.1f, 0.2f, 0.3f, 0.4f));
    kzVec4f u;
    // A w of 0 is copied as it is, with no homogeneous division.
    u = kzVec4d(1, 2, 3, 0);
    EXPECT_TRUE(Is4(u, 1.0f, 2.0f, 3.0f, 0.0f));
    // Mixed operands are summed in double before the one rounding.
    EXPECT_EQ((kzVec4f(1, 0, 0, 1) + kzVec4d(1e-10, 0, 0, 1)).x, 1.0f);
    // The dot product runs in double, so 1e40 - 1e40 gives exactly 0 with no float overflow.
    EXPECT_EQ(kzVec4f(1e20f, 1e20f, 0, 1).Dot(kzVec4f(1e20f, -1e20f, 0, 1)), 0.0f);
}

}  // namespace
