/*
 * Evaluates a Loop patch around a vertex of any valence from one record of the eigenstructure
 * table. RegularBasis gives the 12 box-spline basis values. LocateSubPatch maps (v, w) to a level,
 * a sub-patch and local parameters. EigenWeights combines these with the record's eigenvalues and
 * coefficients, and ControlWeights folds in the inverse eigenvectors to give one weight per
 * control vertex. ProjectControlPoints, EvalLimitSurface and EvaluateLoopSurface do the same work
 * on points in two stages, also filling CMatrix outputs for callers that need the weights.
 */
#include "reconstruction/LoopSurfaceEvaluation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Matrix.h"
#include "platform/Debug.h"
#include "reconstruction/LoopEigenStructure.h"

namespace {

// Parameters slightly outside the triangle (sample grids summed in steps)
// are taken on its border.
double ClampUnit(double t) {
    // The assert accepts values up to 1e-9 outside [0, 1]; the return value is clamped into [0,
    // 1].
    GS_ASSERT(t >= -1e-9 && t <= 1.0 + 1e-9);
    return std::min(1.0, std::max(0.0, t));
}

// Eigenvalues come from the file, so an eigenvalue of 1 is recognised within a tolerance rather
// than by equality.
bool IsUnitEigenvalue(double lambda) { return std::abs(lambda - 1.0) < 1e-9; }

}  // namespace

double EvalRegularPatch(const double* coefficients, double v, double w) {
    double basis[12];
    loopsurface::RegularBasis(v, w, basis);
    double sum = 0.0;
    for (int j = 0; j < 12; ++j) sum += coefficients[j] * basis[j];
    return sum;
}

namespace loopsurface {

void RegularBasis(double v, double w, double b[12]) {
    // u is the third barycentric coordinate. At (0, 0) (u = 1) the values are 1/12 for b0, b1, b2,
    // b4, b6 and b7, 6/12 for b3 and 0 for the rest, adding up to 1.
    const double u = 1.0 - v - w;
    const double u2 = u * u, u3 = u2 * u, u4 = u3 * u;
    const double v2 = v * v, v3 = v2 * v, v4 = v3 * v;
    const double w2 = w * w, w3 = w2 * w, w4 = w3 * w;
    b[0] = u4 + 2 * u3 * v;
    b[1] = u4 + 2 * u3 * w;
    b[2] = u4 + 6 * u3 * v + 2 * u3 * w + 12 * u2 * v2 + 6 * u2 * v * w + 6 * u * v3 +
           6 * u * v2 * w + v4 + 2 * v3 * w;
    b[3] = 6 * u4 + 24 * u3 * v + 24 * u3 * w + 24 * u2 * v2 + 60 * u2 * v * w + 24 * u2 * w2 +
           8 * u * v3 + 36 * u * v2 * w + 36 * u * v * w2 + 8 * u * w3 + v4 + 6 * v3 * w +
           12 * v2 * w2 + 6 * v * w3 + w4;
    b[4] = u4 + 2 * u3 * v + 6 * u3 * w + 6 * u2 * v * w + 12 * u2 * w2 + 6 * u * v * w2 +
           6 * u * w3 + 2 * v * w3 + w4;
    b[5] = 2 * u * v3 + v4;
    b[6] = u4 + 8 * u3 * v + 6 * u3 * w + 24 * u2 * v2 + 36 * u2 * v * w + 12 * u2 * w2 +
           24 * u * v3 + 60 * u * v2 * w + 36 * u * v * w2 + 6 * u * w3 + 6 * v4 + 24 * v3 * w +
           24 * v2 * w2 + 8 * v * w3 + w4;
    b[7] = u4 + 6 * u3 * v + 8 * u3 * w + 12 * u2 * v2 + 36 * u2 * v * w + 24 * u2 * w2 +
           6 * u * v3 + 36 * u * v2 * w + 60 * u * v * w2 + 24 * u * w3 + v4 + 8 * v3 * w +
           24 * v2 * w2 + 24 * v * w3 + 6 * w4;
    b[8] = 2 * u * w3 + w4;
    b[9] = v4 + 2 * v3 * w;
    b[10] = 2 * u * v3 + 6 * u * v2 * w + 6 * u * v * w2 + 2 * u * w3 + v4 + 6 * v3 * w +
            12 * v2 * w2 + 6 * v * w3 + w4;
    b[11] = 2 * v * w3 + w4;
    for (int j = 0; j < 12; ++j) b[j] /= 12.0;
}

SubPatchPoint LocateSubPatch(double v, double w) {
    SubPatchPoint p;
    const double sum = v + w;
    // Level n holds 2^-n <= v + w <= 2^(1-n); log2 only gives the first
    // guess, the loops settle rounding at the powers of two.
    int n = static_cast<int>(std::floor(1.0 - std::log2(sum)));
    // Clamped parameters can add up to more than 1, which would give level 0; the level is kept at
    // least 1.
    n = std::max(1, n);
    while (std::ldexp(sum, n - 1) < 0.5) ++n;
    while (n > 1 && std::ldexp(sum, n - 1) > 1.0) --n;
    // After scaling by 2^(n-1), v + w lies in [1/2, 1], the outer band of the first subdivision.
    v = std::ldexp(v, n - 1);
    w = std::ldexp(w, n - 1);
    p.level = n;
    // Example: scaled (0.6, 0.2) gives k = 0 at (0.2, 0.4). Scaled (0.3, 0.3) gives the middle
    // triangle k = 1 at (0.4, 0.4), whose parameters are mirrored.
    if (v > 0.5) {
        p.k = 0;
        p.v = 2 * v - 1;
        p.w = 2 * w;
    } else if (w > 0.5) {
        p.k = 2;
        p.v = 2 * v;
        p.w = 2 * w - 1;
    } else {
        p.k = 1;
        p.v = 1 - 2 * v;
        p.w = 1 - 2 * w;
    }
    return p;
}

void EigenWeights(const CLoopEigenStructure& record, double v, double w, double* e) {
    const int K = record.K();
    v = ClampUnit(v);
    w = ClampUnit(w);
    // Only the exact corner takes this branch; there log2(0) would make the level infinite.
    if (v == 0.0 && w == 0.0) {
        // The limit of ever finer levels: only eigenvalue 1 survives, whose
        // eigenbasis function is constant.
        for (int i = 0; i < K; ++i) {
            if (!IsUnitEigenvalue(record.EigenValues[i])) {
                e[i] = 0.0;
                continue;
            }
            double row[12];
            for (int j = 0; j < 12; ++j) row[j] = record.Coefficient(0, i, j);
            e[i] = EvalRegularPatch(row, 0.0, 0.0);
        }
        return;
    }
    const SubPatchPoint p = LocateSubPatch(v, w);
    double basis[12];
    RegularBasis(p.v, p.w, basis);
    const double* coefficients = record.Coefficients[p.k].data();
    for (int i = 0; i < K; ++i) {
        double phi = 0.0;
        for (int j = 0; j < 12; ++j) phi += coefficients[i + K * j] * basis[j];
        // At level 1 the factor is lambda^0; pow(0, 0) is 1, so a zero eigenvalue still
        // contributes there.
        e[i] = std::pow(record.EigenValues[i], p.level - 1) * phi;
    }
}

void ControlWeights(const CLoopEigenStructure& record, double v, double w, double* weights) {
    const int K = record.K();
    std::vector<double> e(K);
    EigenWeights(record, v, w, e.data());
    for (int j = 0; j < K; ++j) {
        // Column j of the inverse matrix: weight j = sum_i A(i, j) e(i), because s = sum_i e(i)
        // sum_j A(i, j) C(j).
        const double* column = record.InverseEigenVectors.data() + K * j;
        double sum = 0.0;
        for (int i = 0; i < K; ++i) sum += column[i] * e[i];
        weights[j] = sum;
    }
}

const CLoopEigenStructure* Record(CLoopEigenStructure** table, int nMax, int N) {
    // Callers must check for null: a valence outside the table has no record.
    if (!table || N < 3 || N > nMax) return nullptr;
    return table[N - 3];
}

}  // namespace loopsurface

