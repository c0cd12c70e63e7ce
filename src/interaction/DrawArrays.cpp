/*
 * Turns a B-rep solid into flat float arrays for OpenGL draw calls and caches them per solid
 * between frames. Each face ring is fanned into triangles, and runs split the corners by material
 * or by texture. Edges and points get positions and colours, plus extra arrays for boundary edges
 * and selected vertices. BeginFrame drops what the element manager's revisions make stale. Faces,
 * Textured, Edges and Points build a part on demand and mark it used. EndFrame frees every part
 * not asked for in that frame.
 */
#include "interaction/DrawArrays.h"

#include <climits>
#include <new>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/Material.h"

namespace drawing {

CBrepHalfEdge* OuterRing(CBrepFace* face)
{
    // The face's first loop is taken as its outer ring; a face with no loops, or a null first
    // loop, has none.
    CDSInlineList<CBrepLoop*>& loops = face->GetLoopList();
    if (loops.Size() == 0 || !loops.GetAt(0))
        return nullptr;
    return loops.GetAt(0)->GetFirstHalfEdge();
}

bool EdgeEnds(CBrepEdge* edge, CBrepVertex*& a, CBrepVertex*& b)
{
    CBrepHalfEdge* h1 = edge->GetHalfEdge1();
    CBrepHalfEdge* h2 = edge->GetHalfEdge2();
    if (!h1 && !h2)
        return false;
    // Each end comes from its own half-edge's vertex when that exists, otherwise from the vertex
    // of the twin's next half-edge. With only h1, a is h1's vertex and b is the vertex after it.
    a = h1 ? h1->GetVertex() : (h2->GetNext() ? h2->GetNext()->GetVertex() : nullptr);
    b = h2 ? h2->GetVertex() : (h1->GetNext() ? h1->GetNext()->GetVertex() : nullptr);
    return a && b;
}

}  // namespace drawing

