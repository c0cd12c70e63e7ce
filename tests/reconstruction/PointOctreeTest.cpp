// The octree over a point cloud: split thresholds per parameter set, closed
// child boxes, node order and the corner list.

#include <gtest/gtest.h>

#include <vector>

#include "reconstruction/PointOctree.h"
#include "support/ConsoleCapture.h"

namespace {

CDSList<kzVec3d> Repeated(const kzVec3d& p, int n) {
    CDSList<kzVec3d> points;
    for (int i = 0; i < n; ++i) points.Add(p);
    return points;
}

// n distinct points within 1e-13 of p: no split plane of these trees passes
// between them, yet they do not coincide.
CDSList<kzVec3d> Cluster(const kzVec3d& p, int n) {
    CDSList<kzVec3d> points;
    for (int i = 0; i < n; ++i) points.Add(p + kzVec3d(i * 1e-15, 0, 0));
    return points;
}

int Count(const CPointOctree& tree) {
    return tree.GetNodes().Size();
}

}  // namespace

TEST(PointOctree, EmptyCloudGivesAnUnsplitRoot) {
    CPointOctree tree(CPointOctree::kInitialMesh);
    const std::string out = testsupport::Captured([&] { tree.Build(CDSList<kzVec3d>()); });
    EXPECT_EQ(out, "total face number:0\n");
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_TRUE(tree.GetRoot()->IsLeaf());
    EXPECT_EQ(tree.GetRoot()->m_nDepth, 1);
    EXPECT_EQ(Count(tree), 1);
}

// One cluster of points keeps splitting the one octant that holds it, down to
// the depth limit: each split adds eight nodes. (Points that all coincide are
// not split at all: see below.)
TEST(PointOctree, SplitThresholdsAndDepthLimitPerParameterSet) {
    struct Case {
        const OctreeParameters* parameters;
        int nPoints;
        int nExpectedNodes;
    };
    const kzVec3d p(0.3, 0.3, 0.3);  // never on a split plane of these boxes
    const Case cases[] = {
        {&CPointOctree::kInitialMesh, 19, 1},
        {&CPointOctree::kInitialMesh, 20, 1 + 8 * 8},  // depths 1..8 split, 9 never
        {&CPointOctree::kSpacePartition, 9, 1},
        {&CPointOctree::kSpacePartition, 10, 1 + 8 * 8},
        {&CPointOctree::kHierarchical, 99, 1},
        {&CPointOctree::kHierarchical, 100, 1 + 5 * 8},
    };
    for (const Case& c : cases) {
        CPointOctree tree(*c.parameters);
        testsupport::Captured([&] { tree.Build(Cluster(p, c.nPoints)); });
        EXPECT_EQ(Count(tree), c.nExpectedNodes) << c.nPoints;
        int nDeepest = 0;
        for (int i = 0; i < tree.GetNodes().Size(); ++i)
            nDeepest = std::max(nDeepest, tree.GetNodes().GetAt(i)->m_nDepth);
        EXPECT_EQ(nDeepest, c.nExpectedNodes == 1 ? 1 : c.parameters->nDepthLimit + 1);
    }
}

