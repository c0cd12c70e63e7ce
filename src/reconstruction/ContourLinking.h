#pragma once
// Chains 2-D points, such as the contour pixels of a silhouette, into
// closed polylines: from a start point the chain steps to the nearest unused
// point strictly within the search radius, and closes by repeating its first
// point. Points are rows (x, y) of an n x 2 CMatrix3D (1-based, page 1).

#include <memory>

#include "math/Matrix3D.h"

// Chains the first n points (n is cut to the rows the matrix has; points need
// two columns). Polylines shorter than nMinLength points are dropped, and
// when the first polyline is shorter than that none is kept. polylines is
// replaced by an array of n matrices, polyline p in element p - 1, each
// (L + 1) x 2; with no point it is null and the count 0.
void LinkContourPoints(const CMatrix3D& points, int n, int nRadius, int nMinLength, int& nCount,
                       std::unique_ptr<CMatrix3D[]>& polylines);

// The points among the first n strictly within r of (x, y), in order, with
// columns 1 and 2 of their rows of V. An empty point matrix gives k = 0, a
// 1 x 3 zero matrix of points and a 1 x 1 zero matrix of values.
void FindNeighboursInRadius(double x, double y, const CMatrix3D& points, int n, const CMatrix3D& V,
                            double r, int& k, CMatrix3D& found, CMatrix3D& foundValues);

// The same over the points named by the index column I (1-based, in its
// order), with column 1 of their rows of V. An empty point matrix or index
// list gives k = 0 as above.
void FindNeighboursInIndexList(double x, double y, const CMatrix3D& points, int n,
                               const CMatrix3D& V, double r, const CMatrix3D& I, int& k,
                               CMatrix3D& found, CMatrix3D& foundValues);

// Keeps the k points nearest to (x, y): points becomes a count x 3 matrix
// of x, y and the 1-based row each came from, nearest first (the lower row
// first among equal distances); count = min(k, rows).
void SortNeighboursByDistance(double x, double y, CMatrix3D& points, int k, int& nCount);
