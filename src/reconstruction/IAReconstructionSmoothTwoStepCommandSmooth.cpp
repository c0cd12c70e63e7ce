// The two-step command's smoothing step, which nothing calls: every vertex
// moves so that the centroid of its ring of neighbours comes to lie on the
// vertex's cloud point, solved per coordinate with the biconjugate-gradient
// solver; and a fold test for moving one vertex.

#include <cstdio>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "math/kzCommon.h"
#include "math/linbcg.h"
#include "model/DSBrep.h"
#include "processing/MeshSwapRoutines.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/MeshRing.h"

namespace {

constexpr double kSolveTolerance = 1e-7;
constexpr int kSolveIterations = 200;
const double kFoldLimit = 120 * DEG2RAD;
// Neighbours farther from the target than this are never proposed.
constexpr double kNearEnough = 100.0;

CBrepFace* FaceOf(CBrepHalfEdge* h) { return h && h->m_Loop ? h->m_Loop->m_Face : nullptr; }

}  // namespace

void CIAReconstructionSmoothTwoStepCommand::SmoothByCGM() {
    if (!m_pSolid) return;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    const int V = vertices.Size();
    if (V == 0) return;
    InitCGM();
    BuildSmoothMatrix();

    // The solve starts from where the vertices stand: a vertex the term does
    // not reach (no cloud point near it) then keeps its place instead of
    // being pulled to the origin.
    std::vector<double> solution[3];
    for (int k = 0; k < 3; ++k) solution[k].assign(V + 1, 0.0);
    for (int i = 0; i < V; ++i) {
        const kzVec3d& p = vertices.GetAt(i)->GetPosition();
        solution[0][i + 1] = p.x();
        solution[1][i + 1] = p.y();
        solution[2][i + 1] = p.z();
    }
    CSparseMatrix transpose;
    m_Matrix.Transpose(transpose);
    for (int k = 0; k < 3; ++k) {
        int iterations = 0;
        double error = 0.0;
        linbcg(&m_Matrix, &transpose, V, m_pRhs[k], solution[k].data(), 3, kSolveTolerance,
               kSolveIterations, &iterations, &error);
        std::printf("Iteration Step = %d, Estimated Error = %12.10lf\n", iterations, error);
    }
    std::fflush(stdout);
    for (int i = 0; i < V; ++i)
        vertices.GetAt(i)->SetPosition(
            kzVec3d(solution[0][i + 1], solution[1][i + 1], solution[2][i + 1]));
}

void CIAReconstructionSmoothTwoStepCommand::InitCGM() {
    const int V = m_pSolid ? m_pSolid->GetVertexList().Size() : 0;
    m_Matrix.Clear();
    m_Matrix.Initialize(V, V);
    for (double*& rhs : m_pRhs) {
        delete[] rhs;
        rhs = new double[V + 1]();
    }
    std::cout << "Init CGM ok...\n";
}

void CIAReconstructionSmoothTwoStepCommand::BuildSmoothMatrix() {
    if (!m_pSolid || !m_pRhs[0]) return;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    std::unordered_map<const CBrepVertex*, int> row;
    for (int i = 0; i < vertices.Size(); ++i) row[vertices.GetAt(i)] = i;

    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        const int n = v->ComputeValence();
        // A vertex without a cloud point of its own adds no term.
        const auto entry = m_VertexPointMap.find(static_cast<int>(v->GetID()));
        if (n == 0 || entry == m_VertexPointMap.end() || entry->second < 0 ||
            entry->second >= m_Points.Size())
            continue;
        const kzVec3d t = m_Points.GetAt(entry->second);
        std::vector<int> ring;
        for (CBrepVertex* w : recon::RingNeighbours(v)) {
            const auto r = row.find(w);
            if (r != row.end()) ring.push_back(r->second);
        }
        const double weight = 1.0 / (n * n);
        for (int a : ring) {
            for (int b : ring) {
                double value = 0.0;
                m_Matrix.GetValue(a, b, &value);
                m_Matrix.SetValue(a, b, value + weight);
            }
            m_pRhs[0][a + 1] += t.x() / n;
            m_pRhs[1][a + 1] += t.y() / n;
            m_pRhs[2][a + 1] += t.z() / n;
        }
    }
}

CBrepEdge* CIAReconstructionSmoothTwoStepCommand::TestVertexUpdate(CBrepVertex* v, kzVec3d d) {
    if (!v || !v->GetHalfEdge()) return nullptr;
    // The first half-edge h whose face meets the face beyond its outer edge
    // at a fold, with d on or above that outer face (measured from one of
    // its corners).
    CBrepHalfEdge* failing = nullptr;
    brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
        CBrepHalfEdge* outer = h->GetNext() ? h->GetNext()->GetMate() : nullptr;
        CBrepFace* f1 = FaceOf(h);
        CBrepFace* f2 = FaceOf(outer);
        if (!f1 || !f2) return false;
        const kzVec3d N1 = f1->ComputeNormal();
        const kzVec3d N2 = f2->ComputeNormal();
        if (meshops::AngleBetween(N1, N2) > kFoldLimit &&
            (d - outer->GetVertex()->GetPosition()).Dot(N2) >= 0)
            failing = h;
        return failing != nullptr;
    });
    if (!failing) return nullptr;
    std::cout << "cannot update this vertex...\n";

    // From the failing half-edge on, the edge to the neighbour nearest d.
    CBrepEdge* result = nullptr;
    double nearest = kNearEnough;
    bool started = false;
    brep::RotateAroundVertex(v->GetHalfEdge(), [&](CBrepHalfEdge* h) {
        started = started || h == failing;
        if (!started || !h->GetNext()) return false;
        const double distance = (h->GetNext()->GetVertex()->GetPosition() - d).Length();
        if (distance < nearest) {
            nearest = distance;
            result = h->GetEdge();
        }
        return false;
    });
    return result;
}
