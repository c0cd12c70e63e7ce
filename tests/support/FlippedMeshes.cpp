/*
 * Builds face sets whose orientation disagrees, and inspects the results. Faces unpacks a mesh's
 * flat corner list into one vector per face, and WithFaces packs vectors back with the original
 * positions. Plus, FlipFace and SomeFlipped all edit the vector form in between. SameWayEdges
 * counts input edges whose two faces traverse them the same way. RotationFaults walks a built
 * solid's faces and vertex turns and reports one line per fault.
 */
#include "support/FlippedMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "model/DSBrep.h"
#include "support/TestMeshes.h"

namespace testsupport {
namespace flipped {

std::vector<std::vector<int>> Faces(const IndexedMesh& mesh) {
    // base is the running offset into corners and grows by each face's count, so faces of mixed
    // size unpack correctly. For example, counts 3 and 4 put face 0 at corners 0..2 and face 1 at
    // 3..6.
    std::vector<std::vector<int>> faces;
    int base = 0;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const int n = mesh.cornersPerFace.GetAt(f);
        std::vector<int> face;
        for (int k = 0; k < n; ++k) face.push_back(mesh.corners.GetAt(base + k));
        faces.push_back(face);
        base += n;
    }
    return faces;
}

IndexedMesh WithFaces(const IndexedMesh& mesh, const std::vector<std::vector<int>>& faces) {
    IndexedMesh out;
    out.positions = mesh.positions;
    for (const std::vector<int>& face : faces) {
        for (int c : face) out.corners.Add(c);
        out.cornersPerFace.Add(static_cast<int>(face.size()));
    }
    return out;
}

IndexedMesh Plus(const IndexedMesh& mesh, std::initializer_list<std::vector<int>> faces) {
    std::vector<std::vector<int>> all = Faces(mesh);
    all.insert(all.end(), faces.begin(), faces.end());
    return WithFaces(mesh, all);
}

// Reversing all but the first corner flips the winding and keeps the starting vertex, so {1, 2, 3,
// 4} becomes {1, 4, 3, 2}.
static void Reverse(std::vector<int>& face) { std::reverse(face.begin() + 1, face.end()); }

IndexedMesh FlipFace(const IndexedMesh& mesh, int f) {
    std::vector<std::vector<int>> faces = Faces(mesh);
    Reverse(faces[f]);
    return WithFaces(mesh, faces);
}

IndexedMesh SomeFlipped(const IndexedMesh& mesh, double fraction, uint64_t seed) {
    // Each face takes one draw, in face order, from a generator seeded with seed, so the same mesh
    // and seed flip the same faces.
    SeededRandom random(seed);
    std::vector<std::vector<int>> faces = Faces(mesh);
    for (std::vector<int>& face : faces)
        if (random.Next() < fraction) Reverse(face);
    return WithFaces(mesh, faces);
}

IndexedMesh MoebiusStrip(int n) {
    IndexedMesh m;
    const double pi = std::acos(-1.0);
    // Top corner i + 1, bottom corner n + i + 1; the band turns half a turn
    // about its centre line on the way round.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < n; ++i) {
            // a goes once round the ring while a / 2 turns the cross-section by half a turn. At a
            // = 2 pi the top side (t = 0.5) reaches radius 1.5 and height 0, which is where the
            // bottom side starts at a = 0.
            const double a = 2.0 * pi * i / n;
            const double t = (side == 0 ? 0.5 : -0.5);
            const double r = 2.0 + t * std::cos(a / 2);
            m.AddPosition(r * std::cos(a), r * std::sin(a), t * std::sin(a / 2));
        }
    }
    for (int i = 0; i < n; ++i) {
        const int top = 1 + i, bottom = n + 1 + i;
        int nextTop = 1 + (i + 1) % n, nextBottom = n + 1 + (i + 1) % n;
        // After the half turn the top edge continues into the bottom one, so the last quad joins
        // column 0 with its two sides exchanged.
        if (i == n - 1) std::swap(nextTop, nextBottom);  // the twist
        m.AddFace({top, bottom, nextBottom});
        m.AddFace({top, nextBottom, nextTop});
    }
    return m;
}

int SameWayEdges(const IndexedMesh& mesh) {
    // Unordered pair -> the directed sides on it.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> sides;
    for (const std::vector<int>& face : Faces(mesh)) {
        for (size_t k = 0; k < face.size(); ++k) {
            const int a = face[k], b = face[(k + 1) % face.size()];
            // Keying by the sorted pair puts both faces of an edge in one entry, while the stored
            // pair keeps each face's direction.
            sides[{std::min(a, b), std::max(a, b)}].push_back({a, b});
        }
    }
    int count = 0;
    for (const auto& entry : sides)
        if (entry.second.size() == 2 && entry.second[0] == entry.second[1]) ++count;
    return count;
}

std::string RotationFaults(CBrepSolid* solid) {
    std::ostringstream faults;
    // halfEdges totals the rings of each face's first loop, which bounds how many steps a turn
    // around one vertex may take.
    int halfEdges = 0;
    for (int f = 0; f < solid->m_FaceList.Size(); ++f) {
        CBrepHalfEdge* first = solid->m_FaceList.GetAt(f)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        do {
            ++halfEdges;
            h = h->m_Next;
        } while (h != first);
    }
    for (int i = 0; i < solid->m_VertexList.Size(); ++i) {
        CBrepVertex* v = solid->m_VertexList.GetAt(i);
        // Vertices without a half-edge are skipped. A half-edge that starts elsewhere is reported
        // and not rotated, since the turn would start from another vertex.
        if (!v->m_HalfEdge) continue;
        if (v->m_HalfEdge->m_Vertex != v) {
            faults << "vertex " << i << ": its half-edge starts elsewhere\n";
            continue;
        }
        int visits = 0;
        bool strange = false;
        // The callback returns true once visits exceed halfEdges. A count past that is then
        // reported as a turn that does not end.
        brep::RotateAroundVertex(v->m_HalfEdge, [&](CBrepHalfEdge* h) {
            strange = strange || h->m_Vertex != v;
            return ++visits > halfEdges;
        });
        if (visits > halfEdges) faults << "vertex " << i << ": the turn around it does not end\n";
        if (strange) faults << "vertex " << i << ": the turn visits a half-edge from another vertex\n";
    }
    return faults.str();
}

}  // namespace flipped
}  // namespace testsupport
