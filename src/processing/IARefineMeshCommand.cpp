#include "processing/IARefineMeshCommand.h"

#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "model/ACTEuler.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "platform/Debug.h"
#include "platform/MessageBox.h"
#include "processing/MeshChecks.h"
#include "processing/MeshSwapRoutines.h"
#include "processing/PrioritySwapLoop.h"

namespace {

// Swaps allowed per edge of the model before a run is taken to be cycling.
constexpr long long kSwapsPerEdge = 10;

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h->m_Loop->m_Face; }

// Whether a half-edge of the face's outer loop starts at the vertex.
bool OuterLoopHasCorner(CBrepFace* face, uint32_t vertex) {
    CBrepHalfEdge* first = face->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    CBrepHalfEdge* h = first;
    do {
        if (h->m_Vertex->GetID() == vertex) return true;
        h = h->m_Next;
    } while (h != first);
    return false;
}

// Every half-edge leaving v has a mate: v lies inside a closed region.
bool IsClosedAround(CBrepVertex* v) {
    if (!v || !v->m_HalfEdge) return false;
    return brep::RotateAroundVertex(v->m_HalfEdge, [](CBrepHalfEdge*) { return false; }) ==
           brep::RotationEnd::kClosed;
}

}  // namespace

CIARefineMeshCommand::CIARefineMeshCommand() = default;

CIARefineMeshCommand::~CIARefineMeshCommand() = default;

CBrepSolid* CIARefineMeshCommand::FindModel() const {
    if (!m_pSceneManager) return nullptr;
    CSceneGroup* root = m_pSceneManager->GetRoot();
    if (!root || root->GetChildren().Size() == 0) return nullptr;
    auto* leaf = dynamic_cast<CSceneLeaf*>(root->GetChildren().GetAt(0));
    return leaf ? leaf->GetSolid() : nullptr;
}

void CIARefineMeshCommand::Execute() {
    CBrepSolid* model = FindModel();
    if (!model || !m_pElementManager) return;
    m_pSolid = model;
    switch (m_nMode) {
    case 1:
        swapEdgesByStack();
        break;
    case 2:
        CollapseZeroLengthEdges();
        break;
    case 3:
        SwapEdgesMode3();
        break;
    default:
        break;
    }
    m_pSolid->UpdateNormals();
}

// ---- Priority-driven edge swap ------------------------------------------

void CIARefineMeshCommand::SwapEdgesMode3() { swapEdgesByStack(); }

void CIARefineMeshCommand::initializeEdgeStack() {
    if (!m_pSolid) return;
    meshops::CEdgePriorityPass pass;
    meshops::InitializeEdgeStack(m_EdgeStack, m_pSolid, [&pass](CBrepEdge* e) { return pass.Priority(e); });
}

double CIARefineMeshCommand::computeEdgePriority(CBrepEdge* e) {
    return meshops::ComputeEdgePriority(e);
}

CBrepEdge* CIARefineMeshCommand::swapEdge(CBrepEdge* e) {
    return meshops::SwapEdge(m_pElementManager, e);
}

CDSList<unsigned int> CIARefineMeshCommand::getEdgesForUpdate(CBrepEdge* e) {
    return meshops::GetEdgesForUpdate(e);
}

void CIARefineMeshCommand::updateEdgeStack(CDSList<unsigned int>& list) {
    meshops::UpdateEdgeStack(m_EdgeStack, list, [this](uint32_t id) {
        return computeEdgePriority(m_pElementManager->GetEdge(id));
    });
}

void CIARefineMeshCommand::swapEdgesByStack() {
    m_nSwaps = 0;
    m_EdgeStack.Clear();
    if (!m_pSolid || !m_pElementManager) return;
    initializeEdgeStack();
    const long long limit = m_nSwapLimit > 0 ? m_nSwapLimit
                                             : kSwapsPerEdge * m_pSolid->GetEdgeList().Size();
    m_nSwaps = meshops::RunPrioritySwaps(*this, m_pElementManager, m_pSolid, m_EdgeStack, 0.0, limit,
                                         "Optimize", [] {});
}

// ---- Zero-length edges ----------------------------------------------------

void CIARefineMeshCommand::CollapseZeroLengthEdges() {
    if (!m_pSolid || !m_pElementManager) return;
    CDSList<CBrepEdge*>& edges = m_pSolid->GetEdgeList();
    // A collapse keeps the other vertices' fans as they are.
    m_SeveralFans = meshops::VerticesWithSeveralFans(m_pSolid);
    // The size is read again at every step: a collapse takes three edges out
    // of the list, and the later ones move down.
    for (int i = 0; i < edges.Size(); ++i) {
        CBrepEdge* e = edges.GetAt(i);
        if (!e->m_HalfEdge1 || !e->m_HalfEdge2) continue;
        if (e->m_HalfEdge1->m_Vertex->m_Position == e->m_HalfEdge2->m_Vertex->m_Position)
            CollapseZeroLengthEdge(e);
    }
    m_SeveralFans.clear();
}

bool CIARefineMeshCommand::CanCollapseEdge(CBrepEdge* e) { return meshops::CanCollapseEdge(e); }

