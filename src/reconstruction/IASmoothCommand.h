#pragma once
// Hierarchical subdivision: a new mesh whose vertices are cloud points. Every
// cloud point is projected onto the model; every model face that received at
// least two foot points chooses the one nearest its centroid; the dual of the
// model is built on the chosen points (one vertex per choosing face, one face
// around every model vertex with at least three choosing faces), and its
// vertices are then moved onto the cloud points themselves. The new mesh is
// shown through the renderer's new-mesh overlay, outside the scene graph.
//
// The command also carries what Execute does not run: the Loop eigenstructure
// table with exact Loop-surface evaluation, least-squares fitting of the
// model as a Loop control mesh (IASmoothCommandFitting.cpp), octree lookups,
// normal estimation and mesh edits (IASmoothCommandRoutines.cpp) and
// incremental growth of a mesh over the foot points
// (IASmoothCommandGrowth.cpp).
//
// The fitting's rows are the positions of the vertices in the model's vertex
// list (one map from vertex to row, built with the system), so a model whose
// IDs do not run from 0 is fitted as well.

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/SparseMatrix.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "reconstruction/FootPointEngine.h"
#include "reconstruction/KdTree.h"
#include "reconstruction/LoopEigenStructure.h"
#include "reconstruction/PointOctree.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;
class CMatrix;
class COCTNODE;

// The point set whose file "Data\<name>.txta" the command reads.
extern const std::string g_PointSetName;

class CIASmoothCommand : public CIACommand {
public:
    // An owner entry of a cloud point that no model vertex owns.
    static constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

    CIASmoothCommand();
    ~CIASmoothCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) { m_pElementManager = pElementManager; }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    void Execute() override;

    // ---- The run: cloud, foot points, chosen points, dual mesh -----------
    // Reads "Data\<point set>.txta"; false (with a message, nothing changed)
    // when it cannot be read.
    bool LoadPointCloud();
    void NormalizePointCloud();
    double NormalizeMesh();
    void Refine();
    void CalculateFootPoints(CBrepSolid* solid);
    void SelectFacePoints(CBrepSolid* solid);
    void BuildDualMesh();
    void UpdateNewVertices();

    // ---- Loop eigenstructure table and exact evaluation ------------------
    // Reads "data\lpdata50NT.dat"; null with nMax 0 (and a console line saying
    // why) when it is missing or unusable.
    static CLoopEigenStructure** LoadLoopEigenStructure(int& nMax);
    static void FreeLoopEigenStructure(CLoopEigenStructure** table, int nMax);
    static void PrintLoopEigenStructure(CLoopEigenStructure** table, int nMax);
    // The limit point of the patch of valence N at (v, w) and the control
    // vertices' weights (K x 1). A valence outside the table gives (0, 0, 0)
    // and no weights.
    kzVec3d EvaluateLoopSurface(const kzVec3d* controls, double v, double w, int N, CMatrix& weights) const;
    bool HasEigenStructures() const { return m_pEigenStructures != nullptr; }
    int GetMaxValence() const { return m_nMaxValence; }

    // ---- Least-squares fitting and energy smoothing ----------------------
    void FitLoopSurface();
    void SmoothByEnergy();
    // False (with a console line) when there is no model, no table or a
    // valence beyond it, or nothing to fit.
    bool InitFittingSystem();
    bool AssembleFittingSystem();
    void InitEnergyMatrix();
    void AddFairnessTerms();
    void BuildRightHandSide();
    void CollectVertexPositions();
    void ComputeFootPoints();
    void SolveSystem();
    void CheckFootPoints();
    void DumpCoefficientMatrix();
    void BuildPointCloudKdTree();
    void ReleasePointCloudKdTree();
    // The patch's N + 6 control vertices in the table's order; returns the
    // valence N of its extraordinary corner, or 0 when the face is not a
    // triangle or its neighbourhood is not closed.
    int GatherPatchControlVertices(CBrepFace* face, std::vector<CBrepVertex*>& controls) const;
    // Moves every model vertex along its normal by 0.06 t, t uniform in
    // [0, 1] and negated above 1/2 (one generator, seeded once).
    void PerturbVertices();

    // ---- Octree over the cloud -------------------------------------------
    void BuildOctree();
    COCTNODE* FindOctreeLeaf(kzVec3d p) const;
    // The node's point nearest to p, searching the parent when the node is
    // empty; p itself when neither holds a point.
    kzVec3d FindNearestPointInLeaf(const COCTNODE* node, const kzVec3d& p) const;

    // ---- Further routines --------------------------------------------------
    // Builds a solid on the cloud points from "Data\result.txt" and adds it to
    // the scene; false (with a message, nothing changed) for a missing or
    // malformed file or an index outside the cloud.
    bool LoadTriangulation();
    static kzVec3d EstimateNormal(const CDSList<kzVec3d>& points, const kzVec3d& centre);
    void EstimateCloudNormals();
    void CalculateModelFootPoints();
    void AssignPointOwners();
    void MoveOwnersToPoints();
    CBrepVertex* SplitFaceAtPoint(CBrepFace* face, const kzVec3d& p);
    void TriangulateFaces(CBrepSolid* solid);
    // The corner with the smallest (largest) interior angle among corners
    // 1 .. n - 1 as (before, corner, after); false, with (0, 1, 2), when no
    // corner beats the starting angle.
    static bool FindSmallestCorner(const std::vector<kzVec3d>& corners, int out[3]);
    static bool FindLargestCorner(const std::vector<kzVec3d>& corners, int out[3]);
    void FanFacesAtFootPoints();

    // ---- Incremental growth over the foot points ---------------------------
    void IncrementalConnect();
    CBrepFace* BuildSeedFace(uint32_t& seedFaceID);
    void FindNearestInList(const kzVec3d& q, const CDSList<int>& list, int k, int* nearest);
    int FindPartnerPoints(const kzVec3d& a, const kzVec3d& b) const;
    static double ComputeTriangleMeasure(const kzVec3d& a, const kzVec3d& b, const kzVec3d& c);
    void ConnectProjectionPoints();
    int FindPointForEdge(CBrepEdge* edge);
    void CollectCandidates(CBrepEdge* edge);
    void ConnectEdgeToPoint(CBrepEdge* edge, int point);
    bool SaveSmoothEnvironment() const;
    void CheckUnprojectedPoints();

    // ---- State, for the program's tests and overlays ----------------------
    CBrepSolid* GetModel() const { return m_pSolid; }
    void SetModel(CBrepSolid* solid) { m_pSolid = solid; }
    CBrepSolid* GetNewSolid() const { return m_pNewSolid; }
    CDSList<kzVec3d>& GetPoints() { return m_Points; }
    CDSList<unsigned char>& GetPointFlags() { return m_PointFlags; }
    CDSList<uint32_t>& GetPointOwners() { return m_PointOwner; }
    CDSList<double>& GetPointDistances() { return m_PointDistances; }
    CDSList<kzVec3d>& GetCloudNormals() { return m_CloudNormals; }
    recon::FootPointLists& GetFootPoints() { return m_Foot; }
    CDSList<int>& GetNewVertexSource() { return m_NewVertexSource; }
    CDSList<kzVec3d>& GetSamplePoints() { return m_SamplePoints; }
    CDSList<kzVec3d>& GetTargetPoints() { return m_TargetPoints; }
    CSparseMatrix& GetMatrix() { return m_Matrix; }
    const std::vector<double>& GetRightHandSide(int axis) const { return m_Rhs[axis]; }
    double GetMaxError() const { return m_dMaxError; }
    double GetRmsError() const { return m_dRmsError; }
    CPointOctree& GetOctree() { return m_Octree; }
    CDSList<CBrepEdge*>& GetFrontEdges() { return m_FrontEdges; }
    CDSList<int>& GetCandidates() { return m_Candidates; }
    CDSList<int>& GetFootPointVertex() { return m_FootPointVertex; }
    CBrepFace* GetNewFace() const { return m_pNewFace; }
    int GetFacesCreated() const { return m_nFacesCreated; }

