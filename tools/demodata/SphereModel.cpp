// sphere.obj: a model to import before trying the fitting commands, a
// latitude-longitude sphere of radius 1.

#include <cmath>
#include <cstdio>
#include <ostream>

#include "demodata/DemoModels.h"

namespace demodata {

bool WriteSphereModel(const std::filesystem::path& root, std::ostream& log) {
    const std::string path = (root / "sphere.obj").string();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        log << "Cannot write " << path << '\n';
        return false;
    }
    // With 24 rings and 48 segments there are 23 inner rings, so 1 + 23 * 48 + 1 = 1106 vertices.
    const int rings = 24, segments = 48;
    const double pi = 3.14159265358979323846;
    std::fprintf(file, "# latitude-longitude sphere\nv 0 0 1\n");
    for (int i = 1; i < rings; ++i) {
        const double theta = pi * i / rings;
        for (int j = 0; j < segments; ++j) {
            const double phi = 2 * pi * j / segments;
            std::fprintf(file, "v %f %f %f\n", std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta));
        }
    }
    std::fprintf(file, "v 0 0 -1\n");
    // Vertex 1 is the north pole, then ring i (1-based) starts at 2 + (i-1) * segments.
    auto at = [&](int ring, int j) { return 2 + (ring - 1) * segments + (j % segments); };
    // The south pole comes after all 23 rings: 2 + 23 * 48 = 1106, which is the last vertex
    // written.
    const int south = 2 + (rings - 1) * segments;
    // Each segment gets a pole triangle at each end and two triangles per band between rings, for
    // 48 * (2 + 22 * 2) = 2208 faces. All of them wind counterclockwise when seen from outside.
    for (int j = 0; j < segments; ++j) {
        std::fprintf(file, "f 1 %d %d\n", at(1, j), at(1, j + 1));
        for (int i = 1; i + 1 < rings; ++i) {
            std::fprintf(file, "f %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1));
            std::fprintf(file, "f %d %d %d\n", at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
        std::fprintf(file, "f %d %d %d\n", at(rings - 1, j), south, at(rings - 1, j + 1));
    }
    const bool ok = std::fclose(file) == 0;
    if (!ok) log << "Cannot write " << path << '\n';
    return ok;
}

}  // namespace demodata
