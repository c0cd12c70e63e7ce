/*
 * Builds small deterministic meshes as 1-based IndexedMesh data, moves them into and out of B-rep
 * solids, and prints or measures them. Most generators add positions and faces directly. Icosphere
 * refines the icosahedron level by level through SplitOnSphere, and NoisySphere then scales each
 * vertex with draws from SeededRandom. LoadModel hands a mesh to the element manager and puts the
 * resulting solid first under the scene root. ToIndexedMesh walks a solid back into the same index
 * form, so tests can compare round trips with ObjText or SignedVolume.
 */
#include "support/TestMeshes.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

namespace testsupport {
namespace meshes {
namespace {

const double kPi = std::acos(-1.0);

void AddTriangle(IndexedMesh& m, int a, int b, int c) { m.AddFace({a, b, c}); }

// Divides by the length, so p must not be the zero vector.
kzVec3d OnUnitSphere(const kzVec3d& p) { return p / p.Length(); }

// One split of every triangle into four; each edge's midpoint is made once
// and pushed out to the unit sphere.
IndexedMesh SplitOnSphere(const IndexedMesh& in) {
    IndexedMesh out;
    out.positions = in.positions;
    // Keyed by the sorted corner pair, so the two triangles sharing an edge get one common
    // midpoint and the refined mesh stays connected.
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
        const std::pair<int, int> key(std::min(a, b), std::max(a, b));
        auto it = midpoints.find(key);
        if (it != midpoints.end()) return it->second;
        // Corners are 1-based but positions are stored 0-based, hence the -1.
        const kzVec3d p = in.positions.GetAt(a - 1) + in.positions.GetAt(b - 1);
        out.positions.Add(OnUnitSphere(p));
        // Size right after Add is the new position's 1-based index: with the icosahedron's 12
        // positions, the first midpoint gets index 13.
        const int index = out.positions.Size();
        midpoints.emplace(key, index);
        return index;
    };
    // Reads three corners per face at 3 * f, so the input must be all triangles.
    for (int f = 0; f < in.cornersPerFace.Size(); ++f) {
        const int a = in.corners.GetAt(3 * f);
        const int b = in.corners.GetAt(3 * f + 1);
        const int c = in.corners.GetAt(3 * f + 2);
        const int ab = midpoint(a, b);
        const int bc = midpoint(b, c);
        const int ca = midpoint(c, a);
        // The three corner triangles and the middle one all keep the input triangle's winding, so
        // orientation carries over to every level.
        AddTriangle(out, a, ab, ca);
        AddTriangle(out, ab, b, bc);
        AddTriangle(out, ca, bc, c);
        AddTriangle(out, ab, bc, ca);
    }
    return out;
}

}  // namespace

IndexedMesh Tetrahedron() {
    IndexedMesh m;
    m.AddPosition(1, 1, 1);
    m.AddPosition(1, -1, -1);
    m.AddPosition(-1, 1, -1);
    m.AddPosition(-1, -1, 1);
    AddTriangle(m, 1, 2, 3);
    AddTriangle(m, 1, 4, 2);
    AddTriangle(m, 1, 3, 4);
    AddTriangle(m, 2, 4, 3);
    return m;
}

IndexedMesh Octahedron() {
    IndexedMesh m;
    m.AddPosition(1, 0, 0);
    m.AddPosition(-1, 0, 0);
    m.AddPosition(0, 1, 0);
    m.AddPosition(0, -1, 0);
    m.AddPosition(0, 0, 1);
    m.AddPosition(0, 0, -1);
    AddTriangle(m, 1, 3, 5);
    AddTriangle(m, 3, 2, 5);
    AddTriangle(m, 2, 4, 5);
    AddTriangle(m, 4, 1, 5);
    AddTriangle(m, 3, 1, 6);
    AddTriangle(m, 2, 3, 6);
    AddTriangle(m, 4, 2, 6);
    AddTriangle(m, 1, 4, 6);
    return m;
}

IndexedMesh Icosahedron() {
    // t is the golden ratio; the twelve corners are cyclic permutations of (+-1, +-t, 0) and are
    // normalised onto the unit sphere below.
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    const double corners[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                   {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                   {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    IndexedMesh m;
    for (const auto& c : corners) m.positions.Add(OnUnitSphere(kzVec3d(c[0], c[1], c[2])));
    // The face table is 0-based, so each entry is shifted by one for IndexedMesh.
    for (const auto& f : faces) AddTriangle(m, f[0] + 1, f[1] + 1, f[2] + 1);
    return m;
}

IndexedMesh OpenIcosahedron() {
    IndexedMesh ico = Icosahedron();
    IndexedMesh m;
    m.positions = ico.positions;
    // Starting at f = 1 skips face 0, corners 1, 12 and 6, so those three edges become the border.
    for (int f = 1; f < ico.cornersPerFace.Size(); ++f)
        m.AddFace({ico.corners.GetAt(3 * f), ico.corners.GetAt(3 * f + 1), ico.corners.GetAt(3 * f + 2)});
    return m;
}

IndexedMesh IcosahedraSharingAVertex() {
    IndexedMesh m = Icosahedron();
    const int n = m.positions.Size();
    const int faces = m.cornersPerFace.Size();
    const kzVec3d shift = -2.0 * m.positions.GetAt(0);
    for (int i = 1; i < n; ++i) m.positions.Add(-1.0 * m.positions.GetAt(i) + shift);
    // Corner 1 stays shared, and every other corner c moves to its copy c + n - 1: with n = 12,
    // corner 2 becomes 13 and corner 12 becomes 23.
    auto map = [n](int c) { return c == 1 ? 1 : c + n - 1; };
    for (int f = 0; f < faces; ++f)
        m.AddFace({map(m.corners.GetAt(3 * f)), map(m.corners.GetAt(3 * f + 2)), map(m.corners.GetAt(3 * f + 1))});
    return m;
}

IndexedMesh Icosphere(int level) {
    IndexedMesh m = Icosahedron();
    // Each level multiplies the face count by four; a level of 0 or less returns the plain
    // icosahedron.
    for (int i = 0; i < level; ++i) m = SplitOnSphere(m);
    return m;
}

IndexedMesh TorusGrid(int nu, int nv, double R, double r) {
    IndexedMesh m;
    for (int j = 0; j < nv; ++j) {
        const double v = 2.0 * kPi * j / nv;
        for (int i = 0; i < nu; ++i) {
            const double u = 2.0 * kPi * i / nu;
            // ring is the distance from the z axis at tube angle v.
            const double ring = R + r * std::cos(v);
            m.AddPosition(ring * std::cos(u), ring * std::sin(u), r * std::sin(v));
        }
    }
    // Both indices wrap, so the last column joins the first and the last row joins the first. With
    // nu = 4, id(4, 0) is id(0, 0) = 1, which closes the torus.
    auto id = [nu, nv](int i, int j) { return (j % nv) * nu + (i % nu) + 1; };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            AddTriangle(m, id(i, j), id(i + 1, j), id(i + 1, j + 1));
            AddTriangle(m, id(i, j), id(i + 1, j + 1), id(i, j + 1));
        }
    }
    return m;
}

IndexedMesh PlanarGrid(int nx, int ny) {
    IndexedMesh m;
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) m.AddPosition(i, j, 0);
    }
    // Vertices are stored row by row with nx + 1 per row, so id(i, j) = j(nx + 1) + i + 1.
    auto id = [nx](int i, int j) { return j * (nx + 1) + i + 1; };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            AddTriangle(m, id(i, j), id(i + 1, j), id(i + 1, j + 1));
            AddTriangle(m, id(i, j), id(i + 1, j + 1), id(i, j + 1));
        }
    }
    return m;
}

