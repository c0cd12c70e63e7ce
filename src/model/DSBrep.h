#pragma once
// Half-edge boundary representation: solid -> faces -> loops -> rings of
// half-edges; each half-edge starts at a vertex and shares an edge with its
// mate on the neighbouring face.
//
// Elements are created, numbered and deleted only by CMANBrepElementManager;
// builders and Euler operators link them through the public fields (the
// accessors return references so callers can set links through them too).
// No destructor touches another element. The manager destroys each element
// as its own type, so the classes carry no virtual destructor: a million-face
// model holds some seven million elements, and every byte of each is a byte
// of memory to touch.

#include <cstdint>

#include "math/DSInlineList.h"
#include "math/DSList.h"
#include "math/kzVec2f.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"

class CMaterial;

// Element IDs: index in the manager's per-type list OR'ed with a type code in
// the top four bits.
namespace brep {
constexpr uint32_t kTypeMask = 0xF0000000u;
constexpr uint32_t kVertexType = 0x00000000u;
constexpr uint32_t kHalfEdgeType = 0x20000000u;
constexpr uint32_t kEdgeType = 0x80000000u;
constexpr uint32_t kLoopType = 0xA0000000u;
constexpr uint32_t kFaceType = 0xC0000000u;
constexpr uint32_t kSolidType = 0xE0000000u;
constexpr uint32_t kNoType = 0xF0000000u;

// ID & kTypeMask when that is one of the six codes, else kNoType.
uint32_t TypeOf(uint32_t id);
// The index part of an ID of the given type (the type code's bits cleared).
inline uint32_t IndexOf(uint32_t id, uint32_t type) { return id & ~type; }
}  // namespace brep

class CBrepElement {
public:
    uint32_t m_ID = 0;
    bool m_Selected = false;

    uint32_t GetID() const { return m_ID; }
    void SetID(uint32_t id) { m_ID = id; }
    bool IsSelected() const { return m_Selected; }
    void SetSelected(bool selected) { m_Selected = selected; }
};

class CBrepVertex : public CBrepElement {
public:
    kzVec3d m_Position;
    kzVec3d m_Normal;
    CBrepHalfEdge* m_HalfEdge = nullptr;  // one half-edge leaving it; null: isolated
    int m_Valence = 0;
    uint32_t m_ListPosition = dslist::kNoPosition;  // kept by its solid's vertex list


    kzVec3d& GetPosition() { return m_Position; }
    void SetPosition(kzVec3d position) { m_Position = position; }
    kzVec3d& GetNormal() { return m_Normal; }
    void SetNormal(kzVec3d normal) { m_Normal = normal; }
    CBrepHalfEdge*& GetHalfEdge() { return m_HalfEdge; }
    int GetValence() const { return m_Valence; }

    // Normalised sum of the stored normals of the faces around the vertex;
    // stays (0, 0, 0) when they cancel out.
    kzVec3d ComputeNormal();
    // The last step of ComputeNormal for a sum gathered elsewhere.
    void SetNormalFromSum(kzVec3d sum);
    // Number of edges at the vertex: faces around it, plus one at a border.
    int ComputeValence();
};

class CBrepHalfEdge : public CBrepElement {
public:
    CBrepHalfEdge* m_Prev = nullptr;
    CBrepHalfEdge* m_Next = nullptr;
    kzVec2f m_TexCoord;
    CBrepVertex* m_Vertex = nullptr;  // start vertex
    CBrepEdge* m_Edge = nullptr;
    CBrepLoop* m_Loop = nullptr;


    CBrepHalfEdge*& GetPrev() { return m_Prev; }
    CBrepHalfEdge*& GetNext() { return m_Next; }
    CBrepVertex*& GetVertex() { return m_Vertex; }
    CBrepEdge*& GetEdge() { return m_Edge; }
    CBrepLoop*& GetLoop() { return m_Loop; }
    kzVec2f& GetTexCoord() { return m_TexCoord; }

    // The other half-edge of its edge; null on a border.
    CBrepHalfEdge* GetMate() const;

private:
    CBrepHalfEdge* MateByID() const;

public:
};

class CBrepEdge : public CBrepElement {
public:
    bool m_Marked = false;
    bool m_SplitMark = false;
    bool m_Boundary = false;  // beside the other flags: the edge stays 32 bytes
    int m_MidpointNumber = 0;
    uint32_t m_ListPosition = dslist::kNoPosition;  // kept by its solid's edge list
    CBrepHalfEdge* m_HalfEdge1 = nullptr;
    CBrepHalfEdge* m_HalfEdge2 = nullptr;  // null on a border edge


    CBrepHalfEdge*& GetHalfEdge1() { return m_HalfEdge1; }
    CBrepHalfEdge*& GetHalfEdge2() { return m_HalfEdge2; }
    void SetBoundary(bool boundary) { m_Boundary = boundary; }
    bool IsBoundary() const { return m_Boundary; }
};

// Every walk around a vertex asks for mates: the usual case, this half-edge
// being its edge's first, is answered without a call.
inline CBrepHalfEdge* CBrepHalfEdge::GetMate() const {
    if (m_Edge && m_Edge->m_HalfEdge1 == this) return m_Edge->m_HalfEdge2;
    return MateByID();
}

