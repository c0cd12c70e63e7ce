#pragma once
// Quadric-error simplification of the model (the solid of the scene root's
// first child) by vertex-pair collapse. The result is a new solid in a new
// leaf appended under the root; the model itself stays as it was, hidden, so
// a later run works on it again.
//
//   CIASimplifyCommand c;
//   c.SetElementManager(&elements);
//   c.SetSceneManager(&scene);
//   c.SetRatio(0.8f);          // remove 80 % of the faces ("20%" entry)
//   c.Execute();
//
// The steps are public so that each can be checked on small arrays:
//   ExtractMesh      model -> flat arrays (refuses anything but triangles)
//   Simplify         adjacency, boundary flags, quadrics, CollapseEdges,
//                    CompactMesh -> result lists
// Every position, normal, quadric entry, cost and target is a float; a
// quadric is a symmetric 4 x 4 matrix stored as 16 floats row by row.
// Vertices are numbered by their position in the solid's own vertex list,
// never by element ID (IDs need not be dense after subdivision or deletion).

#include <memory>
#include <vector>

#include "interaction/IACommand.h"
#include "math/DSList.h"
#include "math/Heap.h"
#include "math/kzVec3d.h"
#include "math/kzVec3f.h"

class CBrepSolid;
class CMANBrepElementManager;
class CMANSceneManager;

// One candidate pair (a mesh edge): where its ends go when it collapses and
// the negated cost of going there, the key in the max-heap.
class CVertexPair : public CHeapable {
public:
    int m_nVertexA = 0;  // the kept end once the pair collapses
    int m_nVertexB = 0;  // the end merged into A
    float m_fKey = 0.0f;
    kzVec3f m_Target;
};

// Per-vertex lists of ints in one flat array: list v is
// items[start[v]] .. items[start[v + 1] - 1].
struct CVertexLists {
    std::vector<int> start;
    std::vector<int> items;

    int Count(int v) const { return start[v + 1] - start[v]; }
    const int* Begin(int v) const { return items.data() + start[v]; }
    const int* End(int v) const { return items.data() + start[v + 1]; }
};

class CIASimplifyCommand : public CIACommand {
public:
    CIASimplifyCommand();
    ~CIASimplifyCommand() override;

    void SetSceneManager(CMANSceneManager* pSceneManager) { m_pSceneManager = pSceneManager; }
    void SetElementManager(CMANBrepElementManager* pElementManager) {
        m_pElementManager = pElementManager;
    }
    // Share of the model's faces to remove: 0.8 for the "20%" entry.
    void SetRatio(float fRatio) { m_fRatio = fRatio; }

    // Simplifies the model into a new visible solid in a new leaf and hides
    // the model's leaf and solid. Without a model (no scene manager, no child
    // under the root, a first child that is no leaf or holds no solid) it
    // does nothing; a model that is not a triangle mesh is refused with a
    // message box and nothing changes.
    void Execute() override;

    // The model as flat arrays: counts, positions, corners, stored face
    // normals. False (after a message box) when a face is not a triangle or
    // names a vertex outside the solid's vertex list; the members are then
    // left empty.
    bool ExtractMesh();
    // From the extracted arrays to the result lists.
    void Simplify();

    // The model: the solid of the root's first child, or null.
    CBrepSolid* FindModel() const;

    int GetVertexCount() const { return m_nVertexCount; }
    int GetFaceCount() const { return m_nFaceCount; }
    const CDSList<kzVec3f>& GetVertexPositions() const { return m_VertexPositions; }
    // Three vertex numbers (positions in the model's vertex list) per face.
    const CDSList<int>& GetFaceVertexIndices() const { return m_FaceVertexIndices; }
    const kzVec3f* GetFaceNormals() const { return m_pFaceNormals.get(); }
    int GetResultVertexCount() const { return m_nResultVertexCount; }
    int GetResultFaceCount() const { return m_nResultFaceCount; }
    // Three 1-based corner indices per result face.
    const CDSList<int>& GetResultIndices() const { return m_ResultIndices; }
    const CDSList<kzVec3d>& GetResultPositions() const { return m_ResultPositions; }
    float GetRatio() const { return m_fRatio; }
    // Collapses done by the last Simplify.
    int GetCollapseCount() const { return m_nCollapseCount; }