IndexedMesh OpenCylinder(int nu, int nv) {
    IndexedMesh m;
    for (int j = 0; j <= nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double u = 2.0 * kPi * i / nu;
            m.AddPosition(std::cos(u), std::sin(u), static_cast<double>(j) / nv);
        }
    }
    // Only i wraps. The nv + 1 rows run from z = 0 to z = 1 without joining, which leaves the two
    // ends open.
    auto id = [nu](int i, int j) { return j * nu + (i % nu) + 1; };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            AddTriangle(m, id(i, j), id(i + 1, j), id(i + 1, j + 1));
            AddTriangle(m, id(i, j), id(i + 1, j + 1), id(i, j + 1));
        }
    }
    return m;
}

IndexedMesh DiscFan(int n) { return Fan(n, true); }

IndexedMesh QuadCube() { return CubeQuads(); }

IndexedMesh NoisySphere(int level, double amplitude, uint32_t seed) {
    IndexedMesh m = Icosphere(level);
    SeededRandom random(seed);
    for (int i = 0; i < m.positions.Size(); ++i) {
        // Next is in [0, 1), so factor is in [1 - amplitude, 1 + amplitude). Exactly one draw is
        // taken per vertex in position order, which keeps the mesh reproducible for a given seed.
        const double factor = 1.0 + amplitude * (2.0 * random.Next() - 1.0);
        m.positions.SetAt(i, factor * m.positions.GetAt(i));
    }
    return m;
}

