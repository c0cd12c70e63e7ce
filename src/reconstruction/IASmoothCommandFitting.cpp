// Least-squares fitting of the model as the control mesh of a Loop surface,
// and smoothing by a fairness energy; both solve one sparse system per
// coordinate whose rows are the model's vertices.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

#include "math/linbcg.h"
#include "model/DSBrep.h"
#include "platform/DataPath.h"
#include "platform/FilePtr.h"
#include "platform/FixedText.h"
#include "reconstruction/IASmoothCommand.h"
#include "reconstruction/LoopSurfaceEvaluation.h"
#include "reconstruction/MeshRing.h"

namespace {

using platform::FilePtr;

FilePtr OpenForWriting(const char* path) {
    const std::string resolved = platform::ResolveDataPath(path);
    // The path is resolved against the data directory; a file that cannot be opened gives an empty
    // FilePtr and a console line, and each caller checks for it.
    FilePtr file(std::fopen(resolved.c_str(), "w"));
    if (!file) std::cout << "无法写入 " << resolved << '\n';
    return file;
}

constexpr double kSampleStep = 0.02;

// The sample parameters of one patch: v from 0 in steps of 0.02 while
// v <= 1, and inside it w from 0 while w <= 1 - v.
const std::vector<std::array<double, 2>>& SampleParameters() {
    // The list is built on first use and shared by every patch and valence; v and w cover the
    // domain triangle v >= 0, w >= 0, v + w <= 1.
    static const std::vector<std::array<double, 2>> parameters = [] {
        std::vector<std::array<double, 2>> p;
        for (double v = 0.0; v <= 1.0; v += kSampleStep)
            for (double w = 0.0; w <= 1.0 - v; w += kSampleStep) p.push_back({v, w});
        return p;
    }();
    return parameters;
}

// Per valence: every sample's control-vertex weights, and their products
// summed over the samples (sum of W W^T, K x K), the same for every patch of
// that valence.
struct ValenceSamples {
    // K stays 0 until SampleValence fills the entry, which is how AssembleFittingSystem tells that
    // a valence has not been sampled yet.
    int K = 0;
    // Row-major: the weight of control j at sample i is at i * K + j.
    std::vector<double> weights;  // samples x K
    std::vector<double> normal;   // K x K
};

ValenceSamples SampleValence(const CLoopEigenStructure& record) {
    ValenceSamples s;
    s.K = record.K();
    const auto& parameters = SampleParameters();
    s.weights.resize(parameters.size() * s.K);
    // The matrix starts at zero and accumulates each sample's outer product w w^T, so it is
    // symmetric.
    s.normal.assign(static_cast<size_t>(s.K) * s.K, 0.0);
    for (size_t i = 0; i < parameters.size(); ++i) {
        double* w = &s.weights[i * s.K];
        loopsurface::ControlWeights(record, parameters[i][0], parameters[i][1], w);
        for (int r = 0; r < s.K; ++r)
            for (int c = 0; c < s.K; ++c) s.normal[r * s.K + c] += w[r] * w[c];
    }
    return s;
}

}  // namespace

// ---- Rows ----------------------------------------------------------------

void CIASmoothCommand::MapVertexRows() {
    m_VertexRow.clear();
    if (!m_pSolid) return;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    // The map is rebuilt from scratch on every call, so rows follow the vertex list as it stands
    // at that moment.
    for (int i = 0; i < vertices.Size(); ++i) m_VertexRow[vertices.GetAt(i)] = i;
}

int CIASmoothCommand::RowOf(const CBrepVertex* v) const {
    const auto it = m_VertexRow.find(v);
    // Returns -1 for a vertex outside the model's list.
    return it == m_VertexRow.end() ? -1 : it->second;
}

void CIASmoothCommand::ResetRightHandSides(int size) {
    // Each side has one entry more than the row count because row r is stored at r + 1;
    // SolveSystem reads the solver's results the same way.
    for (auto& rhs : m_Rhs) rhs.assign(static_cast<size_t>(size) + 1, 0.0);
}

// ---- Cloud tree ------------------------------------------------------------

void CIASmoothCommand::BuildPointCloudKdTree() {
    m_CloudTree.Build(m_Points);
    std::cout << "\nPoints Cloud ANN Init is OK\n";
}

void CIASmoothCommand::ReleasePointCloudKdTree() { m_CloudTree.Release(); }