class CBrepLoop : public CBrepElement {
public:
    CBrepHalfEdge* m_FirstHalfEdge = nullptr;
    CBrepFace* m_Face = nullptr;


    CBrepHalfEdge*& GetFirstHalfEdge() { return m_FirstHalfEdge; }
    CBrepFace*& GetFace() { return m_Face; }
};

class CBrepFace : public CBrepElement {
public:
    CMaterial* m_Material = nullptr;  // not owned
    CDSInlineList<CBrepLoop*> m_LoopList;  // first: outer boundary; held in place
    kzVec3d m_Normal;
    CBrepSolid* m_Solid = nullptr;
    CDSList<int> m_PointList;
    int m_Mark = -1;
    uint32_t m_ListPosition = dslist::kNoPosition;  // kept by its solid's face list


    CDSInlineList<CBrepLoop*>& GetLoopList() { return m_LoopList; }
    kzVec3d& GetNormal() { return m_Normal; }
    CBrepSolid*& GetSolid() { return m_Solid; }
    CDSList<int>& GetPointList() { return m_PointList; }
    int GetMark() const { return m_Mark; }
    void SetMark(int mark) { m_Mark = mark; }

    // Normal of the first three corners of the outer loop (right-hand rule),
    // normalised unless it is the zero vector.
    kzVec3d ComputeNormal();
    // Average of the outer loop's corner positions.
    kzVec3d ComputeCentroid() const;
};

class CBrepSolid : public CBrepElement {
public:
    CMaterial* m_Material = nullptr;
    CDSList<CBrepFace*> m_FaceList;
    CDSList<CBrepEdge*> m_EdgeList;
    CDSList<CBrepVertex*> m_VertexList;
    bool m_Visible = true;

    // Euler operators take elements out of these lists one at a time.
    CBrepSolid()
    {
        m_FaceList.KeepPositions();
        m_EdgeList.KeepPositions();
        m_VertexList.KeepPositions();
    }

    CDSList<CBrepFace*>& GetFaceList() { return m_FaceList; }
    CDSList<CBrepEdge*>& GetEdgeList() { return m_EdgeList; }
    CDSList<CBrepVertex*>& GetVertexList() { return m_VertexList; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }

    // Face normals, then vertex normals; isolated vertices keep theirs.
    void UpdateNormals();
    // The same normals gathered face by face, without turning around each
    // vertex: several times faster on a large model, whose vertices' turns
    // jump all over memory. Equal to UpdateNormals (up to the order of each
    // vertex's sum) only when the faces around every vertex with a
    // half-edge form one fan, which the caller must know: a turn sees one
    // fan only, this pass every face at the vertex.
    void UpdateNormalsFaceByFace();
    // Writes the consistency report to stdout, flags border edges and
    // returns whether V + F - E == 2.
    bool CheckConsistency();
    // Gives every face, then the solid, the material.
    void SetMaterial(CMaterial* material);
};

namespace brep {

// The most steps a turn around one vertex can take: each half-edge of the
// solid of h's face once (twice its edges), plus one.
int TurnLimit(const CBrepHalfEdge* h);

// Counts the steps of a turn around a vertex. On a sound model a turn meets
// each half-edge leaving the vertex once; on a broken one (mates running the
// same way, a half-edge its edge does not list) it can circle without ever
// getting back to its start. Past TurnLimit such a turn is given up: the
// walker treats it as ending at a border. The limit is looked up only once a
// turn grows longer than any sound vertex usually has.
class TurnGuard {
public:
    explicit TurnGuard(const CBrepHalfEdge* start) : m_Start(start) {}
    // Counts one step; true once the turn has gone on too long.
    bool Exceeded() {
        if (++m_Steps <= kShortTurn) return false;
        if (m_Limit == 0) m_Limit = TurnLimit(m_Start);
        return m_Steps > m_Limit;
    }

private:
    static constexpr int kShortTurn = 64;
    const CBrepHalfEdge* m_Start;
    int m_Steps = 0;
    int m_Limit = 0;
};

// The walk around a vertex: from start (a half-edge leaving the vertex) it
// turns forward through mate->next; at a border it restarts from start and
// turns backward through prev->mate. visit(h) is called for every half-edge
// met and returns true to stop the walk early. The result tells how the walk
// ended: kClosed back at start, kBorder on a null mate (or a turn that never
// gets back, see TurnGuard), kStopped by visit.
enum class RotationEnd { kClosed, kBorder, kStopped };

template <class Visit>
RotationEnd RotateAroundVertex(CBrepHalfEdge* start, Visit&& visit) {
    if (!start) return RotationEnd::kBorder;
    CBrepHalfEdge* h = start;
    bool forward = true;
    TurnGuard guard(start);
    for (;;) {
        if (visit(h)) return RotationEnd::kStopped;
        if (guard.Exceeded()) return RotationEnd::kBorder;
        if (forward) {
            CBrepHalfEdge* mate = h->GetMate();
            if (mate) {
                h = mate->m_Next;
            } else {
                h = start->m_Prev ? start->m_Prev->GetMate() : nullptr;
                forward = false;
            }
        } else {
            h = h->m_Prev ? h->m_Prev->GetMate() : nullptr;
        }
        if (!h) return RotationEnd::kBorder;
        if (h == start) return RotationEnd::kClosed;
    }
}

}  // namespace brep
