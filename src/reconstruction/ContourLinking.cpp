/*
 * Chains 2-D points into closed polylines by nearest-neighbour steps. LinkContourPoints starts a
 * chain at each unvisited point in row order and asks NextInChain for each next point. NextInChain
 * lists the unvisited rows, has FindNeighboursInIndexList keep those within the radius, and has
 * SortNeighboursByDistance pick the nearest. The visited column is the state shared by all chains:
 * a point taken by any chain, kept or dropped, is not offered again.
 */
#include "reconstruction/ContourLinking.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsEmpty(const CMatrix3D& m) {
    return m.GetRows() < 1 || m.GetCols() < 1;
}

// The answer when there is nothing to search: these 1 x 3 and 1 x 1 shapes differ from the k x 2
// and k x 1 (or k x 2) of a real result, so callers go by k rather than the shapes.
void NoNeighbours(int& k, CMatrix3D& found, CMatrix3D& foundValues) {
    k = 0;
    Zeros(1, 3, 1, found);
    Zeros(1, 1, 1, foundValues);
}

bool WithinRadius(double x, double y, const CMatrix3D& points, int q, double r) {
    const double dx = points.Get(q, 1) - x, dy = points.Get(q, 2) - y;
    // Strict test on squared distances, so a point exactly r away is out: with r = 2, a point at
    // (2, 0) seen from (0, 0) gives 4 < 4, false.
    return dx * dx + dy * dy < r * r;
}

// Rows of a matrix that a caller may read: at most its own.
int UsableRows(const CMatrix3D& m, int n) {
    // With n = 10 and a 6-row matrix this gives 6; a negative n gives 0.
    return std::max(0, std::min(n, m.GetRows()));
}

}  // namespace

void FindNeighboursInRadius(double x, double y, const CMatrix3D& points, int n, const CMatrix3D& V,
                            double r, int& k, CMatrix3D& found, CMatrix3D& foundValues) {
    if (IsEmpty(points) || points.GetCols() < 2) return NoNeighbours(k, found, foundValues);
    const int nPoints = UsableRows(points, n);
    const bool bValues = V.GetCols() >= 2;
    // Sized for every point being found, then cut to k rows below; a row of values stays zero when
    // V has fewer than two columns or lacks that point's row.
    Zeros(nPoints, 2, 1, found);
    Zeros(nPoints, 2, 1, foundValues);
    k = 0;
    for (int q = 1; q <= nPoints; ++q) {
        if (!WithinRadius(x, y, points, q, r)) continue;
        ++k;
        found.At(k, 1) = points.Get(q, 1);
        found.At(k, 2) = points.Get(q, 2);
        if (bValues && q <= V.GetRows()) {
            foundValues.At(k, 1) = V.Get(q, 1);
            foundValues.At(k, 2) = V.Get(q, 2);
        }
    }
    found.Resize(k, 2, 1);
    foundValues.Resize(k, 2, 1);
}

void FindNeighboursInIndexList(double x, double y, const CMatrix3D& points, int n,
                               const CMatrix3D& V, double r, const CMatrix3D& I, int& k,
                               CMatrix3D& found, CMatrix3D& foundValues) {
    if (IsEmpty(points) || points.GetCols() < 2 || IsEmpty(I)) return NoNeighbours(k, found, foundValues);
    const int nPoints = UsableRows(points, n);
    Zeros(nPoints, 2, 1, found);
    Zeros(nPoints, 1, 1, foundValues);
    k = 0;
    for (int e = 1; e <= I.GetRows() && k < nPoints; ++e) {
        const int q = static_cast<int>(I.Get(e, 1));
        // Indices are stored as doubles and truncated here; any outside 1..nPoints is skipped.
        if (q < 1 || q > nPoints || !WithinRadius(x, y, points, q, r)) continue;
        ++k;
        found.At(k, 1) = points.Get(q, 1);
        found.At(k, 2) = points.Get(q, 2);
        if (q <= V.GetRows() && V.GetCols() >= 1) foundValues.At(k, 1) = V.Get(q, 1);
    }
    found.Resize(k, 2, 1);
    foundValues.Resize(k, 1, 1);
}

