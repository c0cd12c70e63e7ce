// Solid builders, normalisation, copy and edge searches of the element
// manager.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <vector>

#include "model/MANBrepElementManager.h"
#include "model/Texture.h"
#include "model/TextureImage.h"
#include "platform/Debug.h"
#include "platform/LargeBlock.h"
#include "platform/ReportLimit.h"

namespace {

// Open-addressing map from an unordered pair of IDs (or corner indices) to a
// value. Both directions of a pair must find the same entry, so the key is
// (smaller, larger). Sized for the entries expected, it grows only when more
// come, keeping the load below 3/4.
template <class Value>
class PairMap {
public:
    explicit PairMap(size_t expected) {
        size_t capacity = 16;
        while (capacity * 3 < expected * 4) capacity <<= 1;
        m_Keys.assign(capacity, kEmpty);
        m_Values.assign(capacity, Value());
        m_Mask = capacity - 1;
    }

    // The slot for the pair: holds its value, or Value() when the pair is new
    // (then Insert with the same slot, before any other Insert).
    size_t Probe(uint32_t a, uint32_t b) const {
        const uint64_t key = Key(a, b);
        size_t slot = Hash(key) & m_Mask;
        while (m_Keys[slot] != kEmpty && m_Keys[slot] != key) slot = (slot + 1) & m_Mask;
        return slot;
    }
    Value& At(size_t slot) { return m_Values[slot]; }
    void Insert(size_t slot, uint32_t a, uint32_t b, Value value) {
        m_Keys[slot] = Key(a, b);
        m_Values[slot] = value;
        if (++m_Count * 4 > m_Keys.size() * 3) Grow();
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);  // IDs never reach 2^32 - 1
    static uint64_t Key(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (uint64_t(a) << 32) | b;
    }
    static uint64_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return k;
    }
    void Grow() {
        std::vector<uint64_t> keys(m_Keys.size() * 2, kEmpty);
        std::vector<Value> values(keys.size(), Value());
        m_Mask = keys.size() - 1;
        for (size_t i = 0; i < m_Keys.size(); ++i) {
            if (m_Keys[i] == kEmpty) continue;
            size_t slot = Hash(m_Keys[i]) & m_Mask;
            while (keys[slot] != kEmpty) slot = (slot + 1) & m_Mask;
            keys[slot] = m_Keys[i];
            values[slot] = m_Values[i];
        }
        m_Keys.swap(keys);
        m_Values.swap(values);
    }
    std::vector<uint64_t> m_Keys;
    std::vector<Value> m_Values;
    size_t m_Mask = 0;
    size_t m_Count = 0;
};

// Calls visit(f, h) for every half-edge h of the outer ring of each face of
// the solid, f being the face's index in the solid's list.
template <class Visit>
void ForEachOuterHalfEdge(CBrepSolid* solid, Visit visit) {
    for (int f = 0; f < solid->m_FaceList.Size(); ++f) {
        CBrepFace* face = solid->m_FaceList.GetAt(f);
        if (face->m_LoopList.Size() == 0) continue;
        CBrepHalfEdge* first = face->m_LoopList.GetAt(0)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        if (!h) continue;
        do {
            visit(f, h);
            h = h->m_Next;
        } while (h && h != first);
    }
}

// Corner data checked before anything is created: every index used must
// name an existing position (and texture coordinate, or be 0 for none),
// every face must have a corner, and the lists must hold all the corners the
// faces use.
bool CheckInput(CDSList<kzVec3d>& positions, CDSList<int>& corners, CDSList<int>& cornersPerFace,
                CDSList<kzVec2f>* texCoords, CDSList<int>* texIndices, std::string* why) {
    std::ostringstream msg;
    int64_t used = 0;
    for (int f = 0; f < cornersPerFace.Size(); ++f) {
        const int n = cornersPerFace.GetAt(f);
        if (n < 1) {
            msg << "面 " << f << " 有 " << n << " 个角";
            *why = msg.str();
            return false;
        }
        used += n;
    }
    if (used > static_cast<int64_t>(corners.Size())) {
        msg << "面用到 " << used << " 个角，角列表只有 " << corners.Size() << " 个";
        *why = msg.str();
        return false;
    }
    const int64_t positionCount = positions.Size();
    for (int64_t c = 0; c < used; ++c) {
        const int index = corners.GetAt(static_cast<unsigned>(c));
        if (index < 1 || index > positionCount) {
            msg << "角 " << c << " 指向位置 " << index << "，超出 1.." << positionCount;
            *why = msg.str();
            return false;
        }
    }
    if (!texIndices || texIndices->Size() == 0) return true;
    if (static_cast<int64_t>(texIndices->Size()) < used) {
        msg << used << " 个角中只有 " << texIndices->Size() << " 个有纹理索引";
        *why = msg.str();
        return false;
    }
    const int64_t texCount = texCoords ? texCoords->Size() : 0;
    for (int64_t c = 0; c < used; ++c) {
        // 0: the corner has no texture coordinate (a face may give them for
        // some corners only).
        const int index = texIndices->GetAt(static_cast<unsigned>(c));
        if (index < 0 || index > texCount) {
            msg << "角 " << c << " 指向纹理坐标 " << index << "，超出 0.."
                << texCount;
            *why = msg.str();
            return false;
        }
    }
    return true;
}

