#pragma once
// Two-step correspondence: fits the model (the solid of the scene root's
// first child) to the point cloud of "Data\bunny.txta" by refining it in
// place.
//
// Execute normalises model and cloud and runs step 1: every model vertex
// takes a free cloud point among its 16 nearest that it can move onto
// without folding the surface, and moves there; a vertex with none is
// collapsed into a neighbour. Step 2 is continued from three toolbar buttons
// through the workspace:
//   RefineOnce   foot points of the free cloud points, one point per face,
//                each inserted as a new vertex and moved onto its cloud point
//                (three timing message boxes, "%.2f" seconds);
//   UpdateMesh   moves the vertices of the current correspondence onto their
//                cloud points again, saving their positions first;
//   RestoreMesh  puts back the positions the last UpdateMesh saved.
// The cloud goes to the renderer's cloud overlay; the projected-point
// overlay gets, at each cloud point's entry, the mesh position it was matched
// to, so that the projection lines join the two.
//
//   CIAReconstructionSmoothTwoStepCommand c;
//   c.SetElementManager(&elements); c.SetSceneManager(&scene); c.SetView(&view);
//   c.Execute();          // step 1
//   c.RefineOnce();       // step 2, as often as wanted
//
// Without a model, without a cloud file or with a cloud too small for step 1
// Execute shows a message and changes nothing; the continuation operations
// then do nothing, and likewise once the model they worked on has been
// cleared from the element manager (import, File New, adaptive subdivision).
//
// The routines nothing calls (the swap variants, error statistics and move
// tests, the conjugate-gradient smoothing and the one-call
// projection-and-subdivide step) work on the same model once Execute has
// taken it, or on the one given to SetSolid.

#include <map>
#include <memory>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/SparseMatrix.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "processing/EdgePriorityStack.h"

class CGlint3DView;
class CKdTree;
class CMANBrepElementManager;
class CMANSceneManager;

class CIAReconstructionSmoothTwoStepCommand : public CIACommand {
public:
    // Cloud points each vertex chooses from in step 1.
    static constexpr int kCandidates = 16;

    CIAReconstructionSmoothTwoStepCommand();
    ~CIAReconstructionSmoothTwoStepCommand() override;

    // Hands the workspace the three toolbar operations, which it calls on
    // its last two-step command (with the factory registration, at start-up).
    static void RegisterContinuation();

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) {
        m_pElementManager = pElementManager;
    }
    void SetView(CGlint3DView* pView) { m_pView = pView; }
    void SetSolid(CBrepSolid* pSolid);
    CBrepSolid* GetSolid() const { return m_pSolid; }

    void Execute() override;

    // ---- Toolbar continuation ---------------------------------------------
    void RefineOnce();
    void UpdateMesh();
    void RestoreMesh();
    // Whether the model of the last Execute is still there to work on.
    bool HasModel() const;

    // ---- Cloud and model ---------------------------------------------------
    // Appends the cloud of "Data\bunny.txta" to m_Points; false (with a
    // message, nothing changed) when the file is missing or empty.
    bool LoadPointCloud();
    void NormalizePointCloud();
    double NormalizeMesh();

    // ---- Step 1: vertex-to-point correspondence ----------------------------
    void RefineInitMesh();
    void BuildPointCloudKdTree();
    void ReleasePointCloudKdTree();
    // Whether moving v to p turns a face around v by more than 160 degrees
    // against the face beyond its outer edge. v stays where it was.
    bool TestNormalFold(CBrepVertex* v, kzVec3d p);
    // Whether p, projected onto the plane of a face around v, falls inside it.
    bool TestProjectionInRing(CBrepVertex* v, kzVec3d p);
    // Removes v by collapsing e (one of v's edges) onto its other end, which
    // keeps its position. Refused (false, nothing changes) when v is not
    // exactly one end of e or the collapse would break the mesh: the closed
    // manifold around e, a border at v, a face beside e that is no
    // triangle, or a second fan at v.
    bool CollapseEdge(CBrepEdge* e, CBrepVertex* v);
    // q against the triangle: barycentric weights by sub-areas, distances to
    // the edge lines and twice the area; inside within 1e-5 of doubled area.
    bool IsPointInTriangle(kzVec3d q, const kzVec3d corners[3], double edgeDistances[3],
                           kzVec3d& weights, double& doubledArea);

    // ---- Step 2: face points and subdivision --------------------------------
    void CalculateFootPoints(CBrepSolid* solid);
    // Of the faces around the k nearest vertices into which p projects and
    // from which the way back to p crosses no nearby face, the one with the
    // smallest doubled area over distance; null when none.
    CBrepFace* FindFootPoint(CBrepSolid* solid, kzVec3d p, const int* nearest,
                             const double* distances, int k, kzVec3d& foot, double& quotient,
                             double edgeDistances[3]);
    void BuildMeshVertexKdTree(CBrepSolid* solid);
    void ReleaseMeshVertexKdTree();
    // Whether the segment q-p crosses a face within rings of f's first corner
    // (f itself excluded).
    bool IntersectNearbyFaces(CBrepFace* f, kzVec3d q, kzVec3d p, int rings);
    void SelectFacePoints(CBrepSolid* solid);
    void SubdivideByFacePoints(CBrepSolid* solid);
    // Splits h's edge at x and joins the new vertex to the two opposite
    // corners. False (nothing changed) where the edge has no face on each side.
    bool SplitEdge(CBrepHalfEdge* h, kzVec3d x, unsigned int& newVertex);
    // The Gauss-Bonnet test of a closed genus-0 model.
    bool CheckSelfIntersection(CBrepSolid* solid);
    // Whether the segment a-b crosses the triangle, not counting its start.
    bool IsSegmentIntersectTriangle(kzVec3d a, kzVec3d b, CBrepFace* face);

    // ---- Edge-swapping variants ---------------------------------------------
    // One sweep with the combined criterion (the optimisation command's).
    void SwapEdges(CBrepSolid* solid);
    bool NeedSwapEdge(CBrepHalfEdge* he1, CBrepHalfEdge* he2);
    bool IsProjectionInTriangle(kzVec3d p, const kzVec3d triangle[3], kzVec3d n);
    // One sweep that swaps edges whose faces meet at a fold sharper than
    // 110 degrees where a far corner projects into the other face.
    void SwapEdgesByAngle(CBrepSolid* solid);
    // The optimisation command's priority loop, down to a priority of 0.001.
    void swapEdgesByStack();
    void initializeEdgeStack();
    void updateEdgeStack(CDSList<unsigned int>& list);
    CDSList<unsigned int> getEdgesForUpdate(CBrepEdge* e);
    CBrepEdge* swapEdge(CBrepEdge* e);
    double computeEdgePriority(CBrepEdge* e);
    const CEdgePriorityStack& GetEdgeStack() const { return m_EdgeStack; }

    // ---- Error statistics and move tests -------------------------------------
    // Distances of the free cloud points to the model: total, largest and
    // average over all cloud points; written to the console.
    void ComputeErrors(CBrepSolid* solid, double& total, double& maximum, double& average);
    // Whether v may move to p: the neighbours' cloud points keep their side,
    // and the way from v to p crosses no face within four rings.
    bool PassMoveTests(CBrepVertex* v, kzVec3d p);
    // The corner of the closed polygon with the smallest (largest) interior
    // angle: indices of its predecessor, itself and its successor. corner is
    // left alone when no corner qualifies.
    void FindMinAngleCorner(const CDSList<kzVec3d>& points, int corner[3]);
    void FindMaxAngleCorner(const CDSList<kzVec3d>& points, int corner[3]);

    // ---- Smoothing by conjugate gradients --------------------------------
    void SmoothByCGM();
    void InitCGM();
    void BuildSmoothMatrix();
    // Null when no fold around v blocks moving it to d; otherwise the edge
    // from v to the neighbour nearest d (from the blocking face on).
    CBrepEdge* TestVertexUpdate(CBrepVertex* v, kzVec3d d);

    // ---- Projection-and-subdivide variant ------------------------------------
    void ProjectAndSubdivide(CBrepSolid* solid);
    bool CheckSplats(kzVec3d a, kzVec3d b);

    // ---- State, for tests and the overlays -----------------------------------
    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }
    const CDSList<int>& GetPointOwner() const { return m_PointOwner; }
    const std::map<int, int>& GetVertexPointMap() const { return m_VertexPointMap; }
    const CDSList<kzVec3d>& GetSavedPositions() const { return m_SavedPositions; }
    const CDSList<kzVec3d>& GetFootPoints() const { return m_FootPoints; }
    const CDSList<int>& GetFootPointSource() const { return m_FootPointSource; }
    // Points and owners set directly (tests of the routines nothing calls).
    void SetPoints(const CDSList<kzVec3d>& points);
    std::map<int, int>& VertexPointMap() { return m_VertexPointMap; }

