#include "processing/IASubLOOPCommand.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/Debug.h"

namespace {

void PrintBorder() { std::fputs("boudary!\n", stdout); }

// New places of the model's vertices, in vertex-list order, from the
// unrefined mesh. A vertex whose fan cannot be walked keeps its place.
// fansWalked counts the half-edges that the walks met, or is -1 when the walk
// of a vertex with a half-edge failed: every corner is met exactly once when
// each vertex has one fan.
std::vector<kzVec3d> VertexPoints(CBrepSolid* model, int maxSteps, int64_t& fansWalked) {
    CDSList<CBrepVertex*>& vertices = model->GetVertexList();
    std::vector<kzVec3d> points;
    points.reserve(vertices.Size());
    fansWalked = 0;
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const CIASubCommand::VertexFan fan = CIASubCommand::WalkVertexFan(v, maxSteps);
        const kzVec3d& p = v->m_Position;
        if (!fan.valid) {
            // An isolated vertex has no corner to miss.
            if (v->m_HalfEdge) fansWalked = -1;
            points.push_back(p);
            continue;
        }
        if (fansWalked >= 0) fansWalked += fan.outgoing;
        if (fan.border) {
            PrintBorder();
            points.push_back(CIASubCommand::BorderVertexPoint(p, fan.borderA->m_Position,
                                                              fan.borderB->m_Position));
        } else {
            points.push_back(CIASubCommand::InteriorVertexPoint(p, fan.neighbourSum, fan.valence));
        }
    }
    return points;
}

// Edge points of the model's edges, in edge-list order. Entries of edges
// without a first half-edge are not used.
std::vector<kzVec3d> EdgePoints(CBrepSolid* model) {
    CDSList<CBrepEdge*>& edges = model->GetEdgeList();
    std::vector<kzVec3d> points(edges.Size());
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        GS_ASSERT(e->m_HalfEdge1);
        if (!e->m_HalfEdge1) continue;
        if (!e->m_HalfEdge2) PrintBorder();
        points[i] = CIASubCommand::EdgePoint(e);
    }
    return points;
}

// Whether every edge was split.
bool SplitEdges(CACTEuler& euler, CBrepSolid* model, const std::vector<kzVec3d>& points) {
    CDSList<CBrepEdge*>& edges = model->GetEdgeList();
    const int count = static_cast<int>(points.size());
    bool all = true;
    for (int i = 0; i < count; ++i) {
        CBrepEdge* e = edges.GetAt(i);
        if (!e->m_HalfEdge1) {
            all = false;
            continue;
        }
        uint32_t newVertex = 0;
        all = euler.LSplitEdge(e->m_HalfEdge1, e->m_HalfEdge2, newVertex, points[i]) && all;
    }
    return all;
}

// After the splits a ring alternates between half-edges leaving old vertices
// and half-edges leaving new ones, from the loop's first half-edge. Each cut
// leaves the corner triangle at h's start in the face being cut and hands the
// rest of the ring to a new face, which the next cut works on; the cut does
// not touch the ring ahead of h, so the next corner is read just before it.
// Returns the number of corners the ring had before the splits, or -1 when
// the ring was not cut in full.
int CutCorners(CACTEuler& euler, CBrepSolid* model, CBrepLoop* loop, int maxRing) {
    CBrepHalfEdge* first = loop->m_FirstHalfEdge;
    if (!first) return -1;
    int ring = 0;
    CBrepHalfEdge* h = first;
    do {
        h = h->m_Next;
        ++ring;
    } while (h && h != first && ring <= maxRing);
    if (h != first || ring % 2 != 0 || ring < 4) return -1;

    for (int corner = 0; corner < ring / 2; ++corner) {
        CBrepHalfEdge* next = h->m_Next->m_Next;
        uint32_t newFace = 0;
        if (!euler.LMef(model, h->m_Next, h->m_Prev, newFace)) return -1;
        h = next;
    }
    return ring / 2;
}