// Whether the face's corners name one position twice (f 1 1 1, a b a c):
// such a face has a side of no length or runs through a vertex twice, and
// no edge structure around that vertex holds it.
bool RepeatsCorner(const CDSList<int>& corners, unsigned base, int n) {
    if (n <= 16) {
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < i; ++j)
                if (corners.GetAt(base + i) == corners.GetAt(base + j)) return true;
        return false;
    }
    std::vector<int> sorted(n);
    for (int i = 0; i < n; ++i) sorted[i] = corners.GetAt(base + i);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Which faces can be attached, in face order (one flag per face, 0 for those
// left out; empty when every face is attached).
//
// A face that repeats a corner is left out.
//
// So is a face each of whose sides already lies between two earlier faces:
// it would only put a third face on every side. Repeating one face ten
// million times thus costs its flags, not ten million faces with their loops
// and half-edges. A face with a side that still has room is attached as
// always (its sides without room get border edges of their own).
//
// A surface has about six corners per vertex (a closed triangle mesh of genus
// 0 or 1 at most 6V), so up to that many the faces are what the vertices can
// carry and all are attached without counting sides: valid models pay only
// the look at each face's corners, and only input with more corners than its
// vertices can carry is searched for faces without a side left.
std::vector<uint8_t> AttachableFaces(const CDSList<int>& corners, const CDSList<int>& cornersPerFace,
                                     int positionCount) {
    std::vector<uint8_t> attach;
    const int faceCount = cornersPerFace.Size();
    unsigned base = 0;
    for (int f = 0; f < faceCount; ++f) {
        const int n = cornersPerFace.GetAt(f);
        if (RepeatsCorner(corners, base, n)) {
            if (attach.empty()) attach.assign(faceCount, 1);
            attach[f] = 0;
        }
        base += n;
    }
    if (corners.Size() <= 6 * static_cast<int64_t>(positionCount)) return attach;
    // Half-edges per side so far (2 at most is all that is asked). About
    // three sides per vertex on a closed triangle mesh; never more than the
    // corners.
    const size_t expected = std::min<size_t>(3 * static_cast<size_t>(positionCount),
                                             static_cast<size_t>(corners.Size()));
    PairMap<uint8_t> sides(expected);
    base = 0;
    for (int f = 0; f < faceCount; ++f) {
        const int n = cornersPerFace.GetAt(f);
        if (!attach.empty() && !attach[f]) {
            base += n;
            continue;
        }
        // Corners k and k + 1 (the last with the first) bound side k.
        auto side = [&](int k, uint32_t* a, uint32_t* b) {
            *a = static_cast<uint32_t>(corners.GetAt(base + k));
            *b = static_cast<uint32_t>(corners.GetAt(base + (k + 1) % n));
        };
        bool full = true;
        for (int k = 0; k < n && full; ++k) {
            uint32_t a, b;
            side(k, &a, &b);
            full = sides.At(sides.Probe(a, b)) >= 2;
        }
        if (full) {
            if (attach.empty()) attach.assign(faceCount, 1);
            attach[f] = 0;
        } else {
            for (int k = 0; k < n; ++k) {
                uint32_t a, b;
                side(k, &a, &b);
                const size_t slot = sides.Probe(a, b);
                if (sides.At(slot) == 0) sides.Insert(slot, a, b, 1);
                else if (sides.At(slot) < 2) ++sides.At(slot);
            }
        }
        base += n;
    }
    return attach;
}

}  // namespace

