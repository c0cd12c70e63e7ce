#pragma once
// Mesh optimisation of the model (the solid of the scene root's first
// child), in place:
//   mode 1 ("Optimize 1") and mode 3 ("Optimize 3"): swaps edges, the edge of
//          the largest curvature-gain priority first, while that priority is
//          above 0;
//   mode 2 ("Optimize 2"): collapses the edges of zero length.
// Every mode ends by recomputing the normals; without a model it does
// nothing.
//
//   CIARefineMeshCommand c;
//   c.SetElementManager(&elements);
//   c.SetSceneManager(&scene);
//   c.SetMode(1);
//   c.Execute();
//
// The swap loop keeps one stack entry per edge. After a swap only the new
// edge and its twelve neighbours get new priorities; they are re-keyed in the
// order a scan of the stack from the top meets them, so equal priorities are
// taken in insertion order. A run stops after 10 swaps per edge of the model
// (with a console warning): in nearly flat regions rounding can give an edge
// and its swap both a priority above 0.
//
// The routines that Execute does not call work on the solid of the last
// Execute, or on the one given to SetSolid.

#include <cstdint>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "processing/EdgePriorityStack.h"

class CMANBrepElementManager;
class CMANSceneManager;

class CIARefineMeshCommand : public CIACommand {
public:
    CIARefineMeshCommand();
    ~CIARefineMeshCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) {
        m_pElementManager = pElementManager;
    }
    // 1, 2 or 3; any other mode only recomputes the normals.
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }
    void SetSolid(CBrepSolid* pSolid) { m_pSolid = pSolid; }
    CBrepSolid* GetSolid() const { return m_pSolid; }

    void Execute() override;

    // ---- Priority-driven edge swap (modes 1 and 3) -----------------------
    void swapEdgesByStack();
    void SwapEdgesMode3();
    // One entry per edge of the solid, in edge-list order, each priority
    // rounded to single precision.
    void initializeEdgeStack();
    // meshops::ComputeEdgePriority: -10000 for edges that must not be swapped.
    double computeEdgePriority(CBrepEdge* e);
    // meshops::SwapEdge: the new edge, or null when the edge cannot be swapped.
    CBrepEdge* swapEdge(CBrepEdge* e);
    // The new edge, its four quad edges and the eight edges across them.
    CDSList<unsigned int> getEdgesForUpdate(CBrepEdge* e);
    // Drops the top entry (the edge just swapped), inserts the list's first
    // ID (the new edge) and re-keys the others; removes each ID it re-keys.
    void updateEdgeStack(CDSList<unsigned int>& list);

    const CEdgePriorityStack& GetEdgeStack() const { return m_EdgeStack; }
    // Swaps made by the last swapEdgesByStack, and the most it may make
    // (0: 10 per edge of the model at the start).
    long long GetSwapCount() const { return m_nSwaps; }
    void SetSwapLimit(long long nLimit) { m_nSwapLimit = nLimit; }

    // ---- Zero-length edges (mode 2) --------------------------------------
    // One pass over the edge list by index; an edge whose ends are the same
    // point (kzVec3d::operator==) and that can be collapsed is collapsed.
    void CollapseZeroLengthEdges();
    // Merges b into a: the edges (d, b), (b, c) and the edge itself go, with
    // b and the faces across (d, b) and (b, c); f1 and f2 stay. Refused
    // (false, nothing changes) unless meshops::CanContractEdge.
    bool CollapseZeroLengthEdge(CBrepEdge* e);
    // meshops::CanCollapseEdge: the collapse keeps the model a closed manifold.
    static bool CanCollapseEdge(CBrepEdge* e);

    // ---- Routines that Execute does not call -----------------------------
    // Replaces the face by a new vertex at its centroid, joined to every
    // vertex around the hole. Needs a closed mesh around the face's corners;
    // otherwise nothing changes.
    void CollapseFace(CBrepFace* pFace);
    // One sweep of meshops::SwapEdges over the solid (plain console lines).
    void SwapEdges();
    bool NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2);
    bool IsProjectionInTriangle(kzVec3d p, const kzVec3d triangle[3], kzVec3d n);
    // meshops::CheckSelfIntersection, after showing 4 pi - K ("%f") in a
    // message box.
    bool CheckSelfIntersection(CBrepSolid* pSolid);

private:
    CBrepSolid* FindModel() const;

    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
    CBrepSolid* m_pSolid = nullptr;
    int m_nMode = 1;
    CEdgePriorityStack m_EdgeStack;
    long long m_nSwaps = 0;
    long long m_nSwapLimit = 0;
    // While CollapseZeroLengthEdges runs: the vertices with several fans.
    std::vector<char> m_SeveralFans;
};
