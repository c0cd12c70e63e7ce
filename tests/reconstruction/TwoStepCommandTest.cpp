// The two-step command as the menu entry and the toolbar run it: step 1 on
// Execute, then refinement, update and restore.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/TickCount.h"
#include "TwoStepFixture.h"

using twosteptest::ClosedTriangles;
using twosteptest::Session;
using twosteptest::VerticesAndPushedCentroids;
using testsupport::BrepIsValid;

namespace {

// Where the normalisation puts a point of the unit icosahedron's frame: both
// the model and the standard cloud have the vertices' bounding box.
kzVec3d Normalised(const kzVec3d& p) {
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    const double extent = phi / std::sqrt(1.0 + phi * phi);  // largest coordinate
    return p / extent;
}

double Distance(const kzVec3d& p, const kzVec3d& q) { return (p - q).Length(); }

}  // namespace

TEST(TwoStepExecute, EveryVertexTakesItsOwnPointAndStaysOnIt) {
    Session s;
    const CDSList<kzVec3d> cloud = VerticesAndPushedCentroids(s.Mesh());
    s.WriteCloud(cloud);
    const std::string out = s.Quietly([&] { s.command.Execute(); });

    EXPECT_NE(out.find("Refine init mesh ok..."), std::string::npos);
    EXPECT_EQ(out.find("There still exsits error points..."), std::string::npos);
    ASSERT_EQ(s.V(), 12);
    const CDSList<int>& owner = s.command.GetPointOwner();
    ASSERT_EQ(owner.Size(), 32);
    for (int i = 0; i < 12; ++i) {
        CBrepVertex* v = s.solid->GetVertexList().GetAt(i);
        EXPECT_EQ(owner.GetAt(i), static_cast<int>(v->GetID()));
        EXPECT_EQ(s.command.GetVertexPointMap().at(v->GetID()), i);
        EXPECT_LT(Distance(v->GetPosition(), Normalised(s.Mesh().positions.GetAt(i))), 1e-6);
    }
    for (int i = 12; i < 32; ++i) EXPECT_EQ(owner.GetAt(i), -1) << i;
    // The cloud is shown, and each vertex's projection line starts where it stood.
    EXPECT_EQ(s.view.m_PointCloud.Size(), 32);
    ASSERT_EQ(s.view.m_ProjectedPoints.Size(), 32);
    EXPECT_LT(Distance(s.view.m_ProjectedPoints.GetAt(3), Normalised(s.Mesh().positions.GetAt(3))),
              1e-6);
    EXPECT_TRUE(s.Boxes().empty());
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
}

TEST(TwoStepRefine, InsertsOneVertexPerFaceOnItsPushedPoint) {
    Session s;
    s.WriteCloud(VerticesAndPushedCentroids(s.Mesh()));
    s.Quietly([&] { s.command.Execute(); });
    platform::FakeTickCount clock(1000);
    clock.SetStepPerReading(1250);
    const std::string out = s.Quietly([&] { s.command.RefineOnce(); });

    EXPECT_EQ(s.V(), 32);
    EXPECT_EQ(s.E(), 90);
    EXPECT_EQ(s.F(), 60);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
    EXPECT_NE(out.find("There are 0points cannot find projection point.."), std::string::npos);
    // The three timed steps, and no self-intersection box.
    ASSERT_EQ(s.Boxes().size(), 3u);
    for (const auto& box : s.Boxes()) EXPECT_EQ(box.text, "1.25");

    const auto& map = s.command.GetVertexPointMap();
    ASSERT_EQ(map.size(), 20u);
    const CDSList<kzVec3d>& points = s.command.GetPoints();
    for (const auto& [id, c] : map) {
        CBrepVertex* v = s.manager.GetVertexList().GetAt(id);
        ASSERT_NE(v, nullptr);
        EXPECT_GE(c, 12);
        EXPECT_EQ(s.command.GetPointOwner().GetAt(c), id);
        EXPECT_LT(Distance(v->GetPosition(), points.GetAt(c)), 1e-12);
    }

    // Back onto the foot points: the face centroids, 0.85 / 0.7947 further in.
    s.Quietly([&] { s.command.RestoreMesh(); });
    for (const auto& [id, c] : map) {
        const kzVec3d p = s.manager.GetVertexList().GetAt(id)->GetPosition();
        const kzVec3d centroid = Normalised(twosteptest::Centroid(s.Mesh(), c - 12));
        EXPECT_LT(Distance(p, centroid), 1e-5) << c;
        EXPECT_LT(Distance(s.view.m_ProjectedPoints.GetAt(c), centroid), 1e-5) << c;
    }
}

