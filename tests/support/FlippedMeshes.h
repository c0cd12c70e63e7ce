#pragma once
// Face sets whose orientation disagrees across some edges, or that carry
// faces a surface cannot (a repeated face, a face naming a vertex twice),
// generated for the builder and the commands that run on what it makes.
//
//   IndexedMesh m = flipped::SomeFlipped(meshes::Icosphere(2), 0.3, 7);
//   EXPECT_EQ(flipped::RotationFaults(solid), "");

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/MeshFixtures.h"

class CBrepSolid;

namespace testsupport {
namespace flipped {

// Corner lists of the faces, 1-based as in the mesh.
std::vector<std::vector<int>> Faces(const IndexedMesh& mesh);
// A mesh of the positions of mesh and the given faces.
IndexedMesh WithFaces(const IndexedMesh& mesh, const std::vector<std::vector<int>>& faces);
// The mesh with the given faces added at the end.
IndexedMesh Plus(const IndexedMesh& mesh, std::initializer_list<std::vector<int>> faces);
// The mesh with face f's corners in reverse order (its first corner kept).
IndexedMesh FlipFace(const IndexedMesh& mesh, int f);
// The mesh with each face flipped with the given probability (seeded).
IndexedMesh SomeFlipped(const IndexedMesh& mesh, double fraction, uint64_t seed);
// A twisted band of n >= 3 quads, each cut into two triangles, oriented
// alike everywhere except across the one edge where the band closes.
IndexedMesh MoebiusStrip(int n);

// Edges of the input (unordered corner pairs) whose two faces run the same
// way along them: the seams a builder that keeps every face as written has
// to cut. Only edges with exactly two faces count.
int SameWayEdges(const IndexedMesh& mesh);

// The turn around every vertex that has a half-edge: it must end within
// the solid's half-edge count and visit only half-edges that start at the
// vertex. Empty when all hold, else one line per fault.
std::string RotationFaults(CBrepSolid* solid);

}  // namespace flipped
}  // namespace testsupport
