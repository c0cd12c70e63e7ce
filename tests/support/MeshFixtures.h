#pragma once
// Small indexed face sets for the builders (1-based corners, as an OBJ file
// writes them), generated so no test depends on data files.

#include "math/DSList.h"
#include "math/kzVec3d.h"

namespace testsupport {

struct IndexedMesh {
    CDSList<kzVec3d> positions;
    CDSList<int> corners;         // 1-based
    CDSList<int> cornersPerFace;

    void AddPosition(double x, double y, double z) { positions.Add(kzVec3d(x, y, z)); }
    void AddFace(std::initializer_list<int> face) {
        for (int c : face) corners.Add(c);
        cornersPerFace.Add(static_cast<int>(face.size()));
    }
};

// Closed tetrahedron, four outward-oriented triangles.
IndexedMesh Tetrahedron();
// Closed unit cube, six outward-oriented quadrilaterals.
IndexedMesh CubeQuads();
// Open fan of n triangles around vertex 1 (the centre); closed = true adds
// the last triangle back to the first rim vertex, making vertex 1 interior.
IndexedMesh Fan(int n, bool closed);
// Grids, tori, spheres and the like are in support/TestMeshes.h.

}  // namespace testsupport
