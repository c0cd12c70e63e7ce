#pragma once
// Writers of models to import before trying the fitting commands.

#include <filesystem>
#include <ostream>

namespace demodata {

// sphere.obj: a sphere of radius 1, outward-facing triangles.
bool WriteSphereModel(const std::filesystem::path& root, std::ostream& log);

}  // namespace demodata
