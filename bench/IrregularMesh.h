#pragma once
// A closed mesh that looks more like a scan than a grid does: a torus sampled
// at jittered points (each vertex moved by up to a third of a cell along the
// surface and a little off it), every quad cut along a diagonal drawn at
// random, so valences run from 4 to 8 instead of being 6 everywhere.
// Deterministic: the same seed gives the same mesh.

#include <cmath>

#include "support/TestMeshes.h"

namespace benchmesh {

// nu * nv vertices, 2 nu nv triangles, oriented outwards like TorusGrid.
inline testsupport::IndexedMesh IrregularTorus(int nu, int nv, uint32_t seed = 7) {
    constexpr double kPi = 3.14159265358979323846;
    const double R = 2.0, r = 0.5;
    testsupport::SeededRandom random(seed);
    testsupport::IndexedMesh m;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double u = 2.0 * kPi * (i + 0.66 * (random.Next() - 0.5)) / nu;
            const double v = 2.0 * kPi * (j + 0.66 * (random.Next() - 0.5)) / nv;
            const double tube = r * (1.0 + 0.02 * (random.Next() - 0.5));
            const double ring = R + tube * std::cos(v);
            m.AddPosition(ring * std::cos(u), ring * std::sin(u), tube * std::sin(v));
        }
    }
    auto id = [nu, nv](int i, int j) { return (j % nv) * nu + (i % nu) + 1; };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if (random.Next() < 0.5) {
                m.AddFace({a, b, c});
                m.AddFace({a, c, d});
            } else {
                m.AddFace({a, b, d});
                m.AddFace({b, c, d});
            }
        }
    }
    return m;
}

}  // namespace benchmesh