namespace {

enum Part : uint8_t { kFaces = 1, kTextured = 2, kEdges = 4, kPoints = 8 };

// Immediate mode hands OpenGL doubles that it keeps as floats: the same
// rounding here, stored straight into float memory (no double in between
// for the optimiser to keep instead).
void Put(std::vector<float>& to, const kzVec3d& p)
{
    to.push_back(static_cast<float>(p.x()));
    to.push_back(static_cast<float>(p.y()));
    to.push_back(static_cast<float>(p.z()));
}

// Starts a run for key unless the last one has it.
void Extend(std::vector<CDrawRun>& runs, void* key, int first, int count)
{
    if (count == 0)
        return;
    // Consecutive faces with the same key share one run. After {m, 0, 6}, Extend(runs, m, 6, 3)
    // makes it {m, 0, 9}, while another key opens {key, 9, 3}.
    if (runs.empty() || runs.back().pKey != key)
        runs.push_back({key, first, 0});
    runs.back().nCount += count;
}

// The corners of the face's outer ring into ring (empty without a ring).
void RingOf(CBrepFace* face, std::vector<CBrepHalfEdge*>& ring)
{
    ring.clear();
    CBrepHalfEdge* first = face ? drawing::OuterRing(face) : nullptr;
    if (!first)
        return;
    CBrepHalfEdge* h = first;
    // The walk stops on returning to the first half-edge or at a null next.
    do {
        ring.push_back(h);
        h = h->GetNext();
    } while (h && h != first);
}

// Calls corner(h) for the corners of the ring's triangles, and returns how
// many it called it for. A triangle keeps its corners' order; a larger ring
// is split as the rasteriser splits a polygon, into (i, i + 1, 0).
template <class Corner>
int Fan(const std::vector<CBrepHalfEdge*>& ring, Corner&& corner)
{
    const int n = static_cast<int>(ring.size());
    if (n == 3) {
        corner(ring[0]);
        corner(ring[1]);
        corner(ring[2]);
        return 3;
    }
    for (int i = 1; i + 1 < n; ++i) {
        corner(ring[i]);
        corner(ring[i + 1]);
        corner(ring[0]);
    }
    // A ring of 4 gives (1, 2, 0) and (2, 3, 0), which is 6 corners, or 3 * (4 - 2). Fewer than 3
    // corners give 0.
    return n < 3 ? 0 : 3 * (n - 2);
}

// Corners a draw call can count.
bool Countable(const std::vector<float>& positions)
{
    // Draw calls take the corner count as an int, so more than INT_MAX corners cannot come from
    // the arrays.
    return positions.size() / 3 <= static_cast<std::size_t>(INT_MAX);
}

// Every face's triangles into positions, corner(face, h) adding what else
// each corner carries; runs change with key(face).
template <class Corner, class Key>
void FanFaces(CBrepSolid* solid, std::vector<float>& positions, std::vector<CDrawRun>& runs,
              Corner&& corner, Key&& key)
{
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    positions.reserve(9 * static_cast<std::size_t>(faces.Size()));
    std::vector<CBrepHalfEdge*> ring;
    for (int i = 0; i < faces.Size(); ++i) {
        CBrepFace* face = faces.GetAt(i);
        RingOf(face, ring);
        // This face's first corner index, taken before Fan appends its corners.
        const int first = static_cast<int>(positions.size() / 3);
        const int count = Fan(ring, [&](CBrepHalfEdge* h) {
            Put(positions, h->GetVertex()->GetPosition());
            corner(face, h);
        });
        // A null face adds no corners, and its key is never asked for.
        if (face)
            Extend(runs, key(face), first, count);
    }
}

std::unique_ptr<CFaceArrays> BuildFaces(CBrepSolid* solid, bool vertexNormals)
{
    auto arrays = std::make_unique<CFaceArrays>();
    arrays->bVertexNormals = vertexNormals;
    arrays->normals.reserve(9 * static_cast<std::size_t>(solid->GetFaceList().Size()));
    FanFaces(
        solid, arrays->positions, arrays->runs,
        [&](CBrepFace* face, CBrepHalfEdge* h) {
            // With face normals, all corners of a face get the same normal. bVertexNormals records
            // the choice so that Faces rebuilds when it changes.
            Put(arrays->normals, vertexNormals ? h->GetVertex()->GetNormal() : face->GetNormal());
        },
        [](CBrepFace* face) { return face->m_Material; });
    return Countable(arrays->positions) ? std::move(arrays) : nullptr;
}

std::unique_ptr<CTexturedArrays> BuildTextured(CBrepSolid* solid)
{
    auto arrays = std::make_unique<CTexturedArrays>();
    FanFaces(
        solid, arrays->positions, arrays->runs,
        [&](CBrepFace*, CBrepHalfEdge* h) {
            Put(arrays->normals, h->GetVertex()->GetNormal());
            // Texture coordinates come from the half-edge, so one vertex can carry different
            // coordinates in different faces.
            arrays->texCoords.push_back(h->GetTexCoord().x);
            arrays->texCoords.push_back(h->GetTexCoord().y);
        },
        [](CBrepFace* face) -> void* { return face->m_Material ? face->m_Material->GetTexture() : nullptr; });
    return Countable(arrays->positions) ? std::move(arrays) : nullptr;
}

uint8_t EdgeState(const CBrepEdge* edge)
{
    if (!edge)
        return 4;
    // Bit 0 is marked and bit 1 is boundary. The value 4 stands for a null edge and differs from
    // all four real combinations.
    return static_cast<uint8_t>((edge->m_Marked ? 1 : 0) | (edge->IsBoundary() ? 2 : 0));
}

std::unique_ptr<CEdgeArrays> BuildEdges(CBrepSolid* solid)
{
    auto arrays = std::make_unique<CEdgeArrays>();
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    arrays->positions.reserve(6 * static_cast<std::size_t>(edges.Size()));
    arrays->colours.reserve(6 * static_cast<std::size_t>(edges.Size()));
    arrays->states.reserve(edges.Size());
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* edge = edges.GetAt(i);
        // A state is kept for every entry, skipped ones included, so that states lines up with the
        // edge list's indices.
        arrays->states.push_back(EdgeState(edge));
        CBrepVertex* a = nullptr;
        CBrepVertex* b = nullptr;
        if (!edge || !drawing::EdgeEnds(edge, a, b))
            continue;
        Put(arrays->positions, a->GetPosition());
        Put(arrays->positions, b->GetPosition());
        const float red[3] = {1.0f, 0.0f, 0.0f};
        const float green[3] = {0.5f, 0.7f, 0.4f};
        const float* colour = edge->m_Marked ? red : green;
        arrays->colours.insert(arrays->colours.end(), colour, colour + 3);
        arrays->colours.insert(arrays->colours.end(), colour, colour + 3);
        // Boundary edges go a second time into borders.
        if (edge->IsBoundary()) {
            Put(arrays->borders, a->GetPosition());
            Put(arrays->borders, b->GetPosition());
        }
    }
    return Countable(arrays->positions) ? std::move(arrays) : nullptr;
}

std::unique_ptr<CPointArrays> BuildPoints(CBrepSolid* solid)
{
    auto arrays = std::make_unique<CPointArrays>();
    CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
    const kzVec3d zero(0, 0, 0);
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        if (!v)
            continue;
        Put(arrays->positions, v->GetPosition());
        // A vertex whose normal is still zero is drawn red; any other vertex is drawn white.
        const bool unset = v->GetNormal() == zero;
        arrays->colours.insert(arrays->colours.end(), {1.0f, unset ? 0.0f : 1.0f, unset ? 0.0f : 1.0f});
        // Selected positions live in the point arrays, which is why a selection change drops them
        // in BeginFrame.
        if (v->IsSelected())
            Put(arrays->selected, v->GetPosition());
    }
    return Countable(arrays->positions) ? std::move(arrays) : nullptr;
}

