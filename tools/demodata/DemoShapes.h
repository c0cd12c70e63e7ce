#pragma once
// The synthetic shapes the demo clouds are sampled from, and the sampling.
// Deterministic: the same files on every machine, no random numbers.

#include <string>
#include <vector>

#include "math/kzVec3d.h"

namespace demodata {

// An axis-aligned ellipsoid.
struct Ellipsoid {
    kzVec3d centre;
    kzVec3d radii;
    // (p - centre) / radii squared and summed: below 1 inside.
    double Level(const kzVec3d& p) const;
};

// n points spread evenly over the unit sphere (a Fibonacci lattice).
std::vector<kzVec3d> SphereDirections(int n);

// About n points on the surface of the union of the ellipsoids: each
// ellipsoid gets a share by its size, and points inside another are dropped.
std::vector<kzVec3d> SampleEllipsoidUnion(const std::vector<Ellipsoid>& parts, int n);

// Whether p lies inside one of the ellipsoids (for silhouettes of a shape).
bool InsideUnion(const std::vector<Ellipsoid>& parts, const kzVec3d& p);

// The union shapes of the bunny and horse clouds.
std::vector<Ellipsoid> BunnyShape();
std::vector<Ellipsoid> HorseShape();

// Writes a cloud file: the count, then "x y z" per line, each line begun by
// pWord when one is given (the point model of the projection sampling).
// False (and a line to log) when the file cannot be written.
bool WriteCloudFile(const std::string& path, const std::vector<kzVec3d>& points, std::ostream& log,
                    const char* pWord = nullptr);

}  // namespace demodata