CBrepSolid* LoadModel(CMANBrepElementManager& manager, CMANSceneManager& scene,
                      IndexedMesh& mesh) {
    CBrepSolid* solid = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    // When the builder returns null, the scene is left untouched.
    if (!solid) return nullptr;
    CSceneLeaf* leaf = scene.CreateLeaf();
    leaf->SetSolid(solid);
    CSceneGroup* root = scene.GetRoot();
    // others holds the previous children, so re-adding them after the leaf puts the leaf first and
    // keeps their order.
    CDSList<CSceneNode*> others = root->GetChildren();
    root->GetChildren().RemoveAll();
    root->AddChild(leaf);
    for (int i = 0; i < others.Size(); ++i) root->AddChild(others.GetAt(i));
    return solid;
}

IndexedMesh ToIndexedMesh(CBrepSolid* solid) {
    IndexedMesh m;
    // Maps each vertex pointer to its 1-based place in the solid's vertex list.
    std::unordered_map<const CBrepVertex*, int> number;
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        m.positions.Add(vertices.GetAt(i)->GetPosition());
        number.emplace(vertices.GetAt(i), i + 1);
    }
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        // Only the face's first loop is walked; any further loops are not exported.
        CBrepHalfEdge* first = faces.GetAt(f)->GetLoopList().GetAt(0)->GetFirstHalfEdge();
        CBrepHalfEdge* h = first;
        int count = 0;
        do {
            auto it = number.find(h->GetVertex());
            m.corners.Add(it == number.end() ? 0 : it->second);
            ++count;
            h = h->GetNext();
        } while (h && h != first);
        m.cornersPerFace.Add(count);
    }
    return m;
}

std::string ObjText(const IndexedMesh& mesh) {
    std::string text;
    char line[128];
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        const kzVec3d p = mesh.positions.GetAt(i);
        // %.17g prints enough digits to read each double back exactly.
        std::snprintf(line, sizeof line, "v %.17g %.17g %.17g\n", p.x(), p.y(), p.z());
        text += line;
    }
    // at walks the flat corner list across faces of varying size, advancing by each face's count.
    int at = 0;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        text += "f";
        for (int k = 0; k < mesh.cornersPerFace.GetAt(f); ++k) text += " " + std::to_string(mesh.corners.GetAt(at++));
        text += "\n";
    }
    return text;
}

double SignedVolume(const IndexedMesh& mesh) {
    double volume = 0.0;
    int at = 0;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const int n = mesh.cornersPerFace.GetAt(f);
        const kzVec3d p0 = mesh.positions.GetAt(mesh.corners.GetAt(at) - 1);
        // Fan triangulation from the first corner: a quad (n = 4) gives the triangles (0, 1, 2)
        // and (0, 2, 3), a triangle gives one. Each tetrahedron with the origin has volume p0 .
        // (p1 x p2) / 6.
        for (int k = 1; k + 1 < n; ++k) {
            const kzVec3d p1 = mesh.positions.GetAt(mesh.corners.GetAt(at + k) - 1);
            const kzVec3d p2 = mesh.positions.GetAt(mesh.corners.GetAt(at + k + 1) - 1);
            volume += p0.Dot(p1.Cross(p2)) / 6.0;
        }
        at += n;
    }
    return volume;
}

}  // namespace meshes
}  // namespace testsupport
