// Adjacency, boundary flags, face and vertex quadrics and the small linear
// algebra of the simplification. All in single precision, as the collapse
// costs are compared in float.

#include <algorithm>
#include <cmath>
#include <utility>

#include "math/kzCommon.h"
#include "processing/IASimplifyCommand.h"

namespace {

// Q += p p^T for the plane p = (a, b, c, d).
void AddPlane(float* Q, const float p[4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) Q[4 * r + c] += p[r] * p[c];
    }
}

// The plane through the edge (from, to) standing perpendicular to a face of
// normal n; false when the edge has no length or runs along n, or n is zero.
bool EdgePlane(const kzVec3f& from, const kzVec3f& to, const kzVec3f& n, float plane[4]) {
    kzVec3f e(to.x() - from.x(), to.y() - from.y(), to.z() - from.z());
    if (!(e.Length() > kzVec3f_zero)) return false;
    e.Normalize();
    kzVec3f m = e.Cross(n);
    if (!(m.Length() > kzVec3f_zero)) return false;
    m.Normalize();
    plane[0] = m.x();
    plane[1] = m.y();
    plane[2] = m.z();
    plane[3] = -m.Dot(from);
    return true;
}

// The first corner of face f that is v.
int CornerOf(const int* F, int f, int v) { return F[3 * f] == v ? 0 : (F[3 * f + 1] == v ? 1 : 2); }

}  // namespace

void CIASimplifyCommand::BuildIncidentCorners(int nV, int nF, const int* F, CVertexLists& corners) {
    corners.start.assign(size_t(nV) + 1, 0);
    for (int i = 0; i < 3 * nF; ++i) ++corners.start[F[i] + 1];
    for (int v = 0; v < nV; ++v) corners.start[v + 1] += corners.start[v];
    corners.items.resize(size_t(3) * nF);
    std::vector<int> fill(corners.start.begin(), corners.start.end() - 1);
    for (int i = 0; i < 3 * nF; ++i) corners.items[fill[F[i]]++] = i;
}

void CIASimplifyCommand::ComputeBoundaryFlags(int nV, const int* F, const CVertexLists& corners,
                                              int* B) {
    std::vector<int> neighbours;
    for (int v = 0; v < nV; ++v) {
        neighbours.clear();
        for (const int* it = corners.Begin(v); it != corners.End(v); ++it) {
            const int f = *it / 3, k = *it % 3;
            for (int w : {F[3 * f + (k + 2) % 3], F[3 * f + (k + 1) % 3]}) {
                if (std::find(neighbours.begin(), neighbours.end(), w) == neighbours.end()) {
                    neighbours.push_back(w);
                }
            }
        }
        B[v] = corners.Count(v) != static_cast<int>(neighbours.size()) ? 1 : 0;
    }
}

void CIASimplifyCommand::CollectCandidates(int nV, const int* F, const CVertexLists& corners,
                                           CVertexLists& candidates) {
    candidates.start.assign(size_t(nV) + 1, 0);
    candidates.items.clear();
    candidates.items.reserve(corners.items.size() / 2 + 16);
    for (int v = 0; v < nV; ++v) {
        const size_t first = candidates.items.size();
        candidates.start[v] = static_cast<int>(first);
        int lastFace = -1;
        for (const int* it = corners.Begin(v); it != corners.End(v); ++it) {
            const int f = *it / 3;
            if (f == lastFace) continue;  // a corner repeated in one face
            lastFace = f;
            for (int k = 0; k < 3; ++k) {
                const int a = F[3 * f + k], b = F[3 * f + (k + 1) % 3];
                if (a == b || (a != v && b != v)) continue;
                const int partner = a == v ? b : a;
                if (partner < v) continue;  // kept at its lower end
                auto begin = candidates.items.begin() + first;
                if (std::find(begin, candidates.items.end(), partner) == candidates.items.end()) {
                    candidates.items.push_back(partner);
                }
            }
        }
    }
    candidates.start[nV] = static_cast<int>(candidates.items.size());
}

void CIASimplifyCommand::ComputeFaceQuadrics(int nF, const int* F, const kzVec3f* P,
                                             const kzVec3f* N, float* faceQuadrics) {
    for (int f = 0; f < nF; ++f) {
        const kzVec3f& n = N[f];
        const float plane[4] = {n.x(), n.y(), n.z(), -n.Dot(P[F[3 * f]])};
        float* Q = faceQuadrics + 16 * size_t(f);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) Q[4 * r + c] = plane[r] * plane[c];
        }
    }
}