kzVec3d CIASmoothCommand::NearestCloudPoint(const kzVec3d& p) const {
    int index = 0;
    double distance = 0.0;
    // When no point is found, the sample becomes its own target and so adds zero error.
    if (m_CloudTree.Search(p, 1, &index, &distance) != 1) return p;
    return m_Points.GetAt(index);
}

// ---- Fitting ---------------------------------------------------------------

void CIASmoothCommand::FitLoopSurface() {
    // Each of the four passes rebuilds the system from the vertices the previous solve moved, so
    // samples and their nearest cloud points are found again; a failed setup ends the loop and
    // keeps the last solve's result.
    for (int pass = 0; pass < 4; ++pass) {
        if (!InitFittingSystem() || !AssembleFittingSystem()) return;
        CheckFootPoints();
        SolveSystem();
    }
}

bool CIASmoothCommand::InitFittingSystem() {
    if (!m_pSolid || m_pSolid->GetVertexList().Size() == 0) {
        std::cout << "没有可拟合的模型。\n";
        return false;
    }
    if (!m_pEigenStructures) {
        std::cout << "没有特征结构表，无法拟合 Loop 曲面。\n";
        return false;
    }
    if (m_Points.Size() == 0) {
        std::cout << "没有点云，无法拟合 Loop 曲面。\n";
        return false;
    }
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    const int n = vertices.Size();
    m_Matrix.Clear();
    m_Matrix.Initialize(n, n);
    MapVertexRows();
    // Valences are refreshed here because GatherPatchControlVertices and the sampling read them.
    for (int i = 0; i < n; ++i) vertices.GetAt(i)->ComputeValence();
    ResetRightHandSides(n);
    return true;
}

int CIASmoothCommand::GatherPatchControlVertices(CBrepFace* face, std::vector<CBrepVertex*>& controls) const {
    controls.clear();
    CBrepVertex* corners[3];
    if (!recon::TriangleCorners(face, corners)) return 0;
    // TriangleCorners has already rejected faces that are not triangles, so this loop holds three
    // half-edges.
    CBrepHalfEdge* h = face->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    // The extraordinary corner: the first whose valence is not 6.
    for (int i = 0; i < 3 && h->GetVertex()->GetValence() == 6; ++i) h = h->GetNext();
    // If all three corners are regular, the loop comes back round to the first half-edge and N is
    // 6.
    const int N = h->GetVertex()->GetValence();
    // A valence below 3 has no patch.
    if (N < 3) return 0;
    controls.push_back(h->GetVertex());
    // Its ring, from the corner at the patch's (1, 0) end to the one at (0, 1).
    CBrepHalfEdge* e = h;
    for (;;) {
        CBrepHalfEdge* mate = e->GetMate();
        // The size cap ends the walk when the ring is longer than the valence said, and a missing
        // mate means a border; both cases empty the controls and return 0.
        if (!mate || static_cast<int>(controls.size()) > N) return controls.clear(), 0;
        controls.push_back(mate->GetVertex());
        if (mate->GetNext() == h) break;
        e = mate->GetNext();
    }
    // A closed ring adds exactly N neighbours, so with the centre the count is N + 1; the five
    // vertices gathered below bring it to N + 6.
    if (static_cast<int>(controls.size()) != N + 1) return controls.clear(), 0;
    // Three vertices around the (1, 0) corner beyond the patch's far edge.
    CBrepHalfEdge* across = h->GetNext()->GetMate();
    if (!across) return controls.clear(), 0;
    CBrepHalfEdge* firstE2 = across->GetNext();
    CBrepHalfEdge* e2 = firstE2;
    // Each of the three steps crosses to the mate and goes on to the mate's next half-edge around
    // the far corner.
    for (int i = 0; i < 3; ++i) {
        CBrepHalfEdge* mate = e2->GetMate();
        if (!mate) return controls.clear(), 0;
        controls.push_back(mate->GetVertex());
        e2 = mate->GetNext();
    }
    // Two around the (0, 1) corner.
    CBrepHalfEdge* beyond = firstE2->GetNext()->GetMate();
    if (!beyond) return controls.clear(), 0;
    CBrepHalfEdge* e3 = beyond->GetPrev();
    controls.push_back(e3->GetVertex());
    CBrepHalfEdge* mate3 = e3->GetMate();
    if (!mate3) return controls.clear(), 0;
    controls.push_back(mate3->GetPrev()->GetVertex());
    return N;
}

