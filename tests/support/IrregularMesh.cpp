/*
 * Generates irregular closed triangle meshes, driven by seeded random numbers. IrregularSphere
 * starts from NoisySphere and runs sweeps of edge flips over a face array. It keeps per-vertex
 * valences and an edge-to-faces map, so each flip can be checked and the map patched. SplitFourWay
 * subdivides, caching midpoints by unordered edge, and IrregularTorus jitters grid samples and
 * picks a random diagonal per quad. EdgeKey packs two corners, smaller first, into one 64-bit key.
 */
#include "support/IrregularMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "support/TestMeshes.h"

namespace testsupport::meshes {

namespace {

uint64_t EdgeKey(int a, int b) {
    // Ordering the pair first makes (a, b) and (b, a) the same key; for example, (5, 3) becomes 3
    // << 32 | 5.
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

}  // namespace

IndexedMesh IrregularSphere(int level, double amplitude, uint32_t seed, int sweeps) {
    IndexedMesh sphere = NoisySphere(level, amplitude, seed);
    std::vector<std::array<int, 3>> faces(static_cast<std::size_t>(sphere.cornersPerFace.Size()));
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k) faces[f][k] = sphere.corners.GetAt(static_cast<unsigned>(3 * f + k));
    // Indexed by 1-based corner, hence the extra unused slot 0.
    std::vector<int> valence(static_cast<std::size_t>(sphere.positions.Size()) + 1, 0);
    for (const auto& t : faces)
        for (int c : t) ++valence[c];  // closed: a vertex has as many edges as faces

    // The flip generator gets its own seed derived from seed, so the result depends only on the
    // arguments.
    SeededRandom random(seed * 7919u + 1u);
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        // Each edge's two faces, the first holding it as a -> b.
        std::unordered_map<uint64_t, std::array<int, 2>> edges;
        // The map is rebuilt from the current faces at the start of every sweep.
        edges.reserve(faces.size() * 2);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                auto& slot = edges.try_emplace(EdgeKey(faces[f][k], faces[f][(k + 1) % 3]),
                                               std::array<int, 2>{-1, -1})
                                 .first->second;
                // The first face met on an edge fills slot 0 and the second fills slot 1. A slot
                // left at -1 means the edge has one face.
                slot[slot[0] < 0 ? 0 : 1] = static_cast<int>(f);
            }
        }
        // touched keeps a face out of a second flip in the same sweep, because a flip leaves some
        // of its neighbours' map entries stale.
        std::vector<char> touched(faces.size(), 0);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            // Roughly half the untouched faces are tried. A second draw picks which of the face's
            // three edges to flip.
            if (touched[f] || random.Next() > 0.5) continue;
            const int k = static_cast<int>(random.Next() * 3) % 3;
            const int a = faces[f][k], b = faces[f][(k + 1) % 3], c = faces[f][(k + 2) % 3];
            const auto it = edges.find(EdgeKey(a, b));
            // g is the other face on edge a-b, or -1 when the edge has only that face.
            const int g = it->second[0] == static_cast<int>(f) ? it->second[1] : it->second[0];
            if (g < 0 || touched[g]) continue;
            int d = 0;
            for (int j : faces[g])
                if (j != a && j != b) d = j;
            // The flip is skipped when g's third corner is c, or when a or b would drop below
            // valence 3 after losing edge a-b.
            if (d == c || valence[a] <= 3 || valence[b] <= 3) continue;
            // An existing c-d edge would become a duplicate edge after the flip.
            if (edges.count(EdgeKey(c, d))) continue;
            // (a, b, c) and (b, a, d) become (a, d, c) and (d, b, c).
            faces[f] = {a, d, c};
            faces[g] = {d, b, c};
            // a and b lose edge a-b and c and d gain c-d. For example, valences 5, 6, 4, 4 become
            // 4, 5, 5, 5.
            --valence[a];
            --valence[b];
            ++valence[c];
            ++valence[d];
            // Only a-b and c-d are updated in the map. Edge b-c now lies in g and a-d in f, but
            // their entries still name the old faces, which is why both faces are marked touched.
            edges.erase(it);
            edges[EdgeKey(c, d)] = {static_cast<int>(f), static_cast<int>(g)};
            touched[f] = touched[g] = 1;
        }
    }

    IndexedMesh m;
    m.positions = sphere.positions;
    for (const auto& t : faces) m.AddFace({t[0], t[1], t[2]});
    return m;
}

IndexedMesh SplitFourWay(const IndexedMesh& mesh) {
    IndexedMesh m;
    m.positions = mesh.positions;
    std::unordered_map<uint64_t, int> midpoints;
    // Midpoints are cached by unordered edge, so the two triangles on an edge share one new
    // vertex. Corners are 1-based, hence the a - 1 lookup and the size after Add as the new index.
    auto midpoint = [&](int a, int b) {
        const auto found = midpoints.find(EdgeKey(a, b));
        if (found != midpoints.end()) return found->second;
        m.positions.Add(0.5 * (mesh.positions.GetAt(a - 1) + mesh.positions.GetAt(b - 1)));
        midpoints.emplace(EdgeKey(a, b), m.positions.Size());
        return m.positions.Size();
    };
    int at = 0;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const int n = mesh.cornersPerFace.GetAt(f);
        // Faces that are not triangles are copied corner for corner.
        if (n != 3) {
            for (int k = 0; k < n; ++k) m.corners.Add(mesh.corners.GetAt(at + k));
            m.cornersPerFace.Add(n);
        } else {
            const int a = mesh.corners.GetAt(at), b = mesh.corners.GetAt(at + 1), c = mesh.corners.GetAt(at + 2);
            const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // The three corner triangles keep the parent's winding, and the centre triangle (ab,
            // bc, ca) runs the same way.
            m.AddFace({a, ab, ca});
            m.AddFace({ab, b, bc});
            m.AddFace({ca, bc, c});
            m.AddFace({ab, bc, ca});
        }
        at += n;
    }
    return m;
}

IndexedMesh IrregularTorus(int nu, int nv, uint32_t seed) {
    constexpr double kPi = 3.14159265358979323846;
    const double R = 2.0, r = 0.5;
    SeededRandom random(seed);
    IndexedMesh m;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double u = 2.0 * kPi * (i + 0.66 * (random.Next() - 0.5)) / nu;
            const double v = 2.0 * kPi * (j + 0.66 * (random.Next() - 0.5)) / nv;
            const double tube = r * (1.0 + 0.02 * (random.Next() - 0.5));
            const double ring = R + tube * std::cos(v);
            m.AddPosition(ring * std::cos(u), ring * std::sin(u), tube * std::sin(v));
        }
    }
    // id wraps i and j, so the last column and row join the first ones and close the torus. For
    // example, with nu = 4, id(4, 0) = 1.
    auto id = [nu, nv](int i, int j) { return (j % nv) * nu + (i % nu) + 1; };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            // Both splits keep quad a-b-c-d's winding. These draws follow all the position draws
            // in the seeded stream.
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

}  // namespace testsupport::meshes
