#pragma once
// Closed triangle meshes like a scan's rather than a subdivision's: a noisy
// sphere whose edges are flipped at random, so that valences spread from 3
// to 10 and more, and the same mesh split one to four (each triangle into
// four at its edge midpoints, as one Loop step does to the connectivity);
// and a torus of jittered samples cut along random diagonals. Deterministic:
// the same arguments give the same mesh everywhere.
//
//   IndexedMesh coarse = meshes::IrregularSphere(5, 0.02, 7);  // 20,480 faces
//   IndexedMesh fine = meshes::SplitFourWay(coarse);            // 81,920 faces
//   IndexedMesh torus = meshes::IrregularTorus(300, 200);       // 120,000 faces

#include <cstdint>

#include "support/MeshFixtures.h"

namespace testsupport::meshes {

// NoisySphere(level, amplitude, seed), then sweeps of random edge flips:
// each sweep flips about a third of the edges whose flip creates no
// duplicate edge and leaves every vertex at valence 3 or more.
IndexedMesh IrregularSphere(int level, double amplitude, uint32_t seed, int sweeps = 3);

// Every triangle into four; midpoints shared between the two faces of an
// edge. Faces that are not triangles are kept as they are.
IndexedMesh SplitFourWay(const IndexedMesh& mesh);

// A torus sampled at jittered points (each vertex moved by up to a third of
// a cell along the surface and a little off it), every quad cut along a
// diagonal drawn at random, so valences run from 4 to 8 instead of being 6
// everywhere: nu * nv vertices, 2 nu nv triangles, oriented outwards like
// TorusGrid.
IndexedMesh IrregularTorus(int nu, int nv, uint32_t seed = 7);

}  // namespace testsupport::meshes
