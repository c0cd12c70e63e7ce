// Marching cubes: the tables, one cell, the interpolation, and closed
// surfaces from whole grids.

#include <cstdint>
#include <unordered_map>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "reconstruction/MarchingCubes.h"
#include "reconstruction/PointWeld.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "support/ConsoleCapture.h"

namespace {

const CMarchingCubes::Tables& T() {
    return CMarchingCubes::GetTables();
}

CMCCell UnitCell(const float values[8]) {
    static const int o[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    CMCCell cell;
    for (int c = 0; c < 8; ++c) {
        cell.p[c] = kzVec3f(static_cast<float>(o[c][0]), static_cast<float>(o[c][1]),
                            static_cast<float>(o[c][2]));
        cell.val[c] = values[c];
    }
    return cell;
}

// The triangles of a grid welded into indices: every directed edge must
// appear once and its reverse once for a closed, consistently oriented surface.
struct Welded {
    std::vector<int> corners;
    int nVertices = 0;
};

Welded Weld(const std::vector<CMCTriangle>& triangles) {
    CPointWeld weld;
    Welded result;
    for (const CMCTriangle& t : triangles)
        for (const kzVec3d& p : t.p) result.corners.push_back(weld.FindOrAdd(p));
    result.nVertices = weld.GetPoints().Size();
    return result;
}

// "" when every edge is shared by exactly two triangles running it in
// opposite directions; otherwise the first fault.
std::string ClosedSurfaceFault(const Welded& mesh, int& nEdges) {
    auto key = [](int64_t a, int64_t b) { return a << 32 | b; };
    std::unordered_map<int64_t, int> directed;
    for (size_t t = 0; t < mesh.corners.size(); t += 3) {
        for (int c = 0; c < 3; ++c) ++directed[key(mesh.corners[t + c], mesh.corners[t + (c + 1) % 3])];
    }
    nEdges = 0;
    for (const auto& [edge, n] : directed) {
        if (n != 1) return "directed edge used " + std::to_string(n) + " times";
        if (!directed.count(key(edge & 0xFFFFFFFF, edge >> 32))) return "edge without a twin";
        ++nEdges;
    }
    nEdges /= 2;
    return "";
}

}  // namespace

TEST(MarchingCubes, TablesAgreeWithTheCornerNumbering) {
    const int rows[][16] = {{0, 8, 3, -1}, {0, 1, 9, -1}, {1, 8, 3, 9, 8, 1, -1}};
    for (int n = 1; n <= 3; ++n)
        for (int e = 0; rows[n - 1][e] != -1; ++e) EXPECT_EQ(T().triangle[n][e], rows[n - 1][e]);
    EXPECT_EQ(T().triangle[7][3], 2);
    EXPECT_EQ(T().triangle[128][0], 7);
    EXPECT_EQ(T().triangle[252][5], 8);
    EXPECT_EQ(T().triangle[254][1], 3);
    int nSingles = 0;
    for (int n = 0; n < 256; ++n) {
        int used = 0;
        for (int e = 0; e < 3 * T().count[n]; ++e) used |= 1 << T().triangle[n][e];
        EXPECT_EQ(used, T().edge[n]) << "case " << n;  // every crossing edge used, no other
        EXPECT_EQ(T().triangle[n][3 * T().count[n]], -1) << "case " << n;
        EXPECT_EQ(T().count[n] == 0, n == 0 || n == 255) << "case " << n;
        nSingles += T().count[n] == 1;
    }
    EXPECT_EQ(nSingles, 16);
}

TEST(MarchingCubes, OneCellPolygonised) {
    const float above[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const float below[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    CMCTriangle out[5];
    EXPECT_EQ(CMarchingCubes::Polygonise(UnitCell(above), 0.0f, out), 0);
    EXPECT_EQ(CMarchingCubes::Polygonise(UnitCell(below), 0.0f, out), 0);

    const float corner0[8] = {-1, 3, 3, 3, 1, 3, 3, 3};
    ASSERT_EQ(CMarchingCubes::Polygonise(UnitCell(corner0), 0.0f, out), 1);
    // Edges 0, 8 and 3 in that order: (0.25, 0, 0), (0, 0, 0.5), (0, 0.25, 0).
    EXPECT_TRUE(out[0].p[0] == kzVec3d(0.25, 0, 0));
    EXPECT_TRUE(out[0].p[1] == kzVec3d(0, 0, 0.5));
    EXPECT_TRUE(out[0].p[2] == kzVec3d(0, 0.25, 0));
}

TEST(MarchingCubes, InterpolationAndItsMidpointCases) {
    const kzVec3f a(0, 0, 0), b(1, 2, 4);
    const kzVec3f q = CMarchingCubes::VertexInterp(0.0f, a, b, -1.0f, 3.0f);
    EXPECT_FLOAT_EQ(q.x(), 0.25f);
    EXPECT_FLOAT_EQ(q.z(), 1.0f);
    for (const auto& [va, vb] : {std::pair<float, float>{0.0f, 5.0f}, {-5.0f, 0.0f}, {1.0f, 1.000001f}}) {
        const kzVec3f m = CMarchingCubes::VertexInterp(0.5f, a, b, va, vb);
        EXPECT_FLOAT_EQ(m.x(), 0.5f);
        EXPECT_FLOAT_EQ(m.y(), 1.0f);
        EXPECT_FLOAT_EQ(m.z(), 2.0f);
    }
}

// A fresh grid is -1000 inside and +1000 on the block's faces: the surface
// runs half a cell inside the faces, every corner at the middle of its edge,
// and welds into a closed surface of Euler characteristic 2.
TEST(MarchingCubes, FreshGridGivesAClosedBoxHalfACellInside) {
    const CSignedDistanceGrid grid;
    std::vector<CMCTriangle> triangles;
    const std::string out =
        testsupport::Captured([&] { CMarchingCubes::GenerateTriangleMesh(grid, 0.0f, triangles); });
    EXPECT_EQ(out, "Generate triangles mesh ok..\n");
    const float xMin = (CSignedDistanceGrid::GridX(0) + CSignedDistanceGrid::GridX(1)) / 2;
    const float zMax = (CSignedDistanceGrid::GridZ(199) + CSignedDistanceGrid::GridZ(200)) / 2;
    double lowX = 1e9, highZ = -1e9;
    for (const CMCTriangle& t : triangles) {
        for (const kzVec3d& p : t.p) {
            lowX = std::min(lowX, p.x());
            highZ = std::max(highZ, p.z());
        }
    }
    EXPECT_EQ(lowX, xMin);
    EXPECT_EQ(highZ, zMax);
    const Welded mesh = Weld(triangles);
    int nEdges = 0;
    EXPECT_EQ(ClosedSurfaceFault(mesh, nEdges), "");
    const int nFaces = static_cast<int>(triangles.size());
    EXPECT_EQ(mesh.nVertices - nEdges + nFaces, 2);
}

// Random values in a small region exercise every case of the table; the
// surface must still close with consistent orientation.
TEST(MarchingCubes, RandomFieldGivesAClosedOrientedSurface) {
    CSignedDistanceGrid grid;
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int i = 20; i < 32; ++i)
        for (int j = 20; j < 32; ++j)
            for (int k = 90; k < 102; ++k) grid.At(i, j, k) = value(random);
    for (int i = 0; i < CSignedDistanceGrid::kSizeI; ++i)
        for (int j = 0; j < CSignedDistanceGrid::kSizeJ; ++j)
            for (int k = 0; k < CSignedDistanceGrid::kSizeK; ++k)
                if (i < 20 || i >= 32 || j < 20 || j >= 32 || k < 90 || k >= 102) grid.At(i, j, k) = 1000.0f;
    std::vector<CMCTriangle> triangles;
    testsupport::Captured([&] { CMarchingCubes::GenerateTriangleMesh(grid, 0.0f, triangles); });
    ASSERT_GT(triangles.size(), 1000u);
    int nEdges = 0;
    EXPECT_EQ(ClosedSurfaceFault(Weld(triangles), nEdges), "");
}

TEST(MarchingCubes, FullBufferStopsBeforeTheCellWithoutTheMessage) {
    const CSignedDistanceGrid grid;
    std::vector<CMCTriangle> triangles(40);
    const std::string out = testsupport::Captured(
        [&] { CMarchingCubes::GenerateTriangleMesh(grid, 0.0f, triangles, 60); });
    EXPECT_EQ(out, "");
    // Cells add at most five each: the pass stops at 50 to 54 records.
    EXPECT_GE(triangles.size(), 50u);
    EXPECT_LE(triangles.size(), 54u);
}

TEST(PointWeld, FirstEqualPointWinsLikeAScanFromTheStart) {
    CPointWeld weld;
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(1, 2, 3)), 0);
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(1 + 5e-11, 2, 3)), 0);   // within the tolerance
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(1 + 1.5e-10, 2, 3)), 1);  // not
    // Equal to both 0 and 1 (each within 1e-10): the first one wins.
    EXPECT_EQ(weld.Find(kzVec3d(1 + 0.75e-10, 2, 3)), 0);
    // Points across a cell boundary still meet.
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(0.0, -1e-11, 0.0)), 2);
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(0.0, 1e-11, 0.0)), 2);
    // Points without a cell (huge or NaN) are compared by scan.
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(1e300, 0, 0)), 3);
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(1e300, 0, 0)), 3);
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(std::nan(""), 0, 0)), 4);
    EXPECT_EQ(weld.FindOrAdd(kzVec3d(std::nan(""), 0, 0)), 5);  // NaN equals nothing
}