namespace {

// The edges met so far, each filed under the smaller of its two vertices and
// known there by the larger. A vertex's shelf has room for every half-edge
// that starts or ends there as the smaller vertex, so nothing is ever moved;
// on a usual mesh a vertex files about three edges, which a short scan finds.
// A pair of vertices files more than one edge only on input that puts more
// than two half-edges on it, or two running the same way.
// Vertices are numbered from the solid's lowest vertex ID, as the builders
// create a solid's vertices in one run.
class EdgeShelves {
public:
    // Walks the half-edges once to size the shelves.
    EdgeShelves(CBrepSolid* solid, uint32_t firstVertex, uint32_t vertexCount)
        : m_FirstVertex(firstVertex), m_Begin(size_t(vertexCount) + 1), m_End(vertexCount),
          m_Entries(SizeShelves(solid)) {}

    // The half-edge's two vertices as shelf numbers, smaller first, and
    // whether it runs from the larger to the smaller; false for a vertex
    // outside the solid's run (not made by the builders).
    bool Ends(const CBrepHalfEdge* h, uint32_t* a, uint32_t* b, bool* down) const {
        const uint32_t from = h->m_Vertex->m_ID - m_FirstVertex;
        const uint32_t to = h->m_Next->m_Vertex->m_ID - m_FirstVertex;
        if (from >= m_End.Size() || to >= m_End.Size()) return false;
        *a = std::min(from, to);
        *b = std::max(from, to);
        *down = from > to;
        return true;
    }

    // What a half-edge a-b (down: running from b to a) finds on its pair.
    struct Found {
        int64_t open = -1;  // index of the edge it completes: one half-edge, running the other way
        int64_t full = -1;  // else an edge of the pair that has both half-edges already
        bool sameWay = false;  // else whether an edge's only half-edge runs the same way
    };
    // Looks for an edge a-b whose only half-edge runs against this one and
    // takes its second place; a half-edge from a vertex to itself (a face of
    // one corner) pairs with any such edge that is still open.
    Found Take(uint32_t a, uint32_t b, bool down) {
        Found found;
        for (uint32_t i = m_Begin[a]; i < m_End[a]; ++i) {
            Entry& entry = m_Entries[i];
            if (entry.other != b) continue;
            if (entry.state & kFull) {
                if (found.full < 0) found.full = entry.state & kIndex;
            } else if (a == b || bool(entry.state & kDown) != down) {
                entry.state |= kFull;
                found.open = entry.state & kIndex;
                return found;
            } else {
                found.sameWay = true;
            }
        }
        return found;
    }
    // Files a new edge whose first half-edge runs as given.
    void File(uint32_t a, uint32_t b, uint32_t edge, bool down) {
        m_Entries[m_End[a]++] = Entry{b, edge | (down ? kDown : 0u)};
    }

private:
    // Sets the shelves' bounds; returns the room they need in all.
    size_t SizeShelves(CBrepSolid* solid) {
        const size_t vertexCount = m_End.Size();
        for (size_t v = 0; v <= vertexCount; ++v) m_Begin[v] = 0;
        ForEachOuterHalfEdge(solid, [&](int, CBrepHalfEdge* h) {
            uint32_t a = 0, b = 0;
            bool down = false;
            if (Ends(h, &a, &b, &down)) ++m_Begin[a + 1];
        });
        for (size_t v = 0; v < vertexCount; ++v) {
            m_Begin[v + 1] += m_Begin[v];
            m_End[v] = m_Begin[v];
        }
        return m_Begin[vertexCount];
    }

    // An entry's state: the index of its edge in the solid's list (below
    // 2^28, as element IDs are) and two flags.
    static constexpr uint32_t kFull = 0x80000000u;  // the edge has both half-edges
    static constexpr uint32_t kDown = 0x40000000u;  // its first runs from the larger vertex
    static constexpr uint32_t kIndex = 0x3FFFFFFFu;
    struct Entry {
        uint32_t other;
        uint32_t state;
    };
    uint32_t m_FirstVertex;
    platform::LargeArray<uint32_t> m_Begin;  // shelf v: [m_Begin[v], m_End[v])
    platform::LargeArray<uint32_t> m_End;
    platform::LargeArray<Entry> m_Entries;
};

// The lowest vertex ID of the solid and the length of the run it starts.
void VertexRun(CBrepSolid* solid, uint32_t* first, uint32_t* count) {
    uint32_t low = UINT32_MAX, high = 0;
    for (int i = 0; i < solid->m_VertexList.Size(); ++i) {
        if (const CBrepVertex* v = solid->m_VertexList.GetAt(i)) {
            low = std::min(low, v->m_ID);
            high = std::max(high, v->m_ID);
        }
    }
    *first = low;
    *count = low <= high ? high - low + 1 : 0;
}

}  // namespace

