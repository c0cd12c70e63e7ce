/*
 * Tests the Coord and Coord2D value types: exact component arithmetic, index access with its
 * asserted fallback, near-zero division and normalisation, and the two rotation methods. Most
 * checks compare with exact equality. ExpectNear's 1e-12 tolerance is used only where sine and
 * cosine make exact results unreliable. Tests that probe a caller's error create an AssertRecorder
 * before the faulty call and capture stderr around it. That way both the number of failed
 * assertions and the exact printed text are checked.
 */
#include "math/coord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/AssertRecorder.h"

namespace {

const double kPi = 3.14159265358979323846;

// Records failed assertions for the lifetime of the object.
void ExpectNear(const Coord& a, const Coord& b) {
    // The tolerance is an absolute 1e-12 per component, so it suits values of order one like the
    // unit vectors used below.
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(Coord, ArithmeticAndExactEquality) {
    const double xyz[3] = {1, 2, 3};
    Coord a(xyz), b(4, 5, 6);
    EXPECT_EQ(a + b, Coord(5, 7, 9));
    EXPECT_EQ(b - a, Coord(3, 3, 3));
    EXPECT_EQ(a * 2.0, Coord(2, 4, 6));
    EXPECT_EQ(b / 2.0, Coord(2, 2.5, 3));
    a += b;
    a -= Coord(1, 1, 1);
    a *= 0.5;
    EXPECT_EQ(a, Coord(2, 3, 4));
    EXPECT_EQ(Dot(Coord(1, 2, 3), Coord(4, 5, 6)), 32.0);
    EXPECT_EQ(Cross(Coord(1, 0, 0), Coord(0, 1, 0)), Coord(0, 0, 1));
    EXPECT_EQ(Coord(1, 2, 3).MultiplyComponents(Coord(2, 3, 4)), Coord(2, 6, 12));
    EXPECT_EQ(Coord(0, 3, 4).Length(), 5.0);

    // In doubles 0.1 + 0.2 is not 0.3, so these checks show that == and != compare components
    // exactly with no tolerance, for both types.
    EXPECT_FALSE(Coord(0.1 + 0.2, 0, 0) == Coord(0.3, 0, 0));
    EXPECT_TRUE(Coord(0.1 + 0.2, 0, 0) != Coord(0.3, 0, 0));
    EXPECT_FALSE(Coord2D(0.1 + 0.2, 0) == Coord2D(0.3, 0));

    // -0.0 compares equal to 0.0, so only signbit shows that unary minus flips every component's
    // sign instead of computing 0 - x, which would give +0.
    const Coord negated = -Coord(0, 0, 0);
    EXPECT_TRUE(std::signbit(negated.x) && std::signbit(negated.y) && std::signbit(negated.z));

    const double xy[2] = {3, 4};
    Coord2D p(xy);
    EXPECT_EQ(p + Coord2D(1, 1), Coord2D(4, 5));
    EXPECT_EQ(-p, Coord2D(-3, -4));
    EXPECT_EQ(Dot(p, Coord2D(1, 2)), 11.0);
    EXPECT_EQ(p.Length(), 5.0);
}

TEST(Coord, IndexOperatorAssertsOutsideTheRangeAndFallsToTheLastComponent) {
    Coord c(1, 2, 3);
    Coord2D d(1, 2);
    // The recorder is created after the constructors, so only the index calls below can add to its
    // count.
    testsupport::AssertRecorder asserts;
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[2], 3.0);
    c[1] = 7.0;
    EXPECT_EQ(c.y, 7.0);
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(asserts.Count(), 0);
    // Index 3 on a Coord and -1 on a Coord2D each add one assertion and fall back to the last
    // component: z = 3 and y = 2.
    EXPECT_EQ(c[3], 3.0);
    EXPECT_EQ(d[-1], 2.0);
    EXPECT_EQ(asserts.Count(), 2);
}

// Division and normalisation below 1e-14 print a message and change nothing.
TEST(Coord, DivisionByNearZeroIsReportedAndLeavesTheValue) {
    struct Case {
        const char* name;
        double divisor;
        bool divides;
    };
    // 1e-14 itself divides, so the refusal is strictly below the threshold. -9e-15 shows the
    // magnitude is tested, not the signed value.
    const Case cases[] = {{"tiny", 1e-15, false}, {"negative tiny", -9e-15, false}, {"threshold", 1e-14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const Coord q = Coord(1, 2, 3) / c.divisor;
        Coord r(1, 2, 3);
        r /= c.divisor;
        const Coord2D q2 = Coord2D(1, 2) / c.divisor;
        // Coord and Coord2D print differently capitalised messages, so the whole captured text is
        // compared.
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.divides) {
            EXPECT_EQ(q, Coord(1 / c.divisor, 2 / c.divisor, 3 / c.divisor));
            EXPECT_EQ(r, q);
            EXPECT_EQ(q2, Coord2D(1 / c.divisor, 2 / c.divisor));
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(q, Coord(1, 2, 3));
            EXPECT_EQ(r, Coord(1, 2, 3));
            EXPECT_EQ(q2, Coord2D(1, 2));
            // One line each for Coord's operator/ and operator/=, then Coord2D's operator/.
            EXPECT_EQ(err,
                      "Coord Error: Divided by Zero\nCoord Error: Divided by Zero\n"
                      "Coord2D Error: divided by zero\n");
        }
    }
}

TEST(Coord, UnitAndNormalize) {
    Coord c(0, 3, 4);
    EXPECT_TRUE(c.Normalize());
    EXPECT_EQ(c, Coord(0, 0.6, 0.8));
    EXPECT_EQ(Coord(0, 0, 2).Unit(), Coord(0, 0, 1));

    testsupport::AssertRecorder asserts;
    testing::internal::CaptureStderr();
    Coord zero;
    // A zero vector refuses to normalise, returns false and stays zero. Unit likewise returns the
    // zero vector.
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero, Coord());
    EXPECT_EQ(Coord().Unit(), Coord());
    EXPECT_EQ(asserts.Count(), 0);  // the 3-D unit reports by message only
    Coord2D zero2;
    EXPECT_FALSE(zero2.Normalize());
    EXPECT_EQ(Coord2D().Unit(), Coord2D());
    EXPECT_EQ(asserts.Count(), 1);  // the 2-D unit also fails an assertion
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Coord Error: normalize, divided by zero\n"
              "Coord Error: unit, divided by zero\n"
              "Coord2D Error: normalize, divided by zero\n"
              "Coord2D Error: unit, divided by zero\n");
}