private:
    // Sizes the per-point lists to the cloud: flags 0, no owners, distances 0.
    void ResetPointLists();
    // Row of each model vertex: its place in the model's vertex list.
    void MapVertexRows();
    int RowOf(const CBrepVertex* v) const;
    void ResetRightHandSides(int size);
    // The foot-point search of this command: k = 3, first accepting face,
    // faces with more corners searched as fans about their centroid.
    static recon::FootPointOptions FootPointSearch();
    kzVec3d NearestCloudPoint(const kzVec3d& p) const;
    void GatherCandidates(CBrepEdge* edge, bool reportFaces);

    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
    CPointOctree m_Octree;
    CDSList<kzVec3d> m_Points;
    CDSList<kzVec3d> m_TargetPoints;
    CDSList<kzVec3d> m_SamplePoints;
    CBrepSolid* m_pSolid = nullptr;
    CGlint3DView* m_pView = nullptr;
    CSparseMatrix m_Matrix;
    std::vector<double> m_Rhs[3];  // 1-based: entry r + 1 belongs to row r
    CKdTree m_CloudTree;
    CLoopEigenStructure** m_pEigenStructures = nullptr;
    int m_nMaxValence = 0;
    double m_dMaxError = 0.0;
    double m_dRmsError = 0.0;
    CDSList<kzVec3d> m_CloudNormals;
    CDSList<unsigned char> m_PointFlags;
    CDSList<uint32_t> m_PointOwner;
    CDSList<double> m_PointDistances;
    CDSList<CBrepEdge*> m_FrontEdges;
    CDSList<int> m_Candidates;
    recon::FootPointLists m_Foot;
    CDSList<int> m_FootPointVertex;
    CBrepSolid* m_pNewSolid = nullptr;
    CDSList<CBrepFace*> m_SearchFaces;
    CBrepFace* m_pNewFace = nullptr;
    CDSList<int> m_NewVertexSource;
    int m_nFacesCreated = 0;
    std::unordered_map<const CBrepVertex*, int> m_VertexRow;
    std::mt19937 m_Random;
};