void SortNeighboursByDistance(double x, double y, CMatrix3D& points, int k, int& nCount) {
    // Fewer than two columns counts as no points, which makes nCount 0 and points empty.
    const int nPoints = points.GetCols() >= 2 ? points.GetRows() : 0;
    CMatrix3D distances(nPoints, 1);
    for (int q = 1; q <= nPoints; ++q) {
        const double dx = points.Get(q, 1) - x, dy = points.Get(q, 2) - y;
        distances.At(q, 1) = dx * dx + dy * dy;
    }
    // A negative k gives 0 and a k above the rows gives all of them.
    nCount = std::max(0, std::min(k, nPoints));
    CMatrix3D sorted, index;
    SortColumnWithIndex(distances, sorted, index);
    CMatrix3D nearest(nCount, 3);
    for (int q = 1; q <= nCount; ++q) {
        // The sort's index column gives the original row of each distance; column 3 keeps it so
        // callers can map back to a parallel matrix.
        const int from = static_cast<int>(index.Get(q, 1));
        nearest.At(q, 1) = points.Get(from, 1);
        nearest.At(q, 2) = points.Get(from, 2);
        nearest.At(q, 3) = from;
    }
    CopyMatrix(nearest, points);
}

namespace {

// Appends (x, y) as row L of a polyline that has L - 1 rows.
void AppendRow(CMatrix3D& polyline, double x, double y) {
    const int nRow = polyline.GetRows() + 1;
    polyline.Resize(nRow, 2, 1);
    polyline.At(nRow, 1) = x;
    polyline.At(nRow, 2) = y;
}

// The index (among all points) of the nearest unvisited point strictly
// within the radius of the current point's truncated position, or 0.
int NextInChain(const CMatrix3D& points, int n, int nCurrent, int nRadius, const CMatrix3D& visited,
                const CMatrix3D& allIndices) {
    CMatrix3D unvisited;
    int nFree = 0;
    // Rebuilt from the visited column at every step, so the candidate list shrinks as chains grow.
    for (int q = 1; q <= n; ++q) nFree += visited.Get(q, 1) == 0.0;
    unvisited.Resize(nFree, 1, 1);
    for (int q = 1, e = 0; q <= n; ++q)
        if (visited.Get(q, 1) == 0.0) unvisited.At(++e, 1) = q;
    // The search centre is the current point cut toward zero: from (3.7, -2.4) the search runs
    // around (3, -2).
    const double cx = std::trunc(points.Get(nCurrent, 1)), cy = std::trunc(points.Get(nCurrent, 2));
    int k = 0;
    CMatrix3D found, foundValues;
    FindNeighboursInIndexList(cx, cy, points, n, allIndices, nRadius, unvisited, k, found, foundValues);
    if (k < 1) return 0;
    int nNearest = 0;
    SortNeighboursByDistance(cx, cy, found, 1, nNearest);
    // With allIndices as the values, foundValues' column 1 holds each found point's row number;
    // found(1, 3) says which found row is nearest, and that row of foundValues gives its index
    // among all points.
    return static_cast<int>(foundValues.Get(static_cast<int>(found.Get(1, 3)), 1));
}

}  // namespace

void LinkContourPoints(const CMatrix3D& points, int n, int nRadius, int nMinLength, int& nCount,
                       std::unique_ptr<CMatrix3D[]>& polylines) {
    nCount = 0;
    polylines.reset();
    n = points.GetCols() >= 2 ? UsableRows(points, n) : 0;
    if (n < 1) return;
    polylines.reset(new CMatrix3D[n]);
    CMatrix3D visited, allIndices;
    Zeros(n, 1, 1, visited);
    Colon(1, n, allIndices);
    for (int i = 1; i <= n; ++i) {
        if (visited.Get(i, 1) != 0.0) continue;
        // Marked before the walk so the start cannot be its own successor; a chain ends only when
        // no unvisited point lies within the radius.
        visited.At(i, 1) = 1.0;
        CMatrix3D& polyline = polylines[nCount++];
        polyline.Resize(0, 2, 1);
        AppendRow(polyline, points.Get(i, 1), points.Get(i, 2));
        for (int cur = i; (cur = NextInChain(points, n, cur, nRadius, visited, allIndices)) != 0;) {
            visited.At(cur, 1) = 1.0;
            AppendRow(polyline, points.Get(cur, 1), points.Get(cur, 2));
        }
        const int nLength = polyline.GetRows();
        // The closing repeat is appended after the length is taken, so nLength counts the chain's
        // own points.
        AppendRow(polyline, points.Get(i, 1), points.Get(i, 2));
        // A dropped chain's points stay visited, so no later chain can take them.
        if (nLength < nMinLength) --nCount;  // dropped; the next chain reuses the element
    }
    // This reads the rows of element 0 as stored, the closing repeat included.
    if (polylines[0].GetRows() < nMinLength) nCount = 0;
}