// The part in slot, built by build when missing or when stale says so; null
// when it cannot be had. A model too large for its arrays is still drawn,
// the slow way.
template <class T, class Build, class Stale>
const T* Ensure(std::unique_ptr<T>& slot, uint8_t& used, Part part, Build&& build, Stale&& stale)
{
    // The part counts as used even when it ends up null, so EndFrame keeps the solid's entry.
    used |= part;
    if (slot && !stale(*slot))
        return slot.get();
    slot.reset();
    try {
        slot = build();
    } catch (const std::bad_alloc&) {
        slot.reset();
    }
    return slot.get();
}

// Capacity, not size, so reserved memory counts too.
std::size_t Floats(const std::vector<float>& v) { return v.capacity() * sizeof(float); }

}  // namespace

bool CEdgeArrays::StatesMatch(CBrepSolid* solid) const
{
    CDSList<CBrepEdge*>& edges = solid->GetEdgeList();
    if (static_cast<std::size_t>(edges.Size()) != states.size())
        return false;
    for (int i = 0; i < edges.Size(); ++i) {
        if (EdgeState(edges.GetAt(i)) != states[i])
            return false;
    }
    return true;
}

void CDrawArrays::BeginFrame(const CMANBrepElementManager* elements)
{
    const uint64_t model = elements ? elements->GetModelRevision() : 0;
    const uint64_t selection = elements ? elements->GetSelectionRevision() : 0;
    // Another element manager or a new model revision can change any solid, so all arrays go. A
    // selection change alone drops only the point arrays.
    if (elements != m_pElements || model != m_nModelRevision) {
        m_Solids.clear();
    } else if (selection != m_nSelectionRevision) {
        for (auto& entry : m_Solids)
            entry.second.pPoints.reset();
    }
    m_pElements = elements;
    m_nModelRevision = model;
    m_nSelectionRevision = selection;
    // Reset so that this frame's calls alone decide what EndFrame keeps.
    for (auto& entry : m_Solids)
        entry.second.nUsed = 0;
}

void CDrawArrays::EndFrame()
{
    for (auto it = m_Solids.begin(); it != m_Solids.end();) {
        Solid& s = it->second;
        if (!(s.nUsed & kFaces))
            s.pFaces.reset();
        if (!(s.nUsed & kTextured))
            s.pTextured.reset();
        if (!(s.nUsed & kEdges))
            s.pEdges.reset();
        if (!(s.nUsed & kPoints))
            s.pPoints.reset();
        // A solid with no part asked for this frame loses its entry.
        it = s.nUsed ? std::next(it) : m_Solids.erase(it);
    }
}

void CDrawArrays::Clear()
{
    m_Solids.clear();
    m_pElements = nullptr;
}

const CFaceArrays* CDrawArrays::Faces(CBrepSolid* solid, bool vertexNormals)
{
    Solid& s = Of(solid);
    return Ensure(
        s.pFaces, s.nUsed, kFaces, [&] { return BuildFaces(solid, vertexNormals); },
        [&](const CFaceArrays& a) { return a.bVertexNormals != vertexNormals; });
}

const CTexturedArrays* CDrawArrays::Textured(CBrepSolid* solid)
{
    Solid& s = Of(solid);
    return Ensure(
        s.pTextured, s.nUsed, kTextured, [&] { return BuildTextured(solid); },
        [](const CTexturedArrays&) { return false; });
}

const CEdgeArrays* CDrawArrays::Edges(CBrepSolid* solid)
{
    Solid& s = Of(solid);
    return Ensure(
        s.pEdges, s.nUsed, kEdges, [&] { return BuildEdges(solid); },
        [&](const CEdgeArrays& a) { return !a.StatesMatch(solid); });
}

const CPointArrays* CDrawArrays::Points(CBrepSolid* solid)
{
    Solid& s = Of(solid);
    return Ensure(
        s.pPoints, s.nUsed, kPoints, [&] { return BuildPoints(solid); },
        [](const CPointArrays&) { return false; });
}

std::size_t CDrawArrays::Bytes() const
{
    // Counts reserved capacity of every cached array; edge states take one byte each.
    std::size_t bytes = 0;
    for (const auto& entry : m_Solids) {
        const Solid& s = entry.second;
        if (s.pFaces)
            bytes += Floats(s.pFaces->positions) + Floats(s.pFaces->normals);
        if (s.pTextured)
            bytes += Floats(s.pTextured->positions) + Floats(s.pTextured->normals) +
                     Floats(s.pTextured->texCoords);
        if (s.pEdges)
            bytes += Floats(s.pEdges->positions) + Floats(s.pEdges->colours) + Floats(s.pEdges->borders) +
                     s.pEdges->states.capacity();
        if (s.pPoints)
            bytes += Floats(s.pPoints->positions) + Floats(s.pPoints->colours) +
                     Floats(s.pPoints->selected);
    }
    return bytes;
}