// Pairs the half-edges of every face's outer ring into edges: two half-edges
// running opposite ways between the same two vertices share one edge, the
// one met first becoming its first half-edge. A half-edge that finds no such
// partner still open gets a border edge of its own: a third face on a side,
// or a face whose orientation disagrees with its neighbour's, is thus cut
// off along that side instead of sharing an edge that does not list it or
// pairing with a half-edge that runs the same way. Every vertex then keeps
// fans that a turn around it walks to their end. New edges go to the solid's
// list.
static void LinkEdges(CMANBrepElementManager& manager, CBrepSolid* solid, bool report) {
    uint32_t firstVertex = 0, vertexCount = 0;
    VertexRun(solid, &firstVertex, &vertexCount);
    EdgeShelves shelves(solid, firstVertex, vertexCount);
    platform::ReportLimit singleCorner(std::cout), thirdHalfEdge(std::cout), sameWay(std::cout);
    CDSList<CBrepEdge*>& edges = solid->m_EdgeList;
    ForEachOuterHalfEdge(solid, [&](int f, CBrepHalfEdge* h) {
        if (h->m_Edge) return;
        if (report && (h->m_Next == h || h->m_Prev == h) && singleCorner.Take()) {
            std::cout << "face id: " << f << "\n" << "error" << "\n";
        }
        uint32_t a = 0, b = 0;
        bool down = false;
        const bool ours = shelves.Ends(h, &a, &b, &down);
        GS_ASSERT(ours);
        if (!ours) return;
        const EdgeShelves::Found found = shelves.Take(a, b, down);
        if (found.open >= 0) {
            CBrepEdge* e = edges.GetAt(static_cast<unsigned>(found.open));
            h->m_Edge = e;
            e->m_HalfEdge2 = h;
            return;
        }
        if (report && found.full >= 0 && thirdHalfEdge.Take()) {
            const CBrepEdge* e = edges.GetAt(static_cast<unsigned>(found.full));
            std::cout << "Edge has already two halfedges: " << e->m_HalfEdge1->m_Vertex->m_ID << ","
                      << e->m_HalfEdge2->m_Vertex->m_ID << "\n";
        } else if (report && found.full < 0 && found.sameWay && sameWay.Take()) {
            std::cout << "边的两条半边同向: " << h->m_Vertex->m_ID << ","
                      << h->m_Next->m_Vertex->m_ID << "\n";
        }
        CBrepEdge* e = manager.CreateEdge();
        e->m_HalfEdge1 = h;
        h->m_Edge = e;
        shelves.File(a, b, static_cast<uint32_t>(edges.Size()), down);
        edges.Add(e);
    });
}

bool CMANBrepElementManager::CanBuild(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                      CDSList<int>& cornersPerFace, CDSList<kzVec2f>* texCoords,
                                      CDSList<int>* texIndices) {
    std::string why;
    if (CheckInput(positions, corners, cornersPerFace, texCoords, texIndices, &why)) return true;
    std::cout << "无法建立实体: " << why << std::endl;
    return false;
}

