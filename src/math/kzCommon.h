#pragma once
// Tolerances and constants shared by the vector and matrix types and by the
// rest of the program.

// Tolerance of the double-precision divisions and normalisations: ten times
// the double machine epsilon (1.25 * 2^-49). A divisor t is accepted only when
// t > tolerance or t < -tolerance.
constexpr double kzVec3d_zero = 2.220446049250313e-15;
constexpr double kzVec4d_zero = 2.220446049250313e-15;
constexpr double kzMatrix44d_zero = 2.220446049250313e-15;

// The single-precision counterpart: ten times the float machine epsilon
// (1.25 * 2^-20).
constexpr float kzVec3f_zero = 1.1920929e-6f;
constexpr float kzVec4f_zero = 1.1920929e-6f;

// Two points are the same point when every coordinate differs by strictly less
// than this (kzVec3d::operator==). Deliberately far coarser than kzVec3d_zero:
// it absorbs the rounding of positions that went through text files and
// normalisation.
constexpr double kzPointTolerance = 1e-10;

// Degrees to radians. The value of pi is the short literal on purpose: angle
// limits and the camera are calibrated against it, so it is slightly less than
// the true pi / 180.
constexpr double DEG2RAD = 3.1415926535 / 180;