TEST(TwoStepUpdate, RestoreAfterExecuteGoesBackAndASecondUpdateSavesTheMovedPositions) {
    Session s;
    // The cloud's vertices sit slightly out of place, so each update moves.
    CDSList<kzVec3d> cloud = VerticesAndPushedCentroids(s.Mesh());
    for (int i = 0; i < 12; ++i) {
        const kzVec3d p = cloud.GetAt(i);
        cloud.SetAt(i, p + 0.01 * kzVec3d(p.y(), -p.x(), 0.0));
    }
    s.WriteCloud(cloud);
    s.Quietly([&] { s.command.Execute(); });
    CBrepVertex* v = s.solid->GetVertexList().GetAt(0);
    const kzVec3d fitted = v->GetPosition();
    const kzVec3d original = Normalised(s.Mesh().positions.GetAt(0));
    ASSERT_GT(Distance(fitted, original), 1e-3);

    s.command.RestoreMesh();
    EXPECT_LT(Distance(v->GetPosition(), original), 1e-6);
    s.command.UpdateMesh();
    EXPECT_EQ(Distance(v->GetPosition(), fitted), 0.0);
    s.command.UpdateMesh();
    s.command.RestoreMesh();  // the second update saved the fitted places
    EXPECT_EQ(Distance(v->GetPosition(), fitted), 0.0);
    EXPECT_TRUE(s.Boxes().empty());
}

// A vertex whose 16 nearest free points all fold or leave its ring is
// collapsed; the update and restore steps then pass over its entry quietly.
TEST(TwoStepExecute, CollapsesAVertexWithoutAPointAndSkipsItQuietlyLater) {
    Session s;
    const testsupport::IndexedMesh& mesh = s.Mesh();
    // Every vertex's own point but the one of the last vertex, 11; instead,
    // five points just inside vertex 8, which lies opposite it. When vertex
    // 11 comes, every point it could move onto is taken.
    CDSList<kzVec3d> cloud;
    for (int i = 0; i < 11; ++i) cloud.Add(mesh.positions.GetAt(i));
    for (int k = 1; k <= 5; ++k) cloud.Add((1.0 - 0.01 * k) * mesh.positions.GetAt(8));
    s.WriteCloud(cloud);
    const std::string out = s.Quietly([&] { s.command.Execute(); });

    EXPECT_NE(out.find("There still exsits error points..."), std::string::npos);
    EXPECT_NE(out.find("One edge clipped.."), std::string::npos);
    EXPECT_EQ(s.V(), 11);
    EXPECT_EQ(s.E(), 27);
    EXPECT_EQ(s.F(), 18);
    EXPECT_TRUE(BrepIsValid(s.manager, s.solid, ClosedTriangles()));
    EXPECT_EQ(s.command.GetVertexPointMap().size(), 12u);
    s.Quietly([&] {
        s.command.UpdateMesh();
        s.command.RestoreMesh();
    });
    EXPECT_TRUE(s.Boxes().empty());
    EXPECT_EQ(s.command.GetSavedPositions().Size(), 11);
}