CBrepSolid* CMANBrepElementManager::Build(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                          CDSList<int>& cornersPerFace, CDSList<kzVec2f>* texCoords,
                                          CDSList<int>* texIndices, bool reverse, Shape shape,
                                          std::vector<uint8_t>* attachedOut) {
    if (!CanBuild(positions, corners, cornersPerFace, texCoords, texIndices)) return nullptr;
    const std::vector<uint8_t> attached = AttachableFaces(corners, cornersPerFace, positions.Size());

    CBrepSolid* solid = CreateSolid();
    const int vertexCount = positions.Size();
    const int faceCount = cornersPerFace.Size();
    int attachedCount = 0, cornerCount = 0;  // CanBuild has held the sum to the corner list's size
    for (int f = 0; f < faceCount; ++f) {
        if (!attached.empty() && !attached[f]) continue;
        ++attachedCount;
        cornerCount += cornersPerFace.GetAt(f);
    }
    // Every list grows by a count known now (edges: at most one per corner),
    // so each is written once instead of copied through its doublings.
    platform::ReserveLarge(m_VertexList, m_VertexList.Size() + int64_t(vertexCount));
    platform::ReserveLarge(m_FaceList, m_FaceList.Size() + int64_t(attachedCount));
    platform::ReserveLarge(m_LoopList, m_LoopList.Size() + int64_t(attachedCount));
    platform::ReserveLarge(m_HalfEdgeList, m_HalfEdgeList.Size() + int64_t(cornerCount));
    platform::ReserveLarge(m_EdgeList, m_EdgeList.Size() + int64_t(cornerCount));
    platform::ReserveLarge(solid->m_EdgeList, cornerCount);
    platform::ReserveLarge(solid->m_FaceList, attachedCount);
    platform::ReserveLarge(solid->m_VertexList, vertexCount);
    solid->m_VertexList.SetSize(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        CBrepVertex* v = CreateVertex();
        v->SetPosition(positions.GetAt(i));
        solid->m_VertexList.SetAt(i, v);
    }
    const bool withTexCoords = shape == Shape::kWithTexCoords;
    const bool haveTexIndices = withTexCoords && texIndices && texIndices->Size() > 0;
    if (withTexCoords) {
        std::cout << "texcoord number: " << (texCoords ? texCoords->Size() : 0) << "\n";
        std::cout << "texcoord index number: " << (texIndices ? texIndices->Size() : 0) << "\n";
    }

    solid->m_FaceList.SetSize(attachedCount);
    platform::ReportLimit leftOut(std::cout), repeatsCorner(std::cout);
    unsigned base = 0;
    for (int f = 0, made = 0; f < faceCount; ++f) {
        const int n = cornersPerFace.GetAt(f);
        if (!attached.empty() && !attached[f]) {
            if (RepeatsCorner(corners, base, n)) {
                if (repeatsCorner.Take())
                    std::cout << "面 " << f << " 没有接上: 它多次用到同一个顶点\n";
            } else if (leftOut.Take()) {
                std::cout << "面 " << f << " 没有接上: 它的每条边都已连接两个面\n";
            }
            base += n;
            continue;
        }
        CBrepFace* face = CreateFace();
        face->m_Solid = solid;
        solid->m_FaceList.SetAt(made++, face);
        CBrepLoop* loop = CreateLoop();
        loop->m_Face = face;
        face->m_LoopList.Add(loop);

        CBrepHalfEdge* h0 = nullptr;
        for (int k = 0; k < n; ++k) {
            CBrepHalfEdge* h = CreateHalfEdge();
            CBrepVertex* v = solid->m_VertexList.GetAt(corners.GetAt(base + k) - 1);
            h->m_Vertex = v;
            v->m_HalfEdge = h;
            h->m_Loop = loop;
            if (haveTexIndices) {
                const int t = texIndices->GetAt(base + k);
                if (t > 0) h->m_TexCoord = texCoords->GetAt(t - 1);
            }
            if (!h0) {
                h0 = h;
                h->m_Prev = h->m_Next = h;
                loop->m_FirstHalfEdge = h;
                continue;
            }
            // Forward: insert before h0, at the end of the ring. Reverse:
            // insert right after h0, so the ring runs c0, cn-1, ..., c1.
            CBrepHalfEdge* after = reverse ? h0 : h0->m_Prev;
            h->m_Prev = after;
            h->m_Next = after->m_Next;
            after->m_Next->m_Prev = h;
            after->m_Next = h;
        }
        base += n;
    }

    const bool report = shape == Shape::kPlain;
    if (report) std::cout << "Number of halfedge: " << m_HalfEdgeList.Size() << "\n";
    LinkEdges(*this, solid, report);
    std::cout.flush();
    if (attachedOut) *attachedOut = attached;
    return solid;
}

CBrepSolid* CMANBrepElementManager::BuildSolid(CDSList<kzVec3d>& positions, CDSList<int>& corners,
                                               CDSList<int>& cornersPerFace, bool reverse) {
    return Build(positions, corners, cornersPerFace, nullptr, nullptr, reverse, Shape::kPlain);
}

CBrepSolid* CMANBrepElementManager::BuildSolidWithTexCoords(CDSList<kzVec3d>& positions,
                                                            CDSList<int>& corners,
                                                            CDSList<int>& cornersPerFace,
                                                            CDSList<kzVec2f>& texCoords,
                                                            CDSList<int>& texIndices, bool reverse) {
    return Build(positions, corners, cornersPerFace, &texCoords, &texIndices, reverse,
                 Shape::kWithTexCoords);
}

