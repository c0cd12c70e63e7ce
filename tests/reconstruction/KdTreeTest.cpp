// The kd-tree wrapper: exact nearest neighbours against a brute-force
// search, never more neighbours than points, and trees that come and go.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "math/DSList.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "reconstruction/KdTree.h"
#include "support/TestMeshes.h"

namespace {

// Each point takes three successive draws, as x, y and z, from a generator started at seed.
CDSList<kzVec3d> RandomPoints(int n, uint64_t seed) {
    testsupport::SeededRandom random(seed);
    CDSList<kzVec3d> points;
    for (int i = 0; i < n; ++i) points.Add(kzVec3d(random.Next(), random.Next(), random.Next()));
    return points;
}

}  // namespace

TEST(KdTree, NearestFirstAndExactAgainstBruteForce) {
    const CDSList<kzVec3d> points = RandomPoints(500, 3);
    CKdTree tree;
    tree.Build(points);
    ASSERT_EQ(tree.Size(), 500);
    const CDSList<kzVec3d> queries = RandomPoints(50, 4);
    for (int q = 0; q < queries.Size(); ++q) {
        const kzVec3d p = queries.GetAt(q);
        // Brute force: pairs of squared distance and index. Sorting them orders by distance, and
        // ties fall back to the lower index. The tree must return the first five in exactly this
        // order.
        std::vector<std::pair<double, int>> all;
        for (int i = 0; i < points.Size(); ++i) {
            const kzVec3d d = points.GetAt(i) - p;
            all.emplace_back(d.Dot(d), i);
        }
        std::sort(all.begin(), all.end());
        int indices[5];
        double distances[5];
        ASSERT_EQ(tree.Search(p, 5, indices, distances), 5);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(indices[j], all[j].second);
            // EXPECT_DOUBLE_EQ lets the tree's distance differ from the brute-force dot product by
            // only a few units in the last place.
            EXPECT_DOUBLE_EQ(distances[j], all[j].first);  // squared
        }
    }
}

TEST(KdTree, NeverAsksForMoreNeighboursThanItHolds) {
    CDSList<kzVec3d> two;
    two.Add(kzVec3d(0, 0, 0));
    two.Add(kzVec3d(1, 0, 0));
    CKdTree tree;
    tree.Build(two);
    // The indices start at -1 so the test can check that Search leaves the third slot untouched
    // when the tree holds only two points.
    int indices[3] = {-1, -1, -1};
    double distances[3];
    // The query lies 0.1 from point 1 and 0.9 from point 0, so point 1 comes first. The count
    // returned is capped at the two points held, not the three asked for.
    EXPECT_EQ(tree.Search(kzVec3d(0.9, 0, 0), 3, indices, distances), 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
    EXPECT_EQ(indices[2], -1);

    CKdTree empty;
    // An empty list leaves the tree unbuilt, and a search on it finds zero neighbours.
    empty.Build(CDSList<kzVec3d>());
    EXPECT_FALSE(empty.IsBuilt());
    EXPECT_EQ(empty.Search(kzVec3d(), 3, indices, distances), 0);
}

// ANN's shared leaf is freed only when the last tree goes: a tree that
// outlives another, and one built afterwards, still search correctly.
TEST(KdTree, TreesComeAndGoIndependently) {
    const CDSList<kzVec3d> points = RandomPoints(64, 9);
    CKdTree kept;
    kept.Build(points);
    for (int round = 0; round < 3; ++round) {
        // Each other tree is built and destroyed within one round, before kept is searched.
        CKdTree other;
        other.Build(RandomPoints(10, round));
    }
    int index = -1;
    double distance = 0;
    // A query at a stored point must return that point's own index.
    ASSERT_EQ(kept.Search(points.GetAt(17), 1, &index, &distance), 1);
    EXPECT_EQ(index, 17);
    // Calling Release and then Build on the same object checks that a tree can be rebuilt after
    // every other tree has gone.
    kept.Release();
    kept.Build(points);  // again after the last tree went
    ASSERT_EQ(kept.Search(points.GetAt(40), 1, &index, &distance), 1);
    EXPECT_EQ(index, 40);
}

TEST(KdTree, OverTheVerticesOfASolidInListOrder) {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    testsupport::IndexedMesh mesh = testsupport::meshes::Octahedron();
    CBrepSolid* solid = testsupport::meshes::LoadModel(manager, scene, mesh);
    CKdTree tree;
    // The solid's vertex positions are indexed in the order of its vertex list, so tree index i is
    // vertex i.
    tree.BuildFromVertices(solid);
    ASSERT_EQ(tree.Size(), 6);
    for (int i = 0; i < 6; ++i) {
        const kzVec3d v = solid->GetVertexList().GetAt(i)->GetPosition();
        EXPECT_EQ((tree.Point(i) - v).Length(), 0.0);
        int index = -1;
        double distance = 0;
        // Scaling the position by 1.1 keeps the query off the vertex itself, yet vertex i must
        // still be the nearest.
        tree.Search(v * 1.1, 1, &index, &distance);
        EXPECT_EQ(index, i);
    }
}