void CIASimplifyCommand::ComputeVertexQuadrics(int nV, const int* B, const CVertexLists& corners,
                                               const int* F, const kzVec3f* P, const kzVec3f* N,
                                               const float* faceQuadrics, float* vertexQuadrics) {
    for (int v = 0; v < nV; ++v) {
        float* Q = vertexQuadrics + 16 * size_t(v);
        std::fill(Q, Q + 16, 0.0f);
        for (const int* it = corners.Begin(v); it != corners.End(v); ++it) {
            const int f = *it / 3;
            const float* Qf = faceQuadrics + 16 * size_t(f);
            for (int i = 0; i < 16; ++i) Q[i] += Qf[i];
            if (!B[v]) continue;
            const int c = CornerOf(F, f, v);
            for (int j : {F[3 * f + (c + 2) % 3], F[3 * f + (c + 1) % 3]}) {
                float plane[4];
                if (B[j] && EdgePlane(P[v], P[j], N[f], plane)) AddPlane(Q, plane);
            }
        }
    }
}

namespace {

inline double Det3(const float* m) {
    const double m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6],
                 m7 = m[7], m8 = m[8];
    return m0 * (m4 * m8 - m5 * m7) - m1 * (m3 * m8 - m5 * m6) + m2 * (m3 * m7 - m4 * m6);
}

}  // namespace

double CIASimplifyCommand::Determinant3(const float* m) { return Det3(m); }

namespace {

// One step k of the elimination below for a 4 x 4 system, written with
// fixed indices and selects instead of branches so that the whole solve
// stays in registers: the collapse loop solves millions of these, and which
// entry wins the pivot search varies from call to call. Same operations,
// same order, same results as the general form.
template <int K>
[[gnu::always_inline]] inline bool Step4(float (&a)[4][4], float (&b)[4], int (&columnPivot)[4]) {
    float largest = 0.0f;
    int pivotRow = K, pivotColumn = K;
#pragma GCC unroll 4
    for (int r = K; r < 4; ++r) {
#pragma GCC unroll 4
        for (int c = K; c < 4; ++c) {
            // A magnitude above a non-negative largest is never a zero entry.
            const float magnitude = std::fabs(a[r][c]);
            const bool larger = magnitude > largest;
            largest = larger ? magnitude : largest;
            pivotRow = larger ? r : pivotRow;
            pivotColumn = larger ? c : pivotColumn;
        }
    }
    if (static_cast<double>(largest) + 1.0 == 1.0) return false;
    columnPivot[K] = pivotColumn;
#pragma GCC unroll 4
    for (int r = K + 1; r < 4; ++r) {
        const bool swap = pivotRow == r;
#pragma GCC unroll 4
        for (int c = K; c < 4; ++c) {
            const float t = a[K][c];
            a[K][c] = swap ? a[r][c] : t;
            a[r][c] = swap ? t : a[r][c];
        }
        const float t = b[K];
        b[K] = swap ? b[r] : t;
        b[r] = swap ? t : b[r];
    }
#pragma GCC unroll 4
    for (int c = K + 1; c < 4; ++c) {
        const bool swap = pivotColumn == c;
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
            const float t = a[r][K];
            a[r][K] = swap ? a[r][c] : t;
            a[r][c] = swap ? t : a[r][c];
        }
    }
    const float pivot = a[K][K];
#pragma GCC unroll 4
    for (int c = K + 1; c < 4; ++c) a[K][c] = a[K][c] != 0.0f ? a[K][c] / pivot : a[K][c];
    b[K] /= pivot;
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
        if (r == K) continue;
        const float factor = a[r][K];
        const bool eliminate = factor != 0.0f;
#pragma GCC unroll 4
        for (int c = K + 1; c < 4; ++c) {
            a[r][c] = eliminate && a[K][c] != 0.0f ? a[r][c] - factor * a[K][c] : a[r][c];
        }
        b[r] = eliminate ? b[r] - factor * b[K] : b[r];
    }
    return true;
}

// Solves a x = b in place (x in b); false for a vanishing pivot.
[[gnu::always_inline]] inline bool Solve4(float (&a)[4][4], float (&b)[4]) {
    int columnPivot[4];
    if (!Step4<0>(a, b, columnPivot) || !Step4<1>(a, b, columnPivot) ||
        !Step4<2>(a, b, columnPivot) || !Step4<3>(a, b, columnPivot)) {
        return false;
    }
    for (int k = 3; k >= 0; --k) std::swap(b[k], b[columnPivot[k]]);
    return true;
}