bool CIARefineMeshCommand::CollapseZeroLengthEdge(CBrepEdge* e) {
    GS_ASSERT(e && e->m_HalfEdge1);
    GS_ASSERT(e && e->m_HalfEdge2);
    if (!m_pElementManager || !e || !e->m_HalfEdge1 || !e->m_HalfEdge2) return false;
    CBrepHalfEdge* h1 = e->m_HalfEdge1;
    CBrepHalfEdge* h2 = e->m_HalfEdge2;
    // b goes: at a border, beside a face that is no triangle or with a
    // second fan it would leave merged faces or half-edges starting at it.
    // Outside CollapseZeroLengthEdges the vertices with several fans are
    // found here.
    const std::vector<char> severalFans =
        m_SeveralFans.empty() ? meshops::VerticesWithSeveralFans(FaceOf(h1)->m_Solid) : std::vector<char>();
    if (!meshops::CanContractEdge(e, h2->m_Vertex, m_SeveralFans.empty() ? severalFans : m_SeveralFans))
        return false;

    // f2 absorbs the face across (d, b), f1 the one across (b, c); then the
    // edge itself contracts into a, which keeps its position.
    return meshops::ContractEdge(m_pElementManager, FaceOf(h1)->m_Solid, h2->m_Prev, h1->m_Next, h1,
                                 h2);
}

// ---- Routines that Execute does not call ----------------------------------

void CIARefineMeshCommand::CollapseFace(CBrepFace* pFace) {
    if (!pFace || !m_pElementManager || pFace->m_LoopList.Size() == 0) return;
    CBrepHalfEdge* first = pFace->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    if (!first) return;
    // The walks below turn around each corner through the mates.
    for (CBrepHalfEdge* h = first;;) {
        if (!IsClosedAround(h->m_Vertex)) return;
        h = h->m_Next;
        if (h == first) break;
    }

    CMANBrepElementManager& manager = *m_pElementManager;
    const uint32_t s = pFace->m_Solid->GetID();
    uint32_t fid = pFace->GetID();
    const kzVec3d centre = pFace->ComputeCentroid();
    CDSList<unsigned int> corners;
    CDSList<unsigned int> ring;
    CBrepHalfEdge* h = manager.GetFace(fid)->m_LoopList.GetAt(0)->m_FirstHalfEdge;
    do {
        corners.Add(h->m_Vertex->GetID());
        h = h->m_Next;
    } while (h != first);

    auto addToRing = [&](unsigned int w) {
        if (!corners.Contains(w) && !ring.Contains(w)) ring.Add(w);
    };
    CACTEuler euler(m_pElementManager);
    for (int i = 0; i < corners.Size(); ++i) {
        const unsigned int v = corners.GetAt(i);
        CBrepVertex* vertex = manager.GetVertex(v);
        CBrepHalfEdge* h0 = vertex->m_HalfEdge;
        h = h0->GetMate()->m_Next;
        // Every edge of the corner but h0's goes, merging the faces around it.
        while (h != h0) {
            CBrepHalfEdge* mate = h->GetMate();
            CBrepVertex* far = mate->m_Vertex;
            addToRing(far->GetID());
            if (vertex->m_HalfEdge == h) vertex->m_HalfEdge = mate->m_Next;
            if (far->m_HalfEdge == mate) far->m_HalfEdge = h->m_Next;
            fid = FaceOf(h)->GetID();
            h = mate->m_Next;
            euler.Kef(s, fid, v, far->GetID());
        }
        // The last edge goes with the corner itself.
        CBrepHalfEdge* mate = h0->GetMate();
        CBrepVertex* far = mate->m_Vertex;
        addToRing(far->GetID());
        if (far->m_HalfEdge == mate) far->m_HalfEdge = h0->m_Next;
        fid = FaceOf(h0)->GetID();
        euler.Kev(s, fid, far->GetID(), v);
    }
    if (ring.Size() <= 1) return;

    // A fan from a new vertex at the centroid to every vertex around the hole.
    uint32_t centreVertex = 0;
    euler.MevInFace(s, fid, ring.GetAt(0), centreVertex, centre);
    for (int i = 1; i < ring.Size(); ++i) {
        const unsigned int r = ring.GetAt(i);
        CBrepHalfEdge* start = manager.GetVertex(centreVertex)->m_HalfEdge;
        CBrepHalfEdge* g = start;
        CBrepFace* chosen = nullptr;
        do {
            CBrepFace* face = FaceOf(g);
            chosen = face;
            if (OuterLoopHasCorner(face, r)) break;
            g = g->GetMate()->m_Next;
        } while (g != start);
        uint32_t newFace = 0;
        euler.MefByVertices(s, chosen->GetID(), newFace, r, centreVertex);
    }
}

void CIARefineMeshCommand::SwapEdges() {
    meshops::SwapEdges(m_pElementManager, m_pSolid, meshops::SweepLines::kPlain);
}

bool CIARefineMeshCommand::NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2) {
    return meshops::NeedSwapEdge(he1, he2);
}

bool CIARefineMeshCommand::IsProjectionInTriangle(kzVec3d p, const kzVec3d triangle[3], kzVec3d n) {
    return meshops::IsProjectionInTriangle(p, triangle, n);
}

bool CIARefineMeshCommand::CheckSelfIntersection(CBrepSolid* pSolid) {
    double defect = 0.0;
    const bool passed = meshops::CheckSelfIntersection(pSolid, &defect);
    char text[64];
    std::snprintf(text, sizeof text, "%f", defect);
    platform::AppMessageBox(text, platform::kMbOk);
    return passed;
}