void ProjectControlPoints(kzVec3d* projected, const kzVec3d* controls,
                          const CLoopEigenStructure& record, CMatrix& inverse) {
    const int K = record.K();
    inverse.Allocate(K, K);
    for (int i = 0; i < K; ++i) {
        kzVec3d sum(0.0, 0.0, 0.0);
        for (int j = 0; j < K; ++j) {
            const double a = record.InverseEigenVector(i, j);
            // P(i) = sum_j A(i, j) C(j). The same A(i, j) goes into the matrix at row i, column j.
            sum += a * controls[j];
            inverse.Set(i, j, a);
        }
        projected[i] = sum;
    }
}

kzVec3d EvalLimitSurface(double v, double w, const kzVec3d* projected,
                         const CLoopEigenStructure& record, CMatrix& eigenWeights) {
    const int K = record.K();
    std::vector<double> e(K);
    loopsurface::EigenWeights(record, v, w, e.data());
    eigenWeights.Allocate(K, 1);
    kzVec3d point(0.0, 0.0, 0.0);
    for (int i = 0; i < K; ++i) {
        point += e[i] * projected[i];
        eigenWeights.Set(i, 0, e[i]);
    }
    return point;
}

kzVec3d EvaluateLoopSurface(const kzVec3d* controls, double v, double w,
                            const CLoopEigenStructure& record, CMatrix& weights) {
    const int K = record.K();
    // The projection is redone on every call; for many points of one patch, ProjectControlPoints
    // once followed by EvalLimitSurface per point avoids this.
    std::vector<kzVec3d> projected(K);
    CMatrix inverse, eigenWeights;
    ProjectControlPoints(projected.data(), controls, record, inverse);
    const kzVec3d point = EvalLimitSurface(v, w, projected.data(), record, eigenWeights);
    // Transposing the inverse and multiplying by the eigen weights gives weight j = sum_i A(i, j)
    // e(i), the sum that ControlWeights forms.
    weights = inverse.Transpose() * eigenWeights;
    return point;
}