// The general form, for any order.
int SolveN(int n, float** A, float* b) {
    std::vector<int> columnPivot(n);
    for (int k = 0; k < n; ++k) {
        // Largest remaining entry; ties keep the first in row-major order.
        float largest = 0.0f;
        int pivotRow = k, pivotColumn = k;
        for (int r = k; r < n; ++r) {
            for (int c = k; c < n; ++c) {
                const float magnitude = std::fabs(A[r][c]);
                if (A[r][c] != 0.0f && magnitude > largest) {
                    largest = magnitude;
                    pivotRow = r;
                    pivotColumn = c;
                }
            }
        }
        if (static_cast<double>(largest) + 1.0 == 1.0) return 0;
        columnPivot[k] = pivotColumn;
        if (pivotRow != k) {
            for (int c = k; c < n; ++c) std::swap(A[k][c], A[pivotRow][c]);
            std::swap(b[k], b[pivotRow]);
        }
        if (pivotColumn != k) {
            for (int r = 0; r < n; ++r) std::swap(A[r][k], A[r][pivotColumn]);
        }
        const float pivot = A[k][k];
        for (int c = k + 1; c < n; ++c) {
            if (A[k][c] != 0.0f) A[k][c] /= pivot;
        }
        b[k] /= pivot;
        // Column k of the other rows and the pivot itself are not read again.
        for (int c = k + 1; c < n; ++c) {
            if (A[k][c] == 0.0f) continue;
            for (int r = 0; r < n; ++r) {
                if (r != k && A[r][k] != 0.0f) A[r][c] -= A[r][k] * A[k][c];
            }
        }
        for (int r = 0; r < n; ++r) {
            if (r != k && A[r][k] != 0.0f) b[r] -= A[r][k] * b[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        if (columnPivot[k] != k) std::swap(b[k], b[columnPivot[k]]);
    }
    return 1;
}

}  // namespace

int CIASimplifyCommand::SolveLinearSystem(int n, float** A, float* b) {
    if (n != 4) return SolveN(n, A, b);
    float a4[4][4], b4[4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) a4[r][c] = A[r][c];
        b4[r] = b[r];
    }
    if (!Solve4(a4, b4)) return 0;
    for (int r = 0; r < 4; ++r) b[r] = b4[r];
    return 1;
}

namespace {

// (x, y, z, 1) Q (x, y, z, 1)^T from the upper triangle, in float.
inline float QuadricForm(const float* m, float x, float y, float z) {
    return m[0] * x * x + 2 * m[1] * x * y + 2 * m[2] * x * z + 2 * m[3] * x + m[5] * y * y +
           2 * m[6] * y * z + 2 * m[7] * y + m[10] * z * z + 2 * m[11] * z + m[15];
}

}  // namespace

float CIASimplifyCommand::EvaluatePair(const float* Qu, const float* Qw, const kzVec3f& Pu,
                                       const kzVec3f& Pw, kzVec3f* target) {
    float q[16];
    for (int i = 0; i < 16; ++i) q[i] = Qu[i] + Qw[i];

    const float block[9] = {q[0], q[1], q[2], q[4], q[5], q[6], q[8], q[9], q[10]};
    const double det = Det3(block);
    if (std::fabs(det) >= 0.01) {
        float rows[4][4] = {{q[0], q[1], q[2], q[3]},
                            {q[4], q[5], q[6], q[7]},
                            {q[8], q[9], q[10], q[11]},
                            {0.0f, 0.0f, 0.0f, 1.0f}};
        float x[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (Solve4(rows, x)) {  // SolveLinearSystem of order 4
            target->Set(x[0], x[1], x[2]);
            return QuadricForm(q, x[0], x[1], x[2]);
        }
    }

    // Ill-conditioned: the cheapest of the two ends and their midpoint.
    const kzVec3f mid((Pu.x() + Pw.x()) / 2, (Pu.y() + Pw.y()) / 2, (Pu.z() + Pw.z()) / 2);
    *target = Pu;
    float best = QuadricForm(q, Pu.x(), Pu.y(), Pu.z());
    for (const kzVec3f* p : {&Pw, &mid}) {
        const float cost = QuadricForm(q, p->x(), p->y(), p->z());
        if (cost < best) {
            best = cost;
            *target = *p;
        }
    }
    return best;
}
