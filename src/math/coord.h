#pragma once
// Coord and Coord2D: plain value vectors of three and two doubles, the small
// vector kit beside the dense matrix CMatrix.
//
// They never throw: a division by a scalar, or of a length, below 1e-14 in
// magnitude prints a one-line message to stderr and leaves the value as it
// was.

class Coord {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Coord() = default;
    Coord(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // From an array holding x, y, z in order.
    explicit Coord(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

    void Set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    Coord& operator+=(const Coord& o);
    Coord& operator-=(const Coord& o);
    Coord& operator*=(double s);
    Coord& operator/=(double s);
    Coord operator+(const Coord& o) const;
    Coord operator-(const Coord& o) const;
    Coord operator-() const;
    Coord operator*(double s) const;
    Coord operator/(double s) const;
    bool operator==(const Coord& o) const;
    bool operator!=(const Coord& o) const;

    // 0 gives x, 1 gives y, any other index z (after a failed assertion).
    double& operator[](int i);
    double operator[](int i) const;

    double SquaredLength() const;
    double Length() const;
    Coord Unit() const;
    bool Normalize();
    Coord MultiplyComponents(Coord other) const;
    // y is the vertical axis: with |b| < 1e-12 a turn about y by a, otherwise
    // a tilt by b in the vertical plane of the horizontal direction c.
    Coord Rotate(double a, double b, double c) const;
    // A turn about the axis direction through the origin by angle (radians).
    Coord RotateAboutAxis(Coord axis, Coord point, double angle) const;
};

double Dot(const Coord& a, const Coord& b);
Coord Cross(const Coord& a, const Coord& b);

class Coord2D {
public:
    double x = 0.0;
    double y = 0.0;

    Coord2D() = default;
    Coord2D(double x_, double y_) : x(x_), y(y_) {}
    explicit Coord2D(const double* xy) : x(xy[0]), y(xy[1]) {}

    Coord2D& operator+=(const Coord2D& o);
    Coord2D& operator-=(const Coord2D& o);
    Coord2D& operator*=(double s);
    Coord2D& operator/=(double s);
    Coord2D operator+(const Coord2D& o) const;
    Coord2D operator-(const Coord2D& o) const;
    Coord2D operator-() const;
    Coord2D operator*(double s) const;
    Coord2D operator/(double s) const;
    bool operator==(const Coord2D& o) const;
    bool operator!=(const Coord2D& o) const;

    // 0 gives x, any other index y (after a failed assertion).
    double& operator[](int i);
    double operator[](int i) const;

    double SquaredLength() const;
    double Length() const;
    Coord2D Unit() const;
    bool Normalize();
};

double Dot(const Coord2D& a, const Coord2D& b);
