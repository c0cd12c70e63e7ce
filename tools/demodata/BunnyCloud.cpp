/*
 * Writes bunny.txta from about 8000 points on the surface of the BunnyShape ellipsoids.
 */
#include "demodata/DemoClouds.h"
#include "demodata/DemoShapes.h"

namespace demodata {

bool WriteBunnyCloud(const std::filesystem::path& root, std::ostream& log) {
    return WriteCloudFile((root / "bunny.txta").string(), SampleEllipsoidUnion(BunnyShape(), 8000), log);
}

}  // namespace demodata