TEST(Coord, RotateTurnsAboutTheVerticalOrTiltsTowardsIt) {
    const Coord p(1, 0, 0);
    for (double c : {0.0, 1.0, -2.5}) {
        const Coord expected(std::cos(kPi / 2), 0, 1);
        // cos(kPi / 2) is a tiny non-zero double, so the expected x comes from the same call. A
        // tilt of 1e-13 gives the same turn about y as zero, for every c tried.
        EXPECT_EQ(p.Rotate(kPi / 2, 0.0, c), expected);
        EXPECT_EQ(p.Rotate(kPi / 2, 1e-13, c), expected);  // still the turn about y
    }
    // A point on the horizontal direction U = (sin c, 0, cos c) tilts towards +y.
    const double c = 0.7;
    const Coord u(std::sin(c), 0, std::cos(c));
    // With c = 0.7, a quarter tilt carries u onto +y, here with a first angle of 123.
    ExpectNear(u.Rotate(123.0, kPi / 2, c), Coord(0, 1, 0));
    // A tilt of kPi / 6 leaves cos(kPi / 6) of u and adds sin(kPi / 6) along +y.
    ExpectNear(u.Rotate(0.0, kPi / 6, c), u * std::cos(kPi / 6) + Coord(0, std::sin(kPi / 6), 0));
    // The component along N = (-cos c, 0, sin c) is kept.
    const Coord n(-std::cos(c), 0, std::sin(c));
    ExpectNear(n.Rotate(0.0, 1.0, c), n);
}

TEST(Coord, RotateAboutAxisTurnsClockwiseSeenFromTheTip) {
    const Coord p(1, 0, 0);
    // About +z a quarter turn takes (1, 0, 0) to (0, -1, 0). Flipping the axis or the angle's sign
    // gives (0, 1, 0) instead.
    ExpectNear(p.RotateAboutAxis(Coord(0, 0, 1), Coord(), kPi / 2), Coord(0, -1, 0));
    ExpectNear(p.RotateAboutAxis(Coord(0, 0, -1), Coord(), kPi / 2), Coord(0, 1, 0));
    ExpectNear(p.RotateAboutAxis(Coord(0, 0, 1), Coord(), -kPi / 2), Coord(0, 1, 0));
    // The point argument does not move the axis.
    ExpectNear(p.RotateAboutAxis(Coord(0, 0, 1), Coord(5, -3, 2), kPi / 2), Coord(0, -1, 0));
    // An axis along x (first component non-zero) keeps the x component.
    ExpectNear(Coord(2, 0, 1).RotateAboutAxis(Coord(3, 0, 0), Coord(), kPi), Coord(2, 0, -1));
    // A general axis keeps the length and the component along the axis.
    const Coord axis = Coord(1, 2, 2) / 3.0;
    const Coord q(0.3, -1.2, 2.0);
    // The axis is passed with length 4, so only its direction matters to the length and
    // axial-component checks below.
    const Coord r = q.RotateAboutAxis(axis * 4.0, Coord(), 0.9);
    EXPECT_NEAR(r.Length(), q.Length(), 1e-12);
    EXPECT_NEAR(Dot(r, axis), Dot(q, axis), 1e-12);
    // A negligible axis leaves the point.
    EXPECT_EQ(q.RotateAboutAxis(Coord(1e-13, 0, 0), Coord(), 1.0), q);
}

}  // namespace
