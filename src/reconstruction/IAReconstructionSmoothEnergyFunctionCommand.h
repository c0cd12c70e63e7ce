#pragma once
// The energy-function command (功能 > 模型重建 > 细化 && 光顺 > 能量函数算法):
// fits the model to the point cloud data\dragon.txta by moving its vertices.
//
// It reads and normalises the cloud and shows it, finds for every cloud point
// a foot point on one of the model's triangles (of the triangles around the
// three nearest vertices whose triangle holds the perpendicular foot, the one
// with the smallest signed distance), and then moves the vertices of the
// triangles that received foot points to the positions that minimise
//   E = sum over hits i of |w0 P(r0) + w1 P(r1) + w2 P(r2) - p_i|^2,
// the barycentric combination of the hit triangle's corners against the cloud
// point. The normal equations A P = b, one matrix for the three coordinates,
// are solved by the biconjugate-gradient solver. The model is not
// normalised: after an import it already shares the cloud's frame.
//
// AddUmbrellaTerm, a smoothness term that Execute does not use, adds the
// normal equations of sum over vertices v of |(1/n) (sum of v's ring) - v|^2
// when called between InitCGM and SmoothByCGM.

#include <map>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/SparseMatrix.h"
#include "math/kzVec3d.h"
#include "model/DSBrepFwd.h"
#include "reconstruction/FootPointEngine.h"

class CGlint3DView;
class CMANBrepElementManager;
class CMANSceneManager;

class CIAReconstructionSmoothEnergyFunctionCommand : public CIACommand {
public:
    CIAReconstructionSmoothEnergyFunctionCommand();
    ~CIAReconstructionSmoothEnergyFunctionCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) { m_pElementManager = pElementManager; }
    void SetView(CGlint3DView* pView) { m_pView = pView; }

    // Model, cloud, foot points, the solve. Without a model, or when the
    // cloud file cannot be read, it says so and changes nothing.
    void Execute() override;

    // ---- The steps of Execute ----
    // Reads data\dragon.txta and sizes the renderer's projected-point list to
    // the cloud; false (nothing changed) when the file gives no point.
    bool LoadPointCloud();
    void NormalizePointCloud();
    // Foot points of the cloud on the solid: the hit lists, the face marks
    // (1 hit, -1 not) and entry i of the renderer's projected points (the
    // foot, or the cloud point itself when it has none).
    void CalculateProjectPoints(CBrepSolid* solid);
    void BuildMeshVertexKdTree(CBrepSolid* solid) { m_FootPointSearch.Build(solid); }
    void ReleaseMeshVertexKdTree() { m_FootPointSearch.Release(); }
    // The foot face of p among the faces around its k nearest vertices
    // (indices into the solid's vertex list), or null; weights and foot are
    // written on success. distances are not read.
    CBrepFace* FindFootPoint(CBrepSolid* solid, kzVec3d p, const int* nearest, const double* distances, int k,
                             kzVec3d& weights, kzVec3d& foot);
    static bool ProjectToTriangle(kzVec3d q, const kzVec3d corners[3], kzVec3d& weights);
    // Numbers the available vertices (those with a hit face around them) and
    // sizes the matrix and the right-hand sides.
    void InitCGM();
    // Assembles the normal equations, solves them and moves the available
    // vertices; normals are recomputed for the new positions.
    void SmoothByCGM();
    void AddUmbrellaTerm();

    // ---- What a run leaves ----
    CBrepSolid* GetSolid() const { return m_pSolid; }
    const CDSList<kzVec3d>& GetPoints() const { return m_Points; }
    const CDSList<kzVec3d>& GetHitPoints() const { return m_HitPoints; }
    const CDSList<CBrepFace*>& GetHitFaces() const { return m_HitFaces; }
    const CDSList<kzVec3d>& GetHitWeights() const { return m_HitWeights; }
    const CSparseMatrix& GetMatrix() const { return m_Matrix; }
    // Right-hand side of coordinate k (0 x, 1 y, 2 z), 1-based.
    const std::vector<double>& GetRhs(int k) const { return m_Rhs[k]; }
    int GetAvailableCount() const { return m_nAvailable; }
    // The matrix row of a vertex (by element ID), -1 when it has none.
    int RowOf(unsigned int nVertexID) const;

    static constexpr const char* kCloudFile = "Data\\dragon.txta";
    static constexpr double kTolerance = 1e-7;
    static constexpr int kIterationLimit = 200;

private:
    void AddToMatrix(int row, int col, double value);
    void AddToRhs(int row, const kzVec3d& value);

    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;  // not read
    CBrepSolid* m_pSolid = nullptr;
    CDSList<kzVec3d> m_Points;
    CDSList<kzVec3d> m_HitPoints;
    CDSList<CBrepFace*> m_HitFaces;
    CDSList<kzVec3d> m_HitWeights;
    recon::CFootPointEngine m_FootPointSearch;  // the vertex kd-tree lives here during a pass
    CGlint3DView* m_pView = nullptr;
    CSparseMatrix m_Matrix;
    std::vector<double> m_Rhs[3];
    int m_nAvailable = 0;
    std::map<unsigned int, int> m_VertexRowMap;
};
