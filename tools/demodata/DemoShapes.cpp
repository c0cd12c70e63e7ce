/*
 * Provides the ellipsoid test, even sphere sampling, and the cloud-file writer that the demo cloud
 * writers combine. SampleEllipsoidUnion gives each ellipsoid a point count from its Size and maps
 * SphereDirections onto that ellipsoid's surface. It keeps only the points that are not inside
 * another part. WriteCloudFile then prints the count, followed by one line per point.
 */
#include "demodata/DemoShapes.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace demodata {

double Ellipsoid::Level(const kzVec3d& p) const {
    const double x = (p.x() - centre.x()) / radii.x();
    const double y = (p.y() - centre.y()) / radii.y();
    const double z = (p.z() - centre.z()) / radii.z();
    return x * x + y * y + z * z;
}

std::vector<kzVec3d> SphereDirections(int n) {
    // This is the golden angle, about 2.4 radians, which spreads successive points around the
    // sphere without lining them up.
    const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
    std::vector<kzVec3d> directions;
    directions.reserve(n);
    for (int i = 0; i < n; ++i) {
        // z steps by 2 / n at the midpoints of equal bands, so no point lands exactly on a pole.
        // With n = 2, z is 0.5 and -0.5.
        const double z = 1.0 - 2.0 * (i + 0.5) / n;
        const double r = std::sqrt(1.0 - z * z);
        const double phi = golden * i;
        directions.emplace_back(r * std::cos(phi), r * std::sin(phi), z);
    }
    return directions;
}

bool InsideUnion(const std::vector<Ellipsoid>& parts, const kzVec3d& p) {
    for (const Ellipsoid& e : parts) {
        // The test is strict, so a point exactly on an ellipsoid's surface counts as outside.
        if (e.Level(p) < 1.0) return true;
    }
    return false;
}

namespace {

// Inside another part than skip, by a margin so that points on a seam stay.
bool InsideOther(const std::vector<Ellipsoid>& parts, size_t skip, const kzVec3d& p) {
    for (size_t j = 0; j < parts.size(); ++j) {
        // skip excludes the part the point was sampled from, since its Level there is about 1 and
        // could round either way.
        if (j != skip && parts[j].Level(p) < 1.0 - 1e-9) return true;
    }
    return false;
}

// A rough surface-area measure that is good enough to share out the points.
double Size(const Ellipsoid& e) {
    const kzVec3d& r = e.radii;
    // A sphere of radius 1 gives 3. Only the ratios between parts matter here.
    return r.x() * r.y() + r.y() * r.z() + r.z() * r.x();
}

}  // namespace

std::vector<kzVec3d> SampleEllipsoidUnion(const std::vector<Ellipsoid>& parts, int n) {
    double total = 0.0;
    // An empty parts list leaves total at 0, but the loop below then never divides by it.
    for (const Ellipsoid& e : parts) total += Size(e);
    std::vector<kzVec3d> points;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Ellipsoid& e = parts[i];
        // The +1 gives every part at least one direction, even when the proportional share
        // truncates to 0, so the total before dropping can exceed n by up to the number of parts.
        const int share = static_cast<int>(n * Size(e) / total) + 1;
        for (const kzVec3d& d : SphereDirections(share)) {
            // Scaling a unit direction by the radii puts the point on that ellipsoid's surface,
            // where Level is 1.
            const kzVec3d p(e.centre.x() + d.x() * e.radii.x(), e.centre.y() + d.y() * e.radii.y(),
                            e.centre.z() + d.z() * e.radii.z());
            if (!InsideOther(parts, i, p)) points.push_back(p);
        }
    }
    return points;
}

std::vector<Ellipsoid> BunnyShape() {
    return {
        {{0.0, 0.0, 0.0}, {1.0, 0.75, 0.7}},      // body
        {{0.85, 0.5, 0.0}, {0.45, 0.4, 0.38}},    // head
        {{0.8, 1.1, 0.16}, {0.12, 0.45, 0.08}},   // ears
        {{0.8, 1.1, -0.16}, {0.12, 0.45, 0.08}},
        {{-1.0, 0.15, 0.0}, {0.2, 0.2, 0.2}},     // tail
    };
}

std::vector<Ellipsoid> HorseShape() {
    return {
        {{0.0, 0.0, 0.0}, {1.2, 0.45, 0.4}},      // body
        {{1.1, 0.55, 0.0}, {0.25, 0.55, 0.22}},   // neck
        {{1.45, 1.0, 0.0}, {0.4, 0.2, 0.18}},     // head
        {{0.8, -0.75, 0.22}, {0.12, 0.6, 0.12}},  // legs
        {{0.8, -0.75, -0.22}, {0.12, 0.6, 0.12}},
        {{-0.8, -0.75, 0.22}, {0.12, 0.6, 0.12}},
        {{-0.8, -0.75, -0.22}, {0.12, 0.6, 0.12}},
        {{-1.35, 0.0, 0.0}, {0.3, 0.08, 0.08}},   // tail
    };
}

bool WriteCloudFile(const std::string& path, const std::vector<kzVec3d>& points, std::ostream& log,
                    const char* pWord) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        log << "Cannot write " << path << '\n';
        return false;
    }
    // The count written first is the number of points after dropping, which matches the lines that
    // follow.
    std::fprintf(file, "%d\n", static_cast<int>(points.size()));
    for (const kzVec3d& p : points) {
        if (pWord) std::fprintf(file, "%s ", pWord);
        // %f writes six decimals per coordinate.
        std::fprintf(file, "%f %f %f\n", p.x(), p.y(), p.z());
    }
    // The fclose result is checked because buffered write errors may only show up on close.
    const bool ok = std::fclose(file) == 0;
    if (!ok) log << "Cannot write " << path << '\n';
    return ok;
}

}  // namespace demodata