// The normal equations of the mean of |sum_j W(j) P(j) - q|^2 over all
// samples, q the cloud point nearest to the sample. The weights depend only
// on the valence and the parameters, so they and their products are made
// once per valence; a patch adds its sum of products in one go.
bool CIASmoothCommand::AssembleFittingSystem() {
    BuildPointCloudKdTree();
    m_SamplePoints.RemoveAll();
    m_TargetPoints.RemoveAll();
    // The vector is indexed directly by valence 0 .. m_nMaxValence; each entry is sampled on first
    // use and then reused for every later patch of that valence.
    std::vector<ValenceSamples> byValence(static_cast<size_t>(m_nMaxValence) + 1);
    std::vector<CBrepVertex*> controls;
    std::vector<kzVec3d> rhs;
    int skipped = 0;
    CDSList<CBrepFace*>& faces = m_pSolid->GetFaceList();
    // Every patch gives the same samples: room for all of them at once
    // rather than copying millions of points as the lists grow.
    const size_t expected = static_cast<size_t>(faces.Size()) * SampleParameters().size();
    // Reserve takes an int, so a count beyond that range skips the reservation and the lists grow
    // as they are filled.
    if (expected <= static_cast<size_t>(std::numeric_limits<int>::max())) {
        m_SamplePoints.Reserve(static_cast<int>(expected));
        m_TargetPoints.Reserve(static_cast<int>(expected));
    }
    for (int f = 0; f < faces.Size(); ++f) {
        const int N = GatherPatchControlVertices(faces.GetAt(f), controls);
        // N of 0 (not a triangle, or a border) or a valence beyond the table yields no record, and
        // the face is counted as skipped.
        const CLoopEigenStructure* record = loopsurface::Record(m_pEigenStructures, m_nMaxValence, N);
        if (!record) {
            ++skipped;
            continue;
        }
        ValenceSamples& samples = byValence[N];
        if (samples.K == 0) samples = SampleValence(*record);
        const int K = samples.K;
        std::vector<int> rows(K);
        std::vector<kzVec3d> c(K);
        for (int j = 0; j < K; ++j) {
            rows[j] = RowOf(controls[j]);
            c[j] = controls[j]->GetPosition();
        }
        rhs.assign(K, kzVec3d(0.0, 0.0, 0.0));
        // count is the number of sample parameters.
        const size_t count = samples.weights.size() / K;
        for (size_t s = 0; s < count; ++s) {
            const double* w = &samples.weights[s * K];
            kzVec3d point(0.0, 0.0, 0.0);
            // The sample is the limit-surface point: the sum of the control positions weighted by
            // that sample's weights.
            for (int j = 0; j < K; ++j) point += w[j] * c[j];
            const kzVec3d q = NearestCloudPoint(point);
            m_SamplePoints.Add(point);
            m_TargetPoints.Add(q);
            for (int j = 0; j < K; ++j) rhs[j] += w[j] * q;
        }
        for (int r = 0; r < K; ++r) {
            for (int col = 0; col < K; ++col)
                m_Matrix.AddToValue(rows[r], rows[col], 2.0 * samples.normal[r * K + col]);
            m_Rhs[0][rows[r] + 1] += 2.0 * rhs[r].x();
            m_Rhs[1][rows[r] + 1] += 2.0 * rhs[r].y();
            m_Rhs[2][rows[r] + 1] += 2.0 * rhs[r].z();
        }
    }
    ReleasePointCloudKdTree();
    if (skipped > 0)
        std::cout << skipped << " 个面没有 Loop 曲面片（在边界上、不是三角形或价超过 "
                  << m_nMaxValence << "）\n";
    const int S = m_SamplePoints.Size();
    if (S == 0) {
        std::cout << "模型没有可拟合的面。\n";
        return false;
    }
    // Only the stored entries: the others are zero and stay unstored.
    m_Matrix.Scale(1.0 / S);
    // Both sides are divided by the same S, so the solution is unchanged; the system becomes the
    // gradient of the mean rather than of the sum.
    for (auto& b : m_Rhs)
        for (double& value : b) value /= S;
    return true;
}

// ---- Energy smoothing --------------------------------------------------------