TEST(TwoStepExecute, RefusesAMissingFileAndACloudTooSmallLeavingTheModelAlone) {
    for (int points : {-1, 0, 15}) {
        Session s;
        if (points >= 0) {
            CDSList<kzVec3d> cloud;
            for (int i = 0; i < points; ++i) cloud.Add(kzVec3d(i, i * i, 1.0 / (i + 1)));
            s.WriteCloud(cloud);
        }
        const kzVec3d before = s.solid->GetVertexList().GetAt(0)->GetPosition();
        s.Quietly([&] { s.command.Execute(); });
        ASSERT_EQ(s.Boxes().size(), 1u) << points;
        if (points == 15) {
            EXPECT_NE(s.Boxes()[0].text.find("15"), std::string::npos);
        }
        EXPECT_EQ(s.solid->GetVertexList().GetAt(0)->GetPosition().x(), before.x());
        EXPECT_EQ(s.view.m_PointCloud.Size(), 0);
        EXPECT_EQ(s.view.m_ProjectedPoints.Size(), 0);
        // The continuation has nothing to work on.
        s.Quietly([&] { s.command.RefineOnce(); });
        EXPECT_EQ(s.V(), 12);
        EXPECT_EQ(s.Boxes().size(), 1u);
    }
}

TEST(TwoStepExecute, WritesItsProjectionPointsBehindWhatTheOverlayHeld) {
    Session s;
    s.WriteCloud(VerticesAndPushedCentroids(s.Mesh()));
    // Another command's overlays, of different lengths: this cloud's entries
    // still pair up behind both.
    for (int i = 0; i < 5; ++i) s.view.m_ProjectedPoints.Add(kzVec3d(9, 9, i));
    for (int i = 0; i < 3; ++i) s.view.m_PointCloud.Add(kzVec3d(8, 8, i));
    s.Quietly([&] { s.command.Execute(); });
    ASSERT_EQ(s.view.m_ProjectedPoints.Size(), 37);
    ASSERT_EQ(s.view.m_PointCloud.Size(), 37);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.view.m_ProjectedPoints.GetAt(i).x(), 9.0);
    EXPECT_EQ(s.view.m_PointCloud.GetAt(4).z(), 4.0);  // no line of any length
    EXPECT_LT(Distance(s.view.m_PointCloud.GetAt(5 + 3), s.command.GetPoints().GetAt(3)), 1e-15);
    EXPECT_LT(Distance(s.view.m_ProjectedPoints.GetAt(5 + 3),
                       Normalised(s.Mesh().positions.GetAt(3))),
              1e-6);
}

TEST(TwoStepContinuation, DoesNothingOnceTheModelIsCleared) {
    Session s;
    s.WriteCloud(VerticesAndPushedCentroids(s.Mesh()));
    s.Quietly([&] { s.command.Execute(); });
    EXPECT_TRUE(s.command.HasModel());
    s.manager.Clear();
    s.scene.Clear();
    s.Quietly([&] {
        s.command.RefineOnce();
        s.command.UpdateMesh();
        s.command.RestoreMesh();
    });
    EXPECT_FALSE(s.command.HasModel());
    EXPECT_TRUE(s.Boxes().empty());
}

TEST(TwoStepRestore, StopsAtTheSizeOfItsSavedList) {
    Session s;
    s.WriteCloud(VerticesAndPushedCentroids(s.Mesh()));
    s.Quietly([&] { s.command.Execute(); });
    // A correspondence that grew after the last update: the newcomers have
    // nothing saved and stay.
    s.command.VertexPointMap().clear();
    s.command.VertexPointMap()[0] = 0;
    s.command.UpdateMesh();
    s.command.VertexPointMap()[1] = 1;
    CBrepVertex* v1 = s.manager.GetVertexList().GetAt(1);
    v1->SetPosition(kzVec3d(5, 5, 5));
    s.command.RestoreMesh();
    EXPECT_EQ(v1->GetPosition().x(), 5.0);
}