CBrepSolid* CMANBrepElementManager::BuildSolidWithMaterial(CDSList<kzVec3d>& positions,
                                                           CDSList<int>& corners,
                                                           CDSList<int>& cornersPerFace, bool reverse) {
    CBrepSolid* solid = BuildSolid(positions, corners, cornersPerFace, reverse);
    if (!solid) return nullptr;
    CMaterial* material = m_MaterialManager.GetDefaultMaterial();
    for (int f = 0; f < solid->m_FaceList.Size(); ++f) solid->m_FaceList.GetAt(f)->m_Material = material;
    return solid;
}

void CMANBrepElementManager::BindGroups(CBrepSolid* solid, CDSList<int>& faceGroups,
                                        std::map<int, std::string>& groupNames, bool echoNames,
                                        const std::vector<uint8_t>& attached) {
    const CDSList<CMaterial*> materials = m_MaterialManager.GetMaterialList();
    // Group number -> index of the (last) material carrying its name.
    std::map<int, int> bound;
    for (int i = 0; i < materials.Size(); ++i) {
        const std::string name = materials.GetAt(i)->GetName();
        for (const auto& group : groupNames) {
            if (echoNames) std::cout << name << "\n" << group.second << "\n";
            if (group.second == name) bound[group.first] = i;
        }
    }

    const int faceCount = solid->m_FaceList.Size();
    const int inputFaces = attached.empty() ? faceCount : static_cast<int>(attached.size());
    GS_ASSERT(faceGroups.Size() == inputFaces);
    CMaterial* fallback = m_MaterialManager.GetDefaultMaterial();
    // input: the face of the builder's input that solid face f was made from
    // (further on when faces were left out).
    for (int f = 0, input = 0; f < faceCount; ++f, ++input) {
        while (input < inputFaces && !attached.empty() && !attached[input]) ++input;
        // A face beyond a short group list counts as ungrouped.
        const int group = input < faceGroups.Size() ? faceGroups.GetAt(input) : 0;
        CMaterial* material = fallback;
        if (group != 0) {
            auto it = bound.find(group);
            if (it != bound.end()) material = materials.GetAt(it->second);
            // No material of that name: the first material, or the default
            // one when there is none at all.
            else if (materials.Size() > 0) material = materials.GetAt(0);
        }
        solid->m_FaceList.GetAt(f)->m_Material = material;
    }
}

CBrepSolid* CMANBrepElementManager::BuildSolidWithMaterials(
    CDSList<kzVec3d>& positions, CDSList<int>& corners, CDSList<int>& cornersPerFace,
    CDSList<kzVec2f>& texCoords, CDSList<int>& texIndices, CDSList<int>& faceGroups,
    std::map<int, std::string>& groupNames, bool reverse) {
    std::vector<uint8_t> attached;
    CBrepSolid* solid = Build(positions, corners, cornersPerFace, &texCoords, &texIndices, reverse,
                              Shape::kWithTexCoords, &attached);
    if (!solid) return nullptr;
    BindGroups(solid, faceGroups, groupNames, false, attached);
    std::cout.flush();
    return solid;
}

CBrepSolid* CMANBrepElementManager::BuildSolidWithTextures(
    CDSList<kzVec3d>& positions, CDSList<int>& corners, CDSList<int>& cornersPerFace,
    CDSList<kzVec2f>& texCoords, CDSList<int>& texIndices, CDSList<int>& faceGroups,
    std::map<int, std::string>& groupNames, std::map<std::string, std::string> materialFiles,
    bool reverse) {
    std::vector<uint8_t> attached;
    CBrepSolid* solid = Build(positions, corners, cornersPerFace, &texCoords, &texIndices, reverse,
                              Shape::kWithTexCoords, &attached);
    if (!solid) return nullptr;

    // One new texture per image of the library, given to every material
    // whose picture file is that image's.
    const CDSList<CTextureImage*> images = m_MaterialManager.GetImageList();
    const CDSList<CMaterial*> materials = m_MaterialManager.GetMaterialList();
    for (int i = 0; i < images.Size(); ++i) {
        CTextureImage* image = images.GetAt(i);
        CTexture* texture = m_MaterialManager.CreateTexture();
        texture->SetImage(image);
        const std::string file = image->GetFileName();
        for (const auto& entry : materialFiles) {
            if (entry.second != file) continue;
            for (int m = 0; m < materials.Size(); ++m) {
                if (materials.GetAt(m)->GetName() == entry.first) materials.GetAt(m)->SetTexture(texture);
            }
        }
    }
    BindGroups(solid, faceGroups, groupNames, true, attached);
    std::cout.flush();
    return solid;
}

