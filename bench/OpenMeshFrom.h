#pragma once
// Our indexed triangle meshes as OpenMesh meshes, for the peer figures that
// some benchmarks show beside ours.

#include <vector>

#include "support/MeshFixtures.h"

// Adds the vertices (as floats) and the triangles of mesh to m.
template <class Mesh>
void AddToOpenMesh(const testsupport::IndexedMesh& mesh, Mesh& m) {
    std::vector<typename Mesh::VertexHandle> handles;
    handles.reserve(mesh.positions.Size());
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        const kzVec3d p = mesh.positions.GetAt(i);
        handles.push_back(m.add_vertex(typename Mesh::Point(float(p.x()), float(p.y()), float(p.z()))));
    }
    for (int f = 0, c = 0; f < mesh.cornersPerFace.Size(); ++f, c += 3) {
        m.add_face(handles[mesh.corners.GetAt(c) - 1], handles[mesh.corners.GetAt(c + 1) - 1],
                   handles[mesh.corners.GetAt(c + 2) - 1]);
    }
}
