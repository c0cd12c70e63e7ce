/*
 * Extracts an iso-surface of the signed distance grid as triangles by marching cubes. Compile-time
 * tables give, for each pattern of corners below the iso value, the cut edges, the triangles and
 * their count. GenerateTriangleMesh walks the cells and fills each with its corner positions and
 * values. Polygonise classifies the corners, places a vertex on each cut edge through VertexInterp
 * and writes the cell's triangles. Vertex arithmetic runs in double and is narrowed to float.
 */
#include "reconstruction/MarchingCubes.h"

#include <cmath>
#include <iostream>

#include "platform/Debug.h"
#include "reconstruction/FloatRounding.h"
#include "reconstruction/SignedDistanceGrid.h"

namespace {

// Grid offsets of the eight corners of a cell.
const int kCornerOffset[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The sum and difference of two float vectors, each component computed in
// double and narrowed.
kzVec3f Sum(const kzVec3f& a, const kzVec3f& b) {
    return kzVec3f(NarrowToFloat(static_cast<double>(a.x()) + b.x()),
                   NarrowToFloat(static_cast<double>(a.y()) + b.y()),
                   NarrowToFloat(static_cast<double>(a.z()) + b.z()));
}

kzVec3f Difference(const kzVec3f& a, const kzVec3f& b) {
    return kzVec3f(NarrowToFloat(static_cast<double>(a.x()) - b.x()),
                   NarrowToFloat(static_cast<double>(a.y()) - b.y()),
                   NarrowToFloat(static_cast<double>(a.z()) - b.z()));
}

// The edge and count tables follow from the corner numbering and the
// triangle table, so they are derived once at compile time.
constexpr CMarchingCubes::Tables MakeTables() {
    // Corners 0-3 lie at z offset 0 and corners 4-7 at offset 1, so edges 0-3 ring the bottom
    // face, edges 4-7 ring the top face and edges 8-11 are vertical.
    CMarchingCubes::Tables t{{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
                             {},
                             {
#include "reconstruction/MarchingCubesTables.inc"
                             },
                             {}};
    for (int n = 0; n < 256; ++n) {
        for (int e = 0; e < 12; ++e) {
            // An edge is cut when its two corners differ. Example: n = 1 (only corner 0 below)
            // cuts edges 0, 3 and 8, giving 0x109.
            const bool a = (n >> t.edgeCorners[e][0]) & 1, b = (n >> t.edgeCorners[e][1]) & 1;
            if (a != b) t.edge[n] |= 1 << e;
        }
        while (t.count[n] < 5 && t.triangle[n][3 * t.count[n]] != -1) ++t.count[n];
    }
    return t;
}

constexpr CMarchingCubes::Tables kTables = MakeTables();

void ReportSameVertex(const kzVec3d& p) {
    std::cout << "same vertex: (" << p.x() << "," << p.y() << "," << p.z() << ")" << std::endl;
}

}  // namespace

const CMarchingCubes::Tables& CMarchingCubes::GetTables() {
    return kTables;
}

kzVec3f CMarchingCubes::GridPointPosition(int i, int j, int k) {
    return kzVec3f(CSignedDistanceGrid::GridX(i), CSignedDistanceGrid::GridY(j),
                   CSignedDistanceGrid::GridZ(k));
}

kzVec3f CMarchingCubes::VertexInterp(float iso, const kzVec3f& pa, const kzVec3f& pb, float va,
                                     float vb) {
    const float dv = va - vb;
    // Nearly equal values, which would make the division unstable, and a corner value of exactly 0
    // both give the edge midpoint.
    if (std::fabs(dv) < 1e-5 || va == 0.0f || vb == 0.0f) {
        const kzVec3f sum = Sum(pa, pb);
        return kzVec3f(NarrowToFloat(sum.x() * 0.5), NarrowToFloat(sum.y() * 0.5),
                       NarrowToFloat(sum.z() * 0.5));
    }
    // Example: iso 0, va = -1, vb = 3 gives mu = 1 / 4, a quarter of the way from pa to pb.
    const double mu = (static_cast<double>(iso) - va) / (static_cast<double>(vb) - va);
    const kzVec3f d = Difference(pb, pa);
    return kzVec3f(NarrowToFloat(pa.x() + mu * d.x()), NarrowToFloat(pa.y() + mu * d.y()),
                   NarrowToFloat(pa.z() + mu * d.z()));
}

int CMarchingCubes::Polygonise(const CMCCell& cell, float iso, CMCTriangle* out) {
    int n = 0;
    for (int c = 0; c < 8; ++c) {
        // Bit c marks corner c below iso; a corner equal to iso counts as not below.
        if (cell.val[c] < iso) n |= 1 << c;
    }
    // When all corners lie on one side, no edge is cut and no triangles are produced.
    if (kTables.edge[n] == 0) return 0;
    kzVec3d vert[12];
    for (int e = 0; e < 12; ++e) {
        if (!(kTables.edge[n] & (1 << e))) continue;
        const int a = kTables.edgeCorners[e][0], b = kTables.edgeCorners[e][1];
        const kzVec3f p = VertexInterp(iso, cell.p[a], cell.p[b], cell.val[a], cell.val[b]);
        // Only cut edges get a vertex, and the triangle rows refer only to those edges.
        vert[e] = kzVec3d(p.x(), p.y(), p.z());
    }
    int nTriangles = 0;
    for (const int* row = kTables.triangle[n]; *row != -1; row += 3, ++nTriangles) {
        CMCTriangle& t = out[nTriangles];
        for (int c = 0; c < 3; ++c) t.p[c] = vert[row[c]];
        // Degenerate triangles are reported on stdout but still kept.
        if (t.p[0] == t.p[1]) ReportSameVertex(t.p[0]);
        if (t.p[0] == t.p[2]) ReportSameVertex(t.p[0]);
        if (t.p[2] == t.p[1]) ReportSameVertex(t.p[1]);
    }
    GS_ASSERT(nTriangles == kTables.count[n]);
    return nTriangles;
}

void CMarchingCubes::GenerateTriangleMesh(const CSignedDistanceGrid& grid, float iso,
                                          std::vector<CMCTriangle>& triangles,
                                          int nMaxTriangles) {
    // Five triangles is the most any single cell produces.
    CMCTriangle cellTriangles[5];
    for (int i = 0; i < CSignedDistanceGrid::kSizeI - 1; ++i) {
        for (int j = 0; j < CSignedDistanceGrid::kSizeJ - 1; ++j) {
            for (int k = 0; k < CSignedDistanceGrid::kSizeK - 1; ++k) {
                CMCCell cell;
                for (int c = 0; c < 8; ++c) {
                    const int* o = kCornerOffset[c];
                    cell.p[c] = GridPointPosition(i + o[0], j + o[1], k + o[2]);
                    cell.val[c] = grid.At(i + o[0], j + o[1], k + o[2]);
                }
                // The check runs before each cell and stops once fewer than 10 slots remain,
                // keeping the mesh below nMaxTriangles; with 100 it stops at 90. The remaining
                // cells are left unvisited.
                if (triangles.size() + 10 >= static_cast<size_t>(nMaxTriangles)) return;
                const int nNew = Polygonise(cell, iso, cellTriangles);
                triangles.insert(triangles.end(), cellTriangles, cellTriangles + nNew);
            }
        }
    }
    // This message is printed only when every cell was visited.
    std::cout << "Generate triangles mesh ok.." << std::endl;
}
