#include "demodata/DemoClouds.h"
#include "demodata/DemoShapes.h"

namespace demodata {

namespace {

// A man standing along +y, facing +z, 1.8 tall, arms hanging.
std::vector<Ellipsoid> ManShape() {
    return {
        {{0.0, 1.64, 0.0}, {0.10, 0.12, 0.11}},    // head
        {{0.0, 1.50, 0.0}, {0.05, 0.06, 0.05}},    // neck
        {{0.0, 1.22, 0.0}, {0.19, 0.26, 0.11}},    // chest and belly
        {{0.0, 0.93, 0.0}, {0.17, 0.11, 0.10}},    // hips
        {{0.25, 1.20, 0.0}, {0.05, 0.17, 0.05}},   // upper arms
        {{-0.25, 1.20, 0.0}, {0.05, 0.17, 0.05}},
        {{0.27, 0.88, 0.02}, {0.04, 0.16, 0.04}},  // forearms
        {{-0.27, 0.88, 0.02}, {0.04, 0.16, 0.04}},
        {{0.09, 0.63, 0.0}, {0.075, 0.24, 0.075}}, // thighs
        {{-0.09, 0.63, 0.0}, {0.075, 0.24, 0.075}},
        {{0.09, 0.22, 0.0}, {0.055, 0.21, 0.055}}, // shins
        {{-0.09, 0.22, 0.0}, {0.055, 0.21, 0.055}},
        {{0.09, 0.02, 0.05}, {0.05, 0.03, 0.11}},  // feet
        {{-0.09, 0.02, 0.05}, {0.05, 0.03, 0.11}},
    };
}

}  // namespace

bool WriteManModel(const std::filesystem::path& root, std::ostream& log) {
    return WriteCloudFile((root / "man.data").string(), SampleEllipsoidUnion(ManShape(), 20000), log, "p");
}

}  // namespace demodata
