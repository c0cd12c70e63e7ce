/*
 * Writes horse.txta from about 10000 points on the surface of the HorseShape ellipsoids.
 */
#include "demodata/DemoClouds.h"
#include "demodata/DemoShapes.h"

namespace demodata {

bool WriteHorseCloud(const std::filesystem::path& root, std::ostream& log) {
    return WriteCloudFile((root / "horse.txta").string(), SampleEllipsoidUnion(HorseShape(), 10000), log);
}

}  // namespace demodata