void CIASmoothCommand::SmoothByEnergy() {
    if (!m_pSolid || m_pSolid->GetVertexList().Size() == 0 || m_Points.Size() == 0) {
        std::cout << "能量光顺需要模型和点云。\n";
        return;
    }
    // Each of the two passes recomputes positions, nearest cloud points, the error report, the
    // matrix and its dump, then solves; the second pass starts from the first solve's positions.
    for (int pass = 0; pass < 2; ++pass) {
        CollectVertexPositions();
        ComputeFootPoints();
        CheckFootPoints();
        InitEnergyMatrix();
        DumpCoefficientMatrix();
        SolveSystem();
    }
}

void CIASmoothCommand::CollectVertexPositions() {
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    m_SamplePoints.RemoveAll();
    for (int i = 0; i < vertices.Size(); ++i) {
        vertices.GetAt(i)->ComputeValence();
        m_SamplePoints.Add(vertices.GetAt(i)->GetPosition());
    }
}

void CIASmoothCommand::ComputeFootPoints() {
    BuildPointCloudKdTree();
    m_TargetPoints.RemoveAll();
    // Target i belongs to vertex i, the same row MapVertexRows later gives it, because both follow
    // the vertex list.
    for (int i = 0; i < m_SamplePoints.Size(); ++i) m_TargetPoints.Add(NearestCloudPoint(m_SamplePoints.GetAt(i)));
    ReleasePointCloudKdTree();
    std::cout << "Calculate footpoint ok.." << '\n';
}

void CIASmoothCommand::InitEnergyMatrix() {
    const int n = m_pSolid->GetVertexList().Size();
    m_Matrix.Clear();
    m_Matrix.Initialize(n, n);
    MapVertexRows();
    for (int axis = 0; axis < 3; ++axis) std::cout << "Const Matrix init OK...." << '\n';
    ResetRightHandSides(n);
    // The diagonal 2 is the data term, since the derivative of |p - t|^2 is 2p - 2t;
    // BuildRightHandSide supplies the 2t.
    for (int i = 0; i < n; ++i) m_Matrix.AddToValue(i, i, 2.0);
    AddFairnessTerms();
    BuildRightHandSide();
}

// Row i of minimising sum |p - t|^2 + (lambda / V) sum |U(p)|^2, U the
// umbrella operator U(p)(i) = (1 / val(i)) sum_j p(j) - p(i).
void CIASmoothCommand::AddFairnessTerms() {
    const double lambda = 0.001;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    const int n = vertices.Size();
    // For example, 1000 vertices give a scale of 1e-6.
    const double scale = lambda / n;
    for (int i = 0; i < n; ++i) {
        CBrepVertex* vi = vertices.GetAt(i);
        const double valI = vi->GetValence();
        // A vertex with no valence gets only the data term.
        if (valI <= 0) continue;
        double s = 0.0;
        for (CBrepVertex* vj : recon::RingNeighbours(vi)) {
            const double valJ = vj->GetValence();
            const int j = RowOf(vj);
            if (j < 0 || valJ <= 0) continue;
            // The cross term between i and its neighbour j: with both valences 6, the entry gains
            // scale * -2 * (1/6 + 1/6).
            m_Matrix.AddToValue(i, j, scale * -2.0 * (1.0 / valI + 1.0 / valJ));
            for (CBrepVertex* vk : recon::RingNeighbours(vj)) {
                const int k = RowOf(vk);
                // Second-ring terms through j: each neighbour k of j other than i gains scale * 2
                // / val(j)^2, which is 2/36 for valence 6.
                if (vk != vi && k >= 0) m_Matrix.AddToValue(i, k, scale * 2.0 / (valJ * valJ));
            }
            s += 1.0 / (valJ * valJ);
        }
        // The diagonal collects scale * 2 * (1 + sum 1/val(j)^2); six neighbours of valence 6 give
        // scale * 2 * (1 + 6/36).
        m_Matrix.AddToValue(i, i, scale * 2.0 * (1.0 + s));
    }
}

void CIASmoothCommand::BuildRightHandSide() {
    const int n = m_pSolid->GetVertexList().Size();
    // The loop is bounded by both counts, so a row with no target keeps a right-hand side of 0.
    for (int i = 0; i < n && i < m_TargetPoints.Size(); ++i) {
        const kzVec3d& t = m_TargetPoints.GetAt(i);
        m_Rhs[0][i + 1] = 2.0 * t.x();
        m_Rhs[1][i + 1] = 2.0 * t.y();
        m_Rhs[2][i + 1] = 2.0 * t.z();
    }
}

