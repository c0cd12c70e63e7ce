/*
 * Builds small fixed meshes: positions are added first, then faces as 1-based corner lists wound
 * outward.
 */
#include "support/MeshFixtures.h"

#include <cmath>

namespace testsupport {

IndexedMesh Tetrahedron() {
    IndexedMesh m;
    m.AddPosition(0, 0, 0);
    m.AddPosition(1, 0, 0);
    m.AddPosition(0, 1, 0);
    m.AddPosition(0, 0, 1);
    m.AddFace({1, 3, 2});
    m.AddFace({1, 2, 4});
    m.AddFace({2, 3, 4});
    m.AddFace({3, 1, 4});
    return m;
}

IndexedMesh CubeQuads() {
    IndexedMesh m;
    for (int i = 0; i < 8; ++i) m.AddPosition(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    // Corner i + 1 sits at (i & 1, i >> 1 & 1, i >> 2 & 1).
    m.AddFace({1, 3, 4, 2});  // z = 0, facing -z
    m.AddFace({5, 6, 8, 7});  // z = 1
    m.AddFace({1, 2, 6, 5});  // y = 0
    m.AddFace({3, 7, 8, 4});  // y = 1
    m.AddFace({1, 5, 7, 3});  // x = 0
    m.AddFace({2, 4, 8, 6});  // x = 1
    return m;
}

IndexedMesh Fan(int n, bool closed) {
    IndexedMesh m;
    m.AddPosition(0, 0, 0);
    // An open fan needs one extra rim vertex, spread over half a circle; for example, n = 4 puts
    // rim vertices at 0, 45, 90, 135 and 180 degrees.
    const int rim = closed ? n : n + 1;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < rim; ++i) {
        const double a = 2.0 * pi * i / (closed ? n : 2 * n);
        m.AddPosition(std::cos(a), std::sin(a), 0);
    }
    for (int i = 0; i < n; ++i) {
        const int a = 2 + i;
        // The modulo sends a closed fan's last triangle back to rim vertex 2; it is a no-op when
        // the fan is open.
        const int b = 2 + (i + 1) % rim;
        m.AddFace({1, a, b});
    }
    return m;
}

}  // namespace testsupport