// The corners of the unrefined faces that were cut, or -1 when a ring was not
// cut in full or a face has more than one loop.
int64_t CutFaces(CACTEuler& euler, CBrepSolid* model) {
    CDSList<CBrepFace*>& faces = model->GetFaceList();
    const int count = faces.Size();
    const int maxRing = 2 * model->GetEdgeList().Size();
    int64_t corners = 0;
    for (int f = 0; f < count; ++f) {
        CDSInlineList<CBrepLoop*>& loops = faces.GetAt(f)->GetLoopList();
        if (loops.Size() != 1) corners = -1;
        for (int l = 0; l < loops.Size(); ++l) {
            const int cut = CutCorners(euler, model, loops.GetAt(l), maxRing);
            corners = cut < 0 || corners < 0 ? -1 : corners + cut;
        }
    }
    return corners;
}

// Room in the manager's and the model's lists for the hidden copy and what
// one step adds, so that no list is moved while it grows. The copy has the
// model's vertices, faces (with a loop each), edges and corners (at most two
// per edge, a half-edge each); the step adds per edge a vertex, an edge and
// two half-edges, per corner a face, a loop, an edge and two half-edges.
void ReserveForStep(CMANBrepElementManager& manager, CBrepSolid* model) {
    const int vertices = model->GetVertexList().Size();
    const int faces = model->GetFaceList().Size();
    const int edges = model->GetEdgeList().Size();
    const int64_t corners = 2 * int64_t(edges);
    auto grow = [](auto& list, int64_t more) {
        list.Reserve(static_cast<int>(std::min<int64_t>(list.Size() + more, INT32_MAX)));
    };
    grow(manager.GetVertexList(), int64_t(vertices) + edges);
    grow(manager.GetEdgeList(), 2 * int64_t(edges) + corners);
    grow(manager.GetHalfEdgeList(), corners + 2 * (edges + corners));
    grow(manager.GetFaceList(), faces + corners);
    grow(manager.GetLoopList(), faces + corners);
    grow(model->GetVertexList(), edges);
    grow(model->GetEdgeList(), int64_t(edges) + corners);
    grow(model->GetFaceList(), corners);
}

}  // namespace

CIASubLOOPCommand::CIASubLOOPCommand() = default;

CIASubLOOPCommand::~CIASubLOOPCommand() = default;

void CIASubLOOPCommand::Undo() {}

void CIASubLOOPCommand::KeepHiddenCopy(CBrepSolid* model) {
    CBrepSolid* copy = m_pElementManager->CreateSolid();
    CSceneLeaf* leaf = m_pSceneManager->CreateLeaf();
    m_pElementManager->CopySolid(model, copy);
    m_pSceneManager->GetRoot()->AddChild(leaf);
    leaf->SetSolid(copy);
    // The copy is never drawn: the renderer draws a visible leaf's edges
    // whatever its solid's flag, so the leaf is hidden too.
    copy->SetVisible(false);
    leaf->SetVisible(false);
}

void CIASubLOOPCommand::Execute() {
    CBrepSolid* model = FindModel();
    if (!model) return;
    ReserveForStep(*m_pElementManager, model);
    KeepHiddenCopy(model);
    CACTEuler euler(m_pElementManager);

    const int maxSteps = 2 * model->GetEdgeList().Size();
    int64_t fansWalked = 0;
    const std::vector<kzVec3d> vertexPoints = VertexPoints(model, maxSteps, fansWalked);
    const std::vector<kzVec3d> edgePoints = EdgePoints(model);
    const bool allSplit = SplitEdges(euler, model, edgePoints);

    CDSList<CBrepVertex*>& vertices = model->GetVertexList();
    for (size_t i = 0; i < vertexPoints.size(); ++i) vertices.GetAt(i)->SetPosition(vertexPoints[i]);

    const int64_t cornersCut = CutFaces(euler, model);
    // When every walk met every corner of its vertex (one fan each), every
    // edge was split and every face cut in full, each vertex of the refined
    // mesh has one fan too, and the normals can be gathered face by face.
    if (allSplit && fansWalked >= 0 && cornersCut == fansWalked)
        model->UpdateNormalsFaceByFace();
    else
        model->UpdateNormals();
}
