#pragma once
// The library of generated meshes that the processing commands' tests and
// benchmarks share. Every generator is deterministic (the noisy sphere draws
// from its own seeded generator), returns 1-based indexed faces the way an
// OBJ import hands them to the builder, and orients each face so that its
// normal points outwards (closed meshes) or towards +z (flat ones).
//
//   IndexedMesh m = meshes::Icosphere(3);
//   CBrepSolid* model = meshes::LoadModel(manager, scene, m);  // root's first child
//
// Counts, for reference (V, E, F; border edges in brackets):
//   Tetrahedron         4, 6, 4          closed, valence 3
//   Octahedron          6, 12, 8         closed, valence 4
//   Icosahedron         12, 30, 20       closed, valence 5
//   Icosphere(k)        10*4^k+2, 30*4^k, 20*4^k     closed
//   TorusGrid(nu, nv)   nu nv, 3 nu nv, 2 nu nv       closed, genus 1, valence 6
//   PlanarGrid(nx, ny)  (nx+1)(ny+1), 3nx ny+nx+ny, 2nx ny  [2(nx+ny)]
//   OpenCylinder(nu,nv) nu(nv+1), nu(3nv+1), 2nu nv   [2nu], two border loops
//   DiscFan(n)          n+1, 2n, n                     [n], centre of valence n
//   QuadCube            8, 12, 6 quadrilaterals        closed
//   NoisySphere(k, a, s) an Icosphere(k) with every radius in [1-a, 1+a]

#include <cstdint>
#include <string>

#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "support/MeshFixtures.h"

class CBrepSolid;
class CMANBrepElementManager;
class CMANSceneManager;

namespace testsupport {

// splitmix64: a small generator whose output is the same everywhere.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : m_State(seed) {}
    // Uniform in [0, 1).
    double Next() {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t m_State;
};

namespace meshes {

// Regular tetrahedron inscribed in the cube [-1, 1]^3.
IndexedMesh Tetrahedron();
// Vertices at +-1 on the three axes.
IndexedMesh Octahedron();
// Regular icosahedron on the unit sphere.
IndexedMesh Icosahedron();
// The icosahedron without its first face: that face's corners lie on the
// border, each with three inner edges.
IndexedMesh OpenIcosahedron();
// Two icosahedra touching at vertex 1, which has two closed fans.
IndexedMesh IcosahedraSharingAVertex();
// The icosahedron split level times into four (edge midpoints pushed out to
// the unit sphere). Level 0 is the icosahedron.
IndexedMesh Icosphere(int level);
// Torus around the z axis (tube radius r, centre circle radius R) of
// nu x nv quads, each cut into two triangles. nu, nv >= 3.
IndexedMesh TorusGrid(int nu, int nv, double R = 2.0, double r = 0.5);
// Unit squares of the z = 0 plane, nx x ny, each cut into two triangles.
IndexedMesh PlanarGrid(int nx, int ny);
// Cylinder of radius 1 around the z axis, z from 0 to 1, nu segments around
// and nv rows, without caps; nu >= 3.
IndexedMesh OpenCylinder(int nu, int nv);
// Centre vertex 1 at the origin and n >= 3 rim vertices on the unit circle:
// the centre is interior, every rim vertex and edge is on the border.
IndexedMesh DiscFan(int n);
// Closed cube [0, 1]^3 of six quadrilaterals.
IndexedMesh QuadCube();
// Icosphere(level) with every vertex moved along its radius by a factor drawn
// uniformly from [1 - amplitude, 1 + amplitude]; the same seed gives the same
// mesh on every machine.
IndexedMesh NoisySphere(int level, double amplitude, uint32_t seed);

// Builds the mesh in the manager and makes it the model: a new leaf holding
// the solid becomes the first child of the scene root (children already
// there move back). Returns the solid, or null when the builder refuses.
CBrepSolid* LoadModel(CMANBrepElementManager& manager, CMANSceneManager& scene,
                      IndexedMesh& mesh);

// The solid as an indexed mesh: positions in vertex-list order and each
// face's outer ring from its loop's first half-edge, indexed by position in
// the solid's own vertex list (1-based). Vertices outside the list give 0.
IndexedMesh ToIndexedMesh(CBrepSolid* solid);

// The mesh as the text of an OBJ file ("v" lines with 17 digits, "f" lines),
// for tests that import it.
std::string ObjText(const IndexedMesh& mesh);
// Sum of the signed volumes of the tetrahedra (origin, face fan); positive
// for a closed mesh whose faces point outwards.
double SignedVolume(const IndexedMesh& mesh);

}  // namespace meshes
}  // namespace testsupport