private:
    // The k nearest points of the current tree, capped to its size.
    int Nearest(const kzVec3d& q, int k, int* indices, double* distances) const;
    // The vertex of a correspondence entry, or null for one a collapse removed.
    CBrepVertex* LiveVertex(int id) const;
    // Entry i of the projected-point overlay that belongs to cloud point i.
    void SetProjectedPoint(int i, const kzVec3d& position);
    // Splits f into three around a new vertex at x; its ID goes to newVertex.
    bool SplitFace(CBrepFace* f, const unsigned int corners[3], const kzVec3d& x,
                   unsigned int& newVertex);
    // Inserts foot point m into f: on an edge when its weight for a corner is
    // below 1e-4, else inside. The face split across that edge goes to
    // across. False when nothing was made.
    bool InsertFacePoint(CBrepFace* f, int m, unsigned int& newVertex, CBrepFace** across);
    void ShowSeconds(unsigned int startTicks) const;
    // The foot points of the free cloud points, filed under their faces;
    // returns how many found none.
    int CollectFootPoints(CBrepSolid* solid);

    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
    CBrepSolid* m_pSolid = nullptr;
    CGlint3DView* m_pView = nullptr;
    CDSList<kzVec3d> m_Points;
    CDSList<int> m_PointOwner;
    std::unique_ptr<CKdTree> m_pKdTree;
    CDSList<kzVec3d> m_FootPoints;
    CDSList<int> m_FootPointSource;
    std::map<int, int> m_VertexPointMap;
    CDSList<kzVec3d> m_SavedPositions;
    CSparseMatrix m_Matrix;
    double* m_pRhs[3] = {nullptr, nullptr, nullptr};
    CEdgePriorityStack m_EdgeStack;

    // Where this command's cloud starts in the renderer's lists: a second
    // run appends its cloud behind the first one's.
    int m_nOverlayBase = 0;
    // The element manager's clear count when the model was taken: a clear
    // since then means the model is gone.
    unsigned int m_nClearCount = 0;
    bool m_bExecuted = false;
    // A face with more than three corners has been reported in this pass.
    bool m_bWarnedPolygons = false;
    // While step 1 runs: the model's vertices with more than one fan (by
    // vertex ID index), which a collapse must not remove.
    std::vector<char> m_SeveralFans;
};