namespace {

// The bounding box of the solid's vertices in the precision T, its centre and
// the scale that brings its largest side to 2.
template <class T>
struct Unit {
    T cx = 0, cy = 0, cz = 0, scale = 1;
    bool finite = true;
};

template <class T>
Unit<T> MeasureUnit(const CDSList<CBrepVertex*>& vertices) {
    const kzVec3d& p0 = vertices.GetAt(0)->m_Position;
    T minx = static_cast<T>(p0.x()), maxx = minx;
    T miny = static_cast<T>(p0.y()), maxy = miny;
    T minz = static_cast<T>(p0.z()), maxz = minz;
    for (int i = 1; i < vertices.Size(); ++i) {
        const kzVec3d& p = vertices.GetAt(i)->m_Position;
        if (p.x() > maxx) maxx = static_cast<T>(p.x());
        if (p.x() < minx) minx = static_cast<T>(p.x());
        if (p.y() > maxy) maxy = static_cast<T>(p.y());
        if (p.y() < miny) miny = static_cast<T>(p.y());
        if (p.z() > maxz) maxz = static_cast<T>(p.z());
        if (p.z() < minz) minz = static_cast<T>(p.z());
    }
    const T largest = std::max(maxx - minx, std::max(maxy - miny, maxz - minz));
    Unit<T> unit;
    unit.cx = (maxx + minx) / T(2);
    unit.cy = (maxy + miny) / T(2);
    unit.cz = (maxz + minz) / T(2);
    // All vertices at one point: there is no size to scale, only move.
    unit.scale = largest > T(0) ? T(2) / largest : T(1);
    unit.finite = std::isfinite(largest) && std::isfinite(unit.cx) && std::isfinite(unit.cy) &&
                  std::isfinite(unit.cz) && std::isfinite(unit.scale);
    return unit;
}

template <class T>
void ApplyUnit(CDSList<CBrepVertex*>& vertices, const Unit<T>& unit) {
    for (int i = 0; i < vertices.Size(); ++i) {
        kzVec3d& p = vertices.GetAt(i)->m_Position;
        const T x = (static_cast<T>(p.x()) - unit.cx) * unit.scale;
        const T y = (static_cast<T>(p.y()) - unit.cy) * unit.scale;
        const T z = (static_cast<T>(p.z()) - unit.cz) * unit.scale;
        p = kzVec3d(x, y, z);
    }
}

}  // namespace

float CMANBrepElementManager::NormalizeSolid(CBrepSolid* solid, float* cx, float* cy, float* cz) {
    GS_ASSERT(solid != nullptr);
    *cx = *cy = *cz = 0.0f;
    if (!solid || solid->m_VertexList.Size() == 0) return 1.0f;  // nothing to measure
    NoteModelChange();

    CDSList<CBrepVertex*>& vertices = solid->m_VertexList;
    const Unit<float> single = MeasureUnit<float>(vertices);
    if (single.finite) {
        ApplyUnit(vertices, single);
        *cx = single.cx;
        *cy = single.cy;
        *cz = single.cz;
        return single.scale;
    }
    // Extents beyond the float range (-3e38 to 3e38 spans 6e38), or so small
    // that 2 / extent overflows: single precision would turn finite positions
    // into infinities or NaN, so this solid is measured and moved in double.
    const Unit<double> wide = MeasureUnit<double>(vertices);
    ApplyUnit(vertices, wide);
    *cx = static_cast<float>(wide.cx);
    *cy = static_cast<float>(wide.cy);
    *cz = static_cast<float>(wide.cz);
    return static_cast<float>(wide.scale);
}

