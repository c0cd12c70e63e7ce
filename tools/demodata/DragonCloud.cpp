#include <cmath>

#include "demodata/DemoClouds.h"
#include "demodata/DemoShapes.h"

namespace demodata {

bool WriteDragonCloud(const std::filesystem::path& root, std::ostream& log) {
    std::vector<kzVec3d> points;
    for (const kzVec3d& d : SphereDirections(20000)) {
        // Three bumps around the equator and a gentle swell towards the poles.
        const double phi = std::atan2(d.y(), d.x());
        const double r = 1.0 + 0.12 * std::sin(3.0 * phi) * (1.0 - d.z() * d.z()) + 0.08 * d.z() * d.z();
        points.emplace_back(r * d.x(), r * d.y(), r * d.z());
    }
    return WriteCloudFile((root / "dragon.txta").string(), points, log);
}

}  // namespace demodata