// ---- Solve, check, dump ----------------------------------------------------

void CIASmoothCommand::SolveSystem() {
    if (!m_pSolid) return;
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    const int n = vertices.Size();
    // The solve runs only on a system built for the model's current vertex count; otherwise the
    // vertices stay where they are.
    if (m_Matrix.GetRows() != n || static_cast<int>(m_Rhs[0].size()) != n + 1) return;
    CSparseMatrix transpose;
    // The transpose is built once and shared by all three coordinate solves.
    m_Matrix.Transpose(transpose);
    std::vector<double> solution[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Each coordinate's solve starts from zero, not from the current positions.
        solution[axis].assign(static_cast<size_t>(n) + 1, 0.0);
        int iterations = 0;
        double error = 0.0;
        linbcg(&m_Matrix, &transpose, n, m_Rhs[axis].data(), solution[axis].data(), 3, 1e-7, 200, &iterations,
               &error);
        std::printf("Iteration Step = %d, Estimated Error = %12.10lf\n", iterations, error);
    }
    // Entries 1 .. n of each solution are the new coordinates of rows 0 .. n - 1.
    for (int i = 0; i < n; ++i)
        vertices.GetAt(i)->SetPosition(kzVec3d(solution[0][i + 1], solution[1][i + 1], solution[2][i + 1]));
}

void CIASmoothCommand::CheckFootPoints() {
    // Pairs are compared only up to the shorter list.
    const int n = std::min(m_SamplePoints.Size(), m_TargetPoints.Size());
    FilePtr file = OpenForWriting("Data\\CheckFootPoint.data");
    platform::FixedTextWriter text(file.get());
    double total = 0.0;
    m_dMaxError = 0.0;
    for (int i = 0; i < n; ++i) {
        const kzVec3d s = m_SamplePoints.GetAt(i), t = m_TargetPoints.GetAt(i);
        const double d = (s - t).Length();
        // Without a file, the errors are still summed and reported.
        if (file) {
            // "%f %f %f %f %f %f %f\n"
            text.Fixed(s.x()).Char(' ').Fixed(s.y()).Char(' ').Fixed(s.z()).Char(' ');
            text.Fixed(t.x()).Char(' ').Fixed(t.y()).Char(' ').Fixed(t.z()).Char(' ');
            text.Fixed(d).Char('\n');
        }
        total += d * d;
        if (d > m_dMaxError) m_dMaxError = d;
    }
    // The value printed as Average Error is the root mean square: distances 3 and 4 give a total
    // of 25, an RMS of sqrt(12.5) ≈ 3.54 and a maximum of 4.
    m_dRmsError = n > 0 ? std::sqrt(total / n) : 0.0;
    std::cout << "***********************" << '\n'
              << "Total Error: " << total << '\n'
              << "Max Error: " << m_dMaxError << '\n'
              << "Average Error: " << m_dRmsError << '\n'
              << "***********************" << '\n';
}

void CIASmoothCommand::DumpCoefficientMatrix() {
    FilePtr file = OpenForWriting("Data\\CheckCofficientMatrix.data");
    if (!file) return;
    platform::FixedTextWriter text(file.get());
    for (int r = 0; r < m_Matrix.GetRows(); ++r) {
        // Each row gets one header line with its stored-entry count, then one line per stored
        // entry as row, column and value.
        const int count = m_Matrix.GetStoredCount(r);
        text.Text("\xCF\xEE: ").Int(count).Char('\n');  // "项:" in GBK
        for (int k = 0; k < count; ++k) {
            int col = 0;
            double value = 0.0;
            m_Matrix.GetStoredEntry(r, k, &col, &value);
            text.Int(r).Char(' ').Int(col).Char(' ').Fixed(value).Char('\n');
        }
    }
}

void CIASmoothCommand::PerturbVertices() {
    if (!m_pSolid) return;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CDSList<CBrepVertex*>& vertices = m_pSolid->GetVertexList();
    for (int i = 0; i < vertices.Size(); ++i) {
        CBrepVertex* v = vertices.GetAt(i);
        double t = unit(m_Random);
        // Negating only the values above 1/2 gives t in [0, 0.5] or [-1, -0.5), so each vertex
        // moves up to 0.03 along its normal, or between 0.03 and 0.06 against it.
        if (t > 0.5) t = -t;
        v->SetPosition(v->GetPosition() + (v->GetNormal() * t) * 0.06);
    }
}
