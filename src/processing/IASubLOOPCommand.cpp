#include "processing/IASubLOOPCommand.h"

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
std::vector<kzVec3d> VertexPoints(CBrepSolid* model, int maxSteps) {
    CDSList<CBrepVertex*>& vertices = model->GetVertexList();
    std::vector<kzVec3d> points;
    points.reserve(vertices.Size());
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const CIASubCommand::VertexFan fan = CIASubCommand::WalkVertexFan(v, maxSteps);
        const kzVec3d& p = v->m_Position;
        if (!fan.valid) {
            points.push_back(p);
        } else if (fan.border) {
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

void SplitEdges(CACTEuler& euler, CBrepSolid* model, const std::vector<kzVec3d>& points) {
    CDSList<CBrepEdge*>& edges = model->GetEdgeList();
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        CBrepEdge* e = edges.GetAt(i);
        if (!e->m_HalfEdge1) continue;
        uint32_t newVertex = 0;
        euler.LSplitEdge(e->m_HalfEdge1, e->m_HalfEdge2, newVertex, points[i]);
    }
}

// After the splits a ring alternates between half-edges leaving old vertices
// and half-edges leaving new ones, from the loop's first half-edge. Each cut
// leaves the corner triangle at h's start in the face being cut and hands the
// rest of the ring to a new face, which the next cut works on.
void CutCorners(CACTEuler& euler, CBrepSolid* model, CBrepLoop* loop) {
    CBrepHalfEdge* first = loop->m_FirstHalfEdge;
    if (!first) return;
    const int maxRing = 2 * model->GetEdgeList().Size();
    int ring = 0;
    CBrepHalfEdge* h = first;
    do {
        h = h->m_Next;
        ++ring;
    } while (h && h != first && ring <= maxRing);
    if (h != first || ring % 2 != 0 || ring < 4) return;

    std::vector<CBrepHalfEdge*> corners;
    do {
        h = h->m_Next->m_Next;
        corners.push_back(h);
    } while (h != first);

    h = first;
    for (CBrepHalfEdge* next : corners) {
        uint32_t newFace = 0;
        if (!euler.LMef(model, h->m_Next, h->m_Prev, newFace)) return;
        h = next;
    }
}

void CutFaces(CACTEuler& euler, CBrepSolid* model) {
    CDSList<CBrepFace*>& faces = model->GetFaceList();
    const int count = faces.Size();
    for (int f = 0; f < count; ++f) {
        CBrepFace* face = faces.GetAt(f);
        for (int l = 0; l < face->GetLoopList().Size(); ++l) {
            CutCorners(euler, model, face->GetLoopList().GetAt(l));
        }
    }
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
    KeepHiddenCopy(model);
    CACTEuler euler(m_pElementManager);

    const int maxSteps = 2 * model->GetEdgeList().Size();
    const std::vector<kzVec3d> vertexPoints = VertexPoints(model, maxSteps);
    const std::vector<kzVec3d> edgePoints = EdgePoints(model);
    SplitEdges(euler, model, edgePoints);

    CDSList<CBrepVertex*>& vertices = model->GetVertexList();
    for (size_t i = 0; i < vertexPoints.size(); ++i) vertices.GetAt(i)->SetPosition(vertexPoints[i]);

    CutFaces(euler, model);
    model->UpdateNormals();
}
