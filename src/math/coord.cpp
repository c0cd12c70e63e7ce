/*
 * Implements 3D and 2D vectors of doubles with arithmetic, lengths, dot and cross products, and
 * two rotations. Division, Unit and Normalize compare the divisor or length with kZero; below it
 * they print to stderr and leave the value as it was. Each rotation builds an orthonormal frame,
 * takes the vector's components in it, turns two of them and recombines.
 */
#include "math/coord.h"

#include <cmath>
#include <cstdio>

#include "platform/Debug.h"

namespace {

// Divisors and lengths strictly below this in magnitude count as zero.
constexpr double kZero = 1e-14;
// The rotations' tolerance for angles, axis lengths and axis components.
constexpr double kRotationZero = 1e-12;

void Complain(const char* message) { std::fprintf(stderr, "%s\n", message); }

}  // namespace

// ---------------------------------------------------------------------------
// Coord

Coord& Coord::operator+=(const Coord& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

Coord& Coord::operator-=(const Coord& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

Coord& Coord::operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Coord& Coord::operator/=(double s) {
    // A divisor below 1e-14 in magnitude leaves the vector unchanged after the message.
    if (std::fabs(s) < kZero) {
        Complain("Coord Error: Divided by Zero");
        return *this;
    }
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

Coord Coord::operator+(const Coord& o) const { return Coord(x + o.x, y + o.y, z + o.z); }
Coord Coord::operator-(const Coord& o) const { return Coord(x - o.x, y - o.y, z - o.z); }
Coord Coord::operator-() const { return Coord(x * -1.0, y * -1.0, z * -1.0); }
Coord Coord::operator*(double s) const { return Coord(s * x, s * y, s * z); }

Coord Coord::operator/(double s) const {
    Coord result(*this);
    result /= s;
    return result;
}

// Exact comparison: values that agree only to rounding compare unequal.
bool Coord::operator==(const Coord& o) const { return x == o.x && y == o.y && z == o.z; }
bool Coord::operator!=(const Coord& o) const { return !(*this == o); }

double& Coord::operator[](int i) {
    GS_ASSERT(i >= 0 && i <= 2);
    // 0 is x and 1 is y; with the assertion off, any other index falls through to z.
    return i == 0 ? x : i == 1 ? y : z;
}

double Coord::operator[](int i) const {
    GS_ASSERT(i >= 0 && i <= 2);
    return i == 0 ? x : i == 1 ? y : z;
}

double Coord::SquaredLength() const { return x * x + y * y + z * z; }
double Coord::Length() const { return std::sqrt(SquaredLength()); }

// A length below kZero returns the vector unchanged rather than a unit one.
Coord Coord::Unit() const {
    const double length = Length();
    if (length < kZero) {
        Complain("Coord Error: unit, divided by zero");
        return *this;
    }
    return Coord(x / length, y / length, z / length);
}

bool Coord::Normalize() {
    const double length = Length();
    if (length < kZero) {
        Complain("Coord Error: normalize, divided by zero");
        return false;
    }
    x /= length;
    y /= length;
    z /= length;
    return true;
}

Coord Coord::MultiplyComponents(Coord other) const { return Coord(x * other.x, y * other.y, z * other.z); }

Coord Coord::Rotate(double a, double b, double c) const {
    // With b within the tolerance, turns the vector by a in the x-z plane about the y axis: a =
    // pi/2 takes (1, 0, 0) to (0, 0, 1).
    if (std::fabs(b) < kRotationZero)
        return Coord(std::cos(a) * x - std::sin(a) * z, y, std::sin(a) * x + std::cos(a) * z);
    // U lies in the x-z plane at angle c from z, and W is the y axis. N = U x W is (-cos c, 0, sin
    // c), already of unit length.
    const Coord U(std::sin(c), 0.0, std::cos(c));
    const Coord W(0.0, 1.0, 0.0);
    Coord N = Cross(U, W);
    N.Normalize();
    const double t0 = Dot(*this, N);
    const double t1 = Dot(*this, U);
    const double t2 = Dot(*this, W);
    // Turns the U and W components by b while the N component stays.
    const double q1 = std::cos(b) * t1 - std::sin(b) * t2;
    const double q2 = std::sin(b) * t1 + std::cos(b) * t2;
    return (N * t0 + U * q1) + W * q2;
}

Coord Coord::RotateAboutAxis(Coord axis, Coord point, double angle) const {
    // The point would only shift both ends of the helper direction E1 and
    // cancels out: the turn is about the axis through the origin.
    (void)point;
    if (axis.Length() < kRotationZero) return *this;
    axis.Normalize();
    int k = 0;
    while (k < 2 && !(std::fabs(axis[k]) > kRotationZero)) ++k;
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    Coord E1;
    E1[k1] = 1.0;
    E1[k2] = 1.0;
    // Makes E1 perpendicular to the axis with its other two components at 1: for the axis (0, 0,
    // 1), E1 is (1, 1, 0) before normalizing.
    E1[k] = -(axis[k1] + axis[k2]) / axis[k];
    E1.Normalize();
    Coord E2 = Cross(axis, E1);
    E2.Normalize();
    const double t0 = Dot(*this, E1);
    const double t1 = Dot(*this, E2);
    const double t2 = Dot(*this, axis);
    // With the axis (0, 0, 1), E2 is (-1, 1, 0)/√2, and angle = pi/2 takes (1, 0, 0) to (0, -1,
    // 0), clockwise seen from the tip of the axis; t2 is kept.
    const double q0 = std::cos(angle) * t0 + std::sin(angle) * t1;
    const double q1 = -std::sin(angle) * t0 + std::cos(angle) * t1;
    return (E1 * q0 + E2 * q1) + axis * t2;
}

double Dot(const Coord& a, const Coord& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Coord Cross(const Coord& a, const Coord& b) {
    // Right-handed: Cross((1,0,0), (0,1,0)) is (0,0,1).
    return Coord(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// ---------------------------------------------------------------------------
// Coord2D

Coord2D& Coord2D::operator+=(const Coord2D& o) {
    x += o.x;
    y += o.y;
    return *this;
}

Coord2D& Coord2D::operator-=(const Coord2D& o) {
    x -= o.x;
    y -= o.y;
    return *this;
}

Coord2D& Coord2D::operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
}

Coord2D& Coord2D::operator/=(double s) {
    if (std::fabs(s) < kZero) {
        Complain("Coord2D Error: divided by zero");
        return *this;
    }
    x /= s;
    y /= s;
    return *this;
}

Coord2D Coord2D::operator+(const Coord2D& o) const { return Coord2D(x + o.x, y + o.y); }
Coord2D Coord2D::operator-(const Coord2D& o) const { return Coord2D(x - o.x, y - o.y); }
Coord2D Coord2D::operator-() const { return Coord2D(x * -1.0, y * -1.0); }
Coord2D Coord2D::operator*(double s) const { return Coord2D(s * x, s * y); }

Coord2D Coord2D::operator/(double s) const {
    Coord2D result(*this);
    result /= s;
    return result;
}

bool Coord2D::operator==(const Coord2D& o) const { return x == o.x && y == o.y; }
bool Coord2D::operator!=(const Coord2D& o) const { return !(*this == o); }

double& Coord2D::operator[](int i) {
    GS_ASSERT(i >= 0 && i <= 1);
    return i == 0 ? x : y;
}

double Coord2D::operator[](int i) const {
    GS_ASSERT(i >= 0 && i <= 1);
    return i == 0 ? x : y;
}

double Coord2D::SquaredLength() const { return x * x + y * y; }
double Coord2D::Length() const { return std::sqrt(SquaredLength()); }

Coord2D Coord2D::Unit() const {
    const double length = Length();
    if (length < kZero) {
        // Unlike Coord::Unit, a zero length also trips the assertion before the message.
        GS_ASSERT(false);
        Complain("Coord2D Error: unit, divided by zero");
        return *this;
    }
    return Coord2D(x / length, y / length);
}

bool Coord2D::Normalize() {
    const double length = Length();
    if (length < kZero) {
        Complain("Coord2D Error: normalize, divided by zero");
        return false;
    }
    x /= length;
    y /= length;
    return true;
}

double Dot(const Coord2D& a, const Coord2D& b) { return a.x * b.x + a.y * b.y; }
