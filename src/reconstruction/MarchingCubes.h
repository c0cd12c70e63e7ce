#pragma once
// Marching cubes over the signed distance grid.
//
// A cell with lower grid point (i, j, k) has the corners
//   0 (i, j, k)     1 (i+1, j, k)     2 (i+1, j+1, k)     3 (i, j+1, k)
//   4 (i, j, k+1)   5 (i+1, j, k+1)   6 (i+1, j+1, k+1)   7 (i, j+1, k+1)
// and the edges 0 (0,1) 1 (1,2) 2 (2,3) 3 (3,0) 4 (4,5) 5 (5,6) 6 (6,7)
// 7 (7,4) 8 (0,4) 9 (1,5) 10 (2,6) 11 (3,7). Bit c of a cell's case is set
// when corner c lies below the iso-level.

#include <vector>

#include "math/kzVec3d.h"
#include "math/kzVec3f.h"

class CSignedDistanceGrid;

// One output triangle, corners in the triangle table's order.
struct CMCTriangle {
    kzVec3d p[3];
};

// One grid cell: corner positions and values.
struct CMCCell {
    kzVec3f p[8];
    float val[8] = {};
};

class CMarchingCubes {
public:
    // The triangle buffer holds at most this many records; a pass stops
    // before a cell once fewer than ten are free.
    static constexpr int kMaxTriangles = 1000000;

    struct Tables {
        int edgeCorners[12][2];
        int edge[256];           // bit e set: edge e crosses the level in case n
        int triangle[256][16];   // three edges per triangle, ended by -1
        int count[256];          // triangles of each case
    };
    static const Tables& GetTables();

    // Triangulates every cell of the grid's block, appending to triangles
    // (which may already hold some), and prints "Generate triangles mesh ok.."
    // unless the buffer (nMaxTriangles records) filled up first.
    static void GenerateTriangleMesh(const CSignedDistanceGrid& grid, float iso,
                                     std::vector<CMCTriangle>& triangles,
                                     int nMaxTriangles = kMaxTriangles);

    // The grid point's position, in single precision.
    static kzVec3f GridPointPosition(int i, int j, int k);

    // Writes the cell's triangles to out (room for five) and returns their
    // number. A triangle with two equal corners is reported on the console
    // ("same vertex: (x,y,z)") and kept.
    static int Polygonise(const CMCCell& cell, float iso, CMCTriangle* out);

    // The iso-point on the edge from pa (value va) to pb (value vb); the
    // midpoint when the values are nearly equal or either is exactly 0.
    static kzVec3f VertexInterp(float iso, const kzVec3f& pa, const kzVec3f& pb, float va, float vb);
};