    // ---- The steps, on flat arrays (F: three corners per face) ----------

    // Number of faces to remove: nF x ratio in float, truncated.
    static int TargetCount(int nF, float ratio);
    // Corner indices 3f + k of every vertex, in face order.
    static void BuildIncidentCorners(int nV, int nF, const int* F, CVertexLists& corners);
    // B[v] = 1 when v has not as many incident faces as distinct neighbours
    // (a border vertex has one neighbour more than faces).
    static void ComputeBoundaryFlags(int nV, const int* F, const CVertexLists& corners, int* B);
    // For each vertex a, the partners b > a of the mesh edges (a, b), in the
    // order the edges first appear walking the faces and their corners.
    static void CollectCandidates(int nV, const int* F, const CVertexLists& corners,
                                  CVertexLists& candidates);
    // Q_f = p p^T with p = (n, -n . p0), n the stored normal, p0 the first corner.
    static void ComputeFaceQuadrics(int nF, const int* F, const kzVec3f* P, const kzVec3f* N,
                                    float* faceQuadrics);
    // Q_v = sum of the quadrics of its faces plus, for every edge (v, j) of
    // each of its faces with both ends on the border, the plane through the
    // edge perpendicular to the face. A plane that cannot be formed (edge of
    // zero length, zero face normal, edge along the normal) is left out.
    static void ComputeVertexQuadrics(int nV, const int* B, const CVertexLists& corners,
                                      const int* F, const kzVec3f* P, const kzVec3f* N,
                                      const float* faceQuadrics, float* vertexQuadrics);
    // Determinant of a 3 x 3 matrix (9 floats row by row), in double.
    static double Determinant3(const float* m);
    // Solves A x = b by Gauss-Jordan elimination with full pivoting: 1 with
    // x in b, 0 when the largest remaining pivot vanishes next to 1.0 in
    // double. A (n rows of n floats) is destroyed either way.
    static int SolveLinearSystem(int n, float** A, float* b);
    // Collapse position and cost of the pair (u, w): the minimiser of
    // Q_u + Q_w when its 3 x 3 block is well conditioned, else the cheapest
    // of P_u, P_w and their midpoint (earlier wins ties).
    static float EvaluatePair(const float* Qu, const float* Qw, const kzVec3f& Pu,
                              const kzVec3f& Pw, kzVec3f* target);
    // Collapses the cheapest pairs until the estimated count of removed
    // faces reaches target (at least one collapse) or no pair is left. A
    // pair whose ends share a neighbour other than the corners facing their
    // edge, or an edge inside the surface joining two border vertices, is
    // set aside until one of its ends changes: collapsing it would leave an
    // edge with more than two faces or a pinched vertex. Updates B (merged
    // flags), Q (the kept vertex's quadric), P (both ends at the target) and
    // R (R[b] = a for every merged b). Returns the number of collapses.
    static int CollapseEdges(int nV, int* B, const CVertexLists& candidates, float* Q, kzVec3f* P,
                             int* R, const int* F, int nF, int target);
    // Resolves R to its roots, drops the faces that became degenerate and
    // every later face with the same corner set as a kept one, and numbers
    // the used vertices in their old order. Appends the positions and the
    // 1-based corners; returns the face count and the vertex count.
    static void CompactMesh(int nV, int nF, const int* F, const kzVec3f* P, int* R,
                            CDSList<kzVec3d>& positions, CDSList<int>& indices, int* faceCount,
                            int* vertexCount);

private:
    void ClearInput();

    CMANSceneManager* m_pSceneManager = nullptr;
    CMANBrepElementManager* m_pElementManager = nullptr;
    int m_nVertexCount = 0;
    int m_nFaceCount = 0;
    CDSList<kzVec3f> m_VertexPositions;
    CDSList<int> m_FaceVertexIndices;
    std::unique_ptr<kzVec3f[]> m_pFaceNormals;
    int m_nResultVertexCount = 0;
    int m_nResultFaceCount = 0;
    CDSList<int> m_ResultIndices;
    CDSList<kzVec3d> m_ResultPositions;
    float m_fRatio = 0.0f;
    int m_nCollapseCount = 0;
};