TEST(PointOctree, FirstSplitBoxesAndClosedContainment) {
    CDSList<kzVec3d> points = Repeated(kzVec3d(0.5, 0.5, 0.5), 19);
    points.Add(kzVec3d(0, 0, 0));
    points.Add(kzVec3d(1.5, 0, 0));  // outside the root box: the root still takes it
    CPointOctree tree(CPointOctree::kInitialMesh);
    testsupport::Captured([&] { tree.Build(points); });
    const COCTNODE* root = tree.GetRoot();
    EXPECT_EQ(root->m_Points.Size(), 21);
    ASSERT_FALSE(root->IsLeaf());

    const double f = static_cast<double>(1.2f);
    const kzVec3d expectedMax[8] = {{f, f, 1}, {f, f, 0}, {0, f, 0}, {0, f, 1},
                                    {f, 0, 1}, {f, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    for (int n = 0; n < 8; ++n) {
        const COCTNODE* child = root->m_pChildren[n];
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetParent(), root);
        EXPECT_EQ(child->m_nDepth, 2);
        for (int a = 0; a < 3; ++a) {
            const double max[3] = {child->m_MaxCorner.x(), child->m_MaxCorner.y(), child->m_MaxCorner.z()};
            const double min[3] = {child->m_MinCorner.x(), child->m_MinCorner.y(), child->m_MinCorner.z()};
            const double want[3] = {expectedMax[n].x(), expectedMax[n].y(), expectedMax[n].z()};
            EXPECT_DOUBLE_EQ(max[a], want[a]) << "child " << n << " axis " << a;
            EXPECT_DOUBLE_EQ(max[a] - min[a], a == 2 ? 1.0 : f) << "child " << n;
        }
        // The origin lies in all eight closed boxes; (0.5, 0.5, 0.5) only in child 0;
        // the outside point in none.
        EXPECT_EQ(child->m_Points.Size(), n == 0 ? 20 : 1) << "child " << n;
    }
    // Child 0 holds 20 points and splits again before child 1 is made.
    EXPECT_FALSE(root->m_pChildren[0]->IsLeaf());
    EXPECT_EQ(tree.GetNodes().GetAt(1), root->m_pChildren[0]);
    EXPECT_EQ(tree.GetNodes().GetAt(2), root->m_pChildren[0]->m_pChildren[0]);
}

TEST(PointOctree, ContainmentIncludesBothBoundsInSinglePrecision) {
    const kzVec3f max(1.2f, 1.0f, 1.0f), min(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(CPointOctree::IsPointInNode(kzVec3d(1.2f, 1, 1), max, min));
    EXPECT_TRUE(CPointOctree::IsPointInNode(kzVec3d(0, 0, 0), max, min));
    // 1.2 as a double is below the float 1.2 and so inside.
    EXPECT_TRUE(CPointOctree::IsPointInNode(kzVec3d(1.2, 0.5, 0.5), max, min));
    EXPECT_FALSE(CPointOctree::IsPointInNode(kzVec3d(1.2000001, 0.5, 0.5), max, min));
    EXPECT_FALSE(CPointOctree::IsPointInNode(kzVec3d(0.5, -1e-12, 0.5), max, min));
}

TEST(PointOctree, CornerListStartsAtTheMaximumAndHoldsTheMinimumSeventh) {
    COCTNODE node;
    node.m_MaxCorner = kzVec3d(1, 2, 3);
    node.m_MinCorner = kzVec3d(0, 0, 0);
    kzVec3d corners[8];
    CPointOctree::GetNodeCorners(&node, corners);
    EXPECT_TRUE(corners[0] == kzVec3d(1, 2, 3));
    EXPECT_TRUE(corners[1] == kzVec3d(1, 2, 0));
    EXPECT_TRUE(corners[3] == kzVec3d(0, 2, 3));
    EXPECT_TRUE(corners[6] == kzVec3d(0, 0, 0));
    EXPECT_TRUE(corners[7] == kzVec3d(0, 0, 3));
}

TEST(PointOctree, RebuildReplacesTheTree) {
    CPointOctree tree(CPointOctree::kSpacePartition);
    testsupport::Captured([&] {
        tree.Build(Cluster(kzVec3d(0.3, 0.3, 0.3), 10));
        tree.Build(Cluster(kzVec3d(0.3, 0.3, 0.3), 3));
    });
    EXPECT_EQ(Count(tree), 1);
    EXPECT_EQ(tree.GetRoot()->m_Points.Size(), 3);
}

// Points that all coincide cannot be told apart by any split: such a node
// stays a leaf, instead of handing every point to each child whose box
// touches them (a point on a corner went to all eight), level after level.
TEST(PointOctree, CoincidingPointsAreNotSplit) {
    const kzVec3d corner(0.0, 0.0, 0.0);  // on the root's split planes
    for (const OctreeParameters* parameters :
         {&CPointOctree::kInitialMesh, &CPointOctree::kSpacePartition, &CPointOctree::kHierarchical}) {
        CPointOctree tree(*parameters);
        testsupport::Captured([&] { tree.Build(Repeated(corner, 100000)); });
        EXPECT_EQ(Count(tree), 1);
        EXPECT_TRUE(tree.GetRoot()->IsLeaf());
    }
    // With one other point the root splits; each child then holds only the
    // coinciding points (and stops), or also the other point and splits
    // once more, which parts them.
    CDSList<kzVec3d> points = Repeated(corner, 1000);
    points.Add(kzVec3d(0.9, 0.9, 0.9));
    CPointOctree tree(CPointOctree::kSpacePartition);
    testsupport::Captured([&] { tree.Build(points); });
    EXPECT_EQ(Count(tree), 1 + 8 + 8);
    const COCTNODE* root = tree.GetRoot();
    for (int n = 1; n < 8; ++n) {
        EXPECT_TRUE(root->m_pChildren[n]->IsLeaf()) << n;
        EXPECT_EQ(root->m_pChildren[n]->m_Points.Size(), 1000) << n;
    }
    const COCTNODE* both = root->m_pChildren[0];  // the box [0, 1]^3
    ASSERT_FALSE(both->IsLeaf());
    EXPECT_EQ(both->m_pChildren[0]->m_Points.Size(), 1);     // [0.5, 1]^3
    EXPECT_EQ(both->m_pChildren[6]->m_Points.Size(), 1000);  // [0, 0.5]^3
    EXPECT_TRUE(both->m_pChildren[6]->IsLeaf());
}

// Every cloud without coinciding points gets the tree it always got: points
// on split planes, clusters closer than any box, scattered points.
TEST(PointOctree, CloudsWithoutCoincidingPointsKeepTheirTree) {
    std::vector<CDSList<kzVec3d>> clouds;
    CDSList<kzVec3d> planes;  // a grid through the split planes of the first levels
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            for (int k = -4; k <= 4; ++k) planes.Add(kzVec3d(i * 0.25, j * 0.25, k * 0.25));
    clouds.push_back(planes);
    clouds.push_back(Cluster(kzVec3d(-0.7, 0.2, 0.55), 500));
    CDSList<kzVec3d> scattered;
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(state >> 8) / (1 << 24) * 2.0 - 1.0;
    };
    for (int i = 0; i < 3000; ++i) scattered.Add(kzVec3d(next(), next(), next() * next()));
    clouds.push_back(scattered);
    for (const OctreeParameters* parameters :
         {&CPointOctree::kInitialMesh, &CPointOctree::kSpacePartition, &CPointOctree::kHierarchical}) {
        for (size_t c = 0; c < clouds.size(); ++c) {
            SCOPED_TRACE(c);
            CPointOctree tree(*parameters);
            testsupport::Captured([&] { tree.Build(clouds[c]); });
            // Today's rule, node by node: a node is split exactly when it
            // holds the threshold and is not below the depth limit, and each
            // child holds exactly the parent's points its closed box holds.
            int nSplit = 0;
            for (int n = 0; n < tree.GetNodes().Size(); ++n) {
                const COCTNODE* node = tree.GetNodes().GetAt(n);
                const bool bSplits = node->m_Points.Size() >= parameters->nPointThreshold &&
                                     node->m_nDepth <= parameters->nDepthLimit;
                ASSERT_EQ(!node->IsLeaf(), bSplits) << n;
                if (!bSplits) continue;
                ++nSplit;
                for (const COCTNODE* child : node->m_pChildren) {
                    CDSList<kzVec3d> held;
                    for (int p = 0; p < node->m_Points.Size(); ++p)
                        if (CPointOctree::IsPointInNode(node->m_Points.GetAt(p), kzVec3f(child->m_MaxCorner),
                                                        kzVec3f(child->m_MinCorner)))
                            held.Add(node->m_Points.GetAt(p));
                    ASSERT_EQ(child->m_Points.Size(), held.Size()) << n;
                    for (int p = 0; p < held.Size(); ++p)
                        ASSERT_EQ(child->m_Points.GetAt(p).x(), held.GetAt(p).x()) << n;
                }
            }
            EXPECT_GT(nSplit, 1);
        }
    }
}
