#pragma once
// Exact evaluation of a Loop subdivision patch from the eigenstructure table
// (eigen-analysis of the subdivision matrix, after Stam).
//
// A patch is a triangle of the control mesh whose corner at (v, w) = (0, 0)
// may have any valence N, the other two being regular; its K = N + 6 control
// vertices are gathered in the table's order. The surface point is
//   s(v, w) = sum_i L(i)^(n-1) * Phi_k,i(v', w') * P(i),
// P = (inverse eigenvectors) * control vertices, where level n and sub-patch
// k place (v, w) in one of the regular box-spline sub-patches that n
// subdivisions leave around the vertex, and Phi_k,i is the regular patch with
// row i of coefficient matrix k.
//
// Parameters: 0 <= v, w and v + w <= 1. The level is
// n = floor(1 - log2(v + w)), at least 1, so the scaled point always lies in
// its sub-patch; (0, 0) itself gets the limit position of the vertex.

#include "math/kzVec3d.h"

class CMatrix;
struct CLoopEigenStructure;

// Regular (box-spline) patch: sum of coefficient j times basis function j.
double EvalRegularPatch(const double* coefficients, double v, double w);

namespace loopsurface {

// The 12 basis functions of the regular patch at (v, w).
void RegularBasis(double v, double w, double basis[12]);

// Level (1 ...), sub-patch (0: v > 1/2 side, 1: middle, 2: w > 1/2 side) and
// the sub-patch's own parameters of a point other than (0, 0).
struct SubPatchPoint {
    int level = 1;
    int k = 1;
    double v = 0.0, w = 0.0;
};
SubPatchPoint LocateSubPatch(double v, double w);

// The K eigen weights e(i) at (v, w): s = sum_i e(i) P(i).
void EigenWeights(const CLoopEigenStructure& record, double v, double w, double* e);
// The K control-vertex weights at (v, w): s = sum_j weight(j) C(j). They add
// up to 1.
void ControlWeights(const CLoopEigenStructure& record, double v, double w, double* weights);

// The table's record of valence N, or null outside 3 .. nMax or without table.
const CLoopEigenStructure* Record(CLoopEigenStructure** table, int nMax, int N);

}  // namespace loopsurface

// The projected points P (K of them) and the inverse eigenvector matrix as a
// K x K CMatrix.
void ProjectControlPoints(kzVec3d* projected, const kzVec3d* controls,
                          const CLoopEigenStructure& record, CMatrix& inverse);
// The surface point from the projected points; the eigen weights go into a
// K x 1 CMatrix.
kzVec3d EvalLimitSurface(double v, double w, const kzVec3d* projected,
                         const CLoopEigenStructure& record, CMatrix& eigenWeights);
// The surface point from the K control vertices; their weights go into a
// K x 1 CMatrix.
kzVec3d EvaluateLoopSurface(const kzVec3d* controls, double v, double w,
                            const CLoopEigenStructure& record, CMatrix& weights);
