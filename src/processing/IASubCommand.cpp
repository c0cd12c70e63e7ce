/*
 * Holds the scene and element managers a subdivision command is given, finds the model as the
 * solid of the root's first leaf, and provides Loop's masks for placing vertices. WalkVertexFan
 * circles a vertex through the half-edges' mates, first forward and, on reaching a border,
 * backward, gathering what InteriorVertexPoint or BorderVertexPoint need. EdgePoint reads an
 * edge's two opposite corners from its half-edges' rings. Execute and Undo do nothing here.
 */
#include "processing/IASubCommand.h"

#include "model/DSBrep.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"

CIASubCommand::CIASubCommand() : m_pSceneManager(nullptr), m_pElementManager(nullptr) {}

CIASubCommand::~CIASubCommand() = default;

void CIASubCommand::Execute() {}

void CIASubCommand::Undo() {}

void CIASubCommand::SetSceneManager(CMANSceneManager* pSceneManager) {
    m_pSceneManager = pSceneManager;
}

void CIASubCommand::SetElementManager(CMANBrepElementManager* pElementManager) {
    m_pElementManager = pElementManager;
}

CBrepSolid* CIASubCommand::FindModel() const {
    if (!m_pSceneManager || !m_pElementManager) return nullptr;
    CSceneGroup* root = m_pSceneManager->GetRoot();
    if (!root || root->GetChildren().Size() == 0) return nullptr;
    // Only the first child is looked at: a non-leaf node there gives null even when later children
    // are leaves.
    auto* leaf = dynamic_cast<CSceneLeaf*>(root->GetChildren().GetAt(0));
    return leaf ? leaf->GetSolid() : nullptr;
}

namespace {

bool IsMarked(const CBrepHalfEdge* h) { return h->m_Edge && h->m_Edge->m_SplitMark; }

CBrepVertex* EndOf(const CBrepHalfEdge* h) { return h->m_Next ? h->m_Next->m_Vertex : nullptr; }

// The other half-edge of h's edge, null on a border or when the edge does not
// list h. Compares pointers, so the walk does not load the half-edges' IDs.
CBrepHalfEdge* MateOf(const CBrepHalfEdge* h) {
    const CBrepEdge* e = h->m_Edge;
    if (!e) return nullptr;
    if (e->m_HalfEdge1 == h) return e->m_HalfEdge2;
    if (e->m_HalfEdge2 == h) return e->m_HalfEdge1;
    return nullptr;
}

}  // namespace

CIASubCommand::VertexFan CIASubCommand::WalkVertexFan(CBrepVertex* v, int maxSteps) {
    VertexFan fan;
    CBrepHalfEdge* start = v ? v->m_HalfEdge : nullptr;
    // The vertex's half-edge must leave it; an isolated vertex or a half-edge starting elsewhere
    // gives an invalid fan.
    if (!start || start->m_Vertex != v) return fan;

    // Forward, turning through the mates, until back at the start or at the
    // outgoing half-edge of the border.
    CBrepHalfEdge* h = start;
    for (int steps = 0;; ++steps) {
        CBrepVertex* end = EndOf(h);
        // Going past maxSteps ends a walk on a ring that never comes back to its start.
        if (!end || steps > maxSteps) return fan;
        fan.touchesMarkedEdge = fan.touchesMarkedEdge || IsMarked(h);
        CBrepHalfEdge* mate = MateOf(h);
        // With no mate, h is the outgoing border half-edge, where the backward walk begins.
        if (!mate) break;
        ++fan.valence;
        ++fan.outgoing;
        fan.neighbourSum += end->m_Position;
        // The mate runs from end back to v, so its next half-edge leaves v again: the next spoke
        // of the fan.
        h = mate->m_Next;
        if (!h || h->m_Vertex != v) return fan;
        if (h == start) {
            fan.valid = true;
            return fan;
        }
    }

    // A border vertex: from the outgoing border half-edge back through the
    // incoming half-edges' mates to the incoming border half-edge.
    fan.border = true;
    // The forward counts are dropped because the border mask uses only the two border neighbours,
    // and outgoing restarts at 1 for h itself since the backward walk meets every spoke again.
    fan.valence = 0;
    fan.outgoing = 1;
    fan.neighbourSum = kzVec3d();
    fan.borderA = EndOf(h);
    for (int steps = 0;; ++steps) {
        // h's previous half-edge ends at v, and its mate, if any, leaves v on the next spoke going
        // backward.
        CBrepHalfEdge* in = h->m_Prev;
        if (!in || steps > maxSteps) return fan;
        fan.touchesMarkedEdge = fan.touchesMarkedEdge || IsMarked(in);
        CBrepHalfEdge* mate = MateOf(in);
        if (!mate) {
            fan.borderB = in->m_Vertex;
            fan.valid = fan.borderB != nullptr;
            return fan;
        }
        h = mate;
        if (h->m_Vertex != v) return fan;
        ++fan.outgoing;
    }
}

kzVec3d CIASubCommand::InteriorVertexPoint(const kzVec3d& p, const kzVec3d& neighbourSum, int n) {
    // For n=6 this gives 5/8 of p plus 1/16 of each neighbour, weights summing to 1.
    if (n > 3) return (5.0 / 8.0) * p + (3.0 / (8.0 * n)) * neighbourSum;
    // For n=3 p keeps 7/16 and each neighbour adds 3/16.
    return (1.0 - 3.0 * n / 16.0) * p + (3.0 / 16.0) * neighbourSum;
}

kzVec3d CIASubCommand::BorderVertexPoint(const kzVec3d& p, const kzVec3d& a, const kzVec3d& b) {
    return (3.0 / 4.0) * p + (1.0 / 8.0) * (a + b);
}

kzVec3d CIASubCommand::EdgePoint(CBrepEdge* e) {
    CBrepHalfEdge* h1 = e->m_HalfEdge1;
    CBrepHalfEdge* h2 = e->m_HalfEdge2;
    const kzVec3d& a = h1->m_Vertex->m_Position;
    const kzVec3d& b = h1->m_Next->m_Vertex->m_Position;
    if (!h2) return (a + b) / 2.0;
    // h2 runs from b to a in the other triangle, so its previous half-edge starts at that
    // triangle's far corner; h1's previous half-edge likewise starts at the far corner of h1's
    // triangle.
    const kzVec3d& c = h2->m_Prev->m_Vertex->m_Position;
    const kzVec3d& d = h1->m_Prev->m_Vertex->m_Position;
    return (3.0 / 8.0) * (a + b) + (1.0 / 8.0) * (c + d);
}