void CMANBrepElementManager::CopySolid(CBrepSolid* src, CBrepSolid* dst) {
    GS_ASSERT(src != nullptr && dst != nullptr);
    if (!src || !dst) return;

    // Source vertex ID -> index in the source's vertex list, so each corner
    // finds its copy directly.
    std::vector<int> indexOf(m_VertexList.Size(), -1);
    for (int i = 0; i < src->m_VertexList.Size(); ++i) {
        CBrepVertex* v = src->m_VertexList.GetAt(i);
        if (v && v->m_ID < indexOf.size()) indexOf[v->m_ID] = static_cast<int>(i);
    }
    // Every corner must be one of the source's own vertices; check before
    // creating anything.
    for (int f = 0; f < src->m_FaceList.Size(); ++f) {
        CBrepFace* face = src->m_FaceList.GetAt(f);
        for (int l = 0; l < face->m_LoopList.Size(); ++l) {
            CBrepHalfEdge* first = face->m_LoopList.GetAt(l)->m_FirstHalfEdge;
            CBrepHalfEdge* h = first;
            if (!h) continue;
            do {
                const bool known = h->m_Vertex && h->m_Vertex->m_ID < indexOf.size() &&
                                   indexOf[h->m_Vertex->m_ID] >= 0;
                GS_ASSERT(known);
                if (!known) return;
                h = h->m_Next;
            } while (h && h != first);
        }
    }

    const int vertexCount = src->m_VertexList.Size();
    const int base = dst->m_VertexList.Size();
    for (int i = 0; i < vertexCount; ++i) {
        CBrepVertex* v = CreateVertex();
        if (CBrepVertex* s = src->m_VertexList.GetAt(i)) v->m_Position = s->m_Position;
        dst->m_VertexList.Add(v);
    }
    for (int f = 0; f < src->m_FaceList.Size(); ++f) {
        CBrepFace* sourceFace = src->m_FaceList.GetAt(f);
        CBrepFace* face = CreateFace();
        dst->m_FaceList.Add(face);
        face->m_Solid = dst;
        for (int l = 0; l < sourceFace->m_LoopList.Size(); ++l) {
            CBrepLoop* loop = CreateLoop();
            face->m_LoopList.Add(loop);
            loop->m_Face = face;
            CBrepHalfEdge* first = sourceFace->m_LoopList.GetAt(l)->m_FirstHalfEdge;
            CBrepHalfEdge* s = first;
            if (!s) continue;
            do {
                CBrepHalfEdge* h = CreateHalfEdge();
                CBrepVertex* v = dst->m_VertexList.GetAt(base + indexOf[s->m_Vertex->m_ID]);
                h->m_Vertex = v;
                v->m_HalfEdge = h;
                h->m_Loop = loop;
                CBrepHalfEdge* head = loop->m_FirstHalfEdge;
                if (!head) {
                    loop->m_FirstHalfEdge = h;
                    h->m_Prev = h->m_Next = h;
                } else {
                    h->m_Prev = head->m_Prev;
                    h->m_Next = head;
                    head->m_Prev->m_Next = h;
                    head->m_Prev = h;
                }
                s = s->m_Next;
            } while (s && s != first);
        }
    }
    LinkEdges(*this, dst, false);
}

CBrepEdge* CMANBrepElementManager::GetEdgeByVertices(uint32_t a, uint32_t b) {
    CBrepVertex* va = FindVertex(a);
    CBrepVertex* vb = FindVertex(b);
    CBrepEdge* found = nullptr;
    bool matched = false;
    if (va && vb) {
        CBrepHalfEdge* start = va->m_HalfEdge;
        uint32_t target = b;
        if (!start) {
            start = vb->m_HalfEdge;
            target = a;
        }
        // Neither vertex has a half-edge: there is nothing to turn around.
        if (start) {
            brep::RotateAroundVertex(start, [&](CBrepHalfEdge* h) {
                if (h->m_Next->m_Vertex->m_ID != target) return false;
                found = h->m_Edge;
                matched = true;
                return true;
            });
        }
    }
    if (!matched) std::cout << "V1 ID: " << a << "\n" << "V2 ID: " << b << std::endl;
    return found;
}

CBrepEdge* CMANBrepElementManager::FindEdgeInFace(CBrepFace* face, uint32_t a, uint32_t b) {
    GS_ASSERT(face != nullptr);
    if (!face) return nullptr;
    for (int l = 0; l < face->m_LoopList.Size(); ++l) {
        CBrepHalfEdge* first = face->m_LoopList.GetAt(l)->m_FirstHalfEdge;
        CBrepHalfEdge* h = first;
        if (!h) continue;
        do {
            const uint32_t from = h->m_Vertex->m_ID;
            const uint32_t to = h->m_Next->m_Vertex->m_ID;
            if ((from == a && to == b) || (from == b && to == a)) return h->m_Edge;
            h = h->m_Next;
        } while (h && h != first);
    }
    return nullptr;
}
