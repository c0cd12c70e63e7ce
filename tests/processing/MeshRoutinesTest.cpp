// The routines shared with the reconstruction commands: the combined swap
// test and its sweep, the projection test, the Gauss-Bonnet check and the
// normalisation of a solid.

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "platform/MessageBox.h"
#include "processing/IARefineMeshCommand.h"
#include "processing/MeshChecks.h"
#include "processing/MeshSwapRoutines.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"
#include "RefineFixture.h"

using refinetest::Model;
using testsupport::BrepCheckOptions;
using testsupport::BrepIsValid;
using testsupport::IndexedMesh;
using namespace testsupport::meshes;

namespace {

const double kPi = std::acos(-1.0);

// The flat grid with x' = x + k y: its diagonals (i, j)-(i+1, j+1) are the
// long ones of their parallelograms for k > 0.
IndexedMesh ShearedGrid(int n, double k) {
    IndexedMesh m = PlanarGrid(n, n);
    for (int i = 0; i < m.positions.Size(); ++i) {
        const kzVec3d p = m.positions.GetAt(i);
        m.positions.SetAt(i, kzVec3d(p.x() + k * p.y(), p.y(), 0));
    }
    return m;
}

// An inner diagonal of the grid: its ends have valence 6 and its quad edges
// all have faces across.
CBrepEdge* InnerDiagonal(Model& model, int n) {
    const int a = (n + 1) + 1, b = 2 * (n + 1) + 2;  // (1, 1) and (2, 2)
    return model.manager.GetEdgeByVertices(model.Vertex(a)->GetID(), model.Vertex(b)->GetID());
}

}  // namespace

// ---- NeedSwapEdge -----------------------------------------------------------

TEST(NeedSwapEdge, FlatQuadSwapsWhenTheShapeGainsMoreThanOne) {
    // Sum of squared longest edge over doubled area, before and after:
    // shear 0.1: 4.42 -> 3.62 (gain 0.8); shear 0.3: 5.38 -> 2.98 (gain 2.4).
    struct Case {
        double shear;
        bool swap;
    } cases[] = {{0.0, false}, {0.1, false}, {0.3, true}, {2.0, true}};
    for (const Case& c : cases) {
        Model model(ShearedGrid(4, c.shear));
        CBrepEdge* e = InnerDiagonal(model, 4);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2()), c.swap) << c.shear;
    }
}

TEST(NeedSwapEdge, NeverForAValenceThreeEnd) {
    Model model(Tetrahedron());
    for (int i = 0; i < model.E(); ++i)
        EXPECT_FALSE(meshops::NeedSwapEdge(model.Edge(i)->GetHalfEdge1(), model.Edge(i)->GetHalfEdge2()));
}

// Neither criterion wants it: the sweep's test says no, and the priority is
// the lowest rather than the NaN of a normalised zero vector.
TEST(NeedSwapEdge, NeverWhenANewTriangleWouldHaveNoArea) {
    // (1, 1) moved onto the line through the opposite corners (2, 1) and
    // (1, 2): the triangle (a, d, c) would be flat.
    Model model(ShearedGrid(4, 0.0));
    CBrepEdge* e = InnerDiagonal(model, 4);
    meshops::EdgeQuad quad;
    ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
    quad.a->SetPosition((quad.c->GetPosition() + quad.d->GetPosition()) / 2.0);
    EXPECT_FALSE(meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2()));
    EXPECT_EQ(meshops::ComputeEdgePriority(e), -10000.0);
}

TEST(NeedSwapEdge, NeverOnTheBorderOrWithoutTheQuad) {
    Model model(ShearedGrid(2, 2.0));
    for (int i = 0; i < model.E(); ++i) {
        CBrepEdge* e = model.Edge(i);
        meshops::EdgeQuad quad;
        if (meshops::GetEdgeQuad(e, quad) && meshops::IsSwappable(quad)) continue;
        EXPECT_FALSE(meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2())) << i;
    }
    EXPECT_FALSE(meshops::NeedSwapEdge(nullptr, nullptr));
}

// The fold test against an outer neighbour measures the far corner's height
// over the neighbour's plane from a corner of that face: moving the whole
// model changes nothing, and a flap folded up over the quad stops the swap
// while one folded down does not.
TEST(NeedSwapEdge, FoldAgainstANeighbourDoesNotDependOnWhereTheModelStands) {
    auto decide = [](double turn, const kzVec3d& offset) {
        Model model(ShearedGrid(4, 0.3));
        CBrepEdge* e = InnerDiagonal(model, 4);
        meshops::EdgeQuad quad;
        EXPECT_TRUE(meshops::GetEdgeQuad(e, quad));
        // The face across c-a turned about that edge by turn radians.
        CBrepHalfEdge* across = quad.h1->GetPrev()->GetMate();
        CBrepVertex* far = across->GetPrev()->GetVertex();
        const kzVec3d origin = quad.c->GetPosition();
        kzVec3d axis = quad.a->GetPosition() - origin;
        axis.Normalize();
        const kzVec3d r = far->GetPosition() - origin;
        const kzVec3d along = r.Dot(axis) * axis;
        const kzVec3d radial = r - along;
        far->SetPosition(origin + along + std::cos(turn) * radial +
                         std::sin(turn) * axis.Cross(radial));
        for (int i = 0; i < model.V(); ++i)
            model.Vertex(i)->SetPosition(model.Vertex(i)->GetPosition() + offset);
        return meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2());
    };
    const double fold = 170.0 * kPi / 180.0;
    const bool up = decide(fold, kzVec3d(0, 0, 0));
    const bool down = decide(-fold, kzVec3d(0, 0, 0));
    EXPECT_NE(up, down);
    for (const kzVec3d& offset : {kzVec3d(0, 0, 50), kzVec3d(0, 0, -50), kzVec3d(-40, 30, 20)}) {
        EXPECT_EQ(decide(fold, offset), up);
        EXPECT_EQ(decide(-fold, offset), down);
    }
}

// Past 120 degrees between the new triangles the swap is refused unless b
// lies below (a, d, c) and a below (b, c, d). Both heights measure the one
// tetrahedron (a, b, c, d), so they differ in sign only on a quad that is flat
// but for rounding: here a and b stand on a plane through c and d that rises
// tz per step along (1, 1), both on a's side of cd, so that the new triangles
// lie folded onto each other (and the shape would gain much). One height
// comes out a hair below, the other not: that one corner is enough.
TEST(NeedSwapEdge, SharpFoldIsRefusedWhenEitherCornerIsNotBelow) {
    struct Case {
        double tz, ua, va, ub, vb;
        const char* what;
    } cases[] = {
        {1.9, 1.5, 1.0, 1.4, 1.0, "b not below (a, d, c), a below (b, c, d)"},
        {1.5, 1.5, 1.0, 1.3, 1.7, "a not below (b, c, d), b below (a, d, c)"},
    };
    for (const Case& c : cases) {
        Model model(ShearedGrid(4, 0.0));
        CBrepEdge* e = InnerDiagonal(model, 4);
        meshops::EdgeQuad quad;
        ASSERT_TRUE(meshops::GetEdgeQuad(e, quad));
        const kzVec3d pc = quad.c->GetPosition(), pd = quad.d->GetPosition();
        ASSERT_EQ((pd - pc).Dot(kzVec3d(1, 1, 0)), 0.0);  // (1, 1) crosses cd
        const kzVec3d out(1, 1, c.tz);
        const kzVec3d pa = pc + c.ua * (pd - pc) + c.va * out;
        const kzVec3d pb = pc + c.ub * (pd - pc) + c.vb * out;
        quad.a->SetPosition(pa);
        quad.b->SetPosition(pb);

        // The heights as the rule takes them, to be sure the case is the one meant.
        kzVec3d na = (pd - pa).Cross(pc - pa), nb = (pc - pb).Cross(pd - pb);
        na.Normalize();
        nb.Normalize();
        ASSERT_GT(meshops::AngleBetween(na, nb), 2 * kPi / 3) << c.what;
        ASSERT_NE((pb - pd).Dot(na) >= 0, (pa - pc).Dot(nb) >= 0) << c.what;

        EXPECT_FALSE(meshops::NeedSwapEdge(e->GetHalfEdge1(), e->GetHalfEdge2())) << c.what;
    }
}

// ---- IsProjectionInTriangle -------------------------------------------------

TEST(IsProjectionInTriangle, ProjectsAlongTheDirectionAndAllowsTheTolerance) {
    const kzVec3d t[3] = {kzVec3d(0, 0, 0), kzVec3d(1, 0, 0), kzVec3d(0, 1, 0)};
    const kzVec3d up(0, 0, 1);
    struct Case {
        kzVec3d p;
        kzVec3d n;
        bool inside;
    } cases[] = {
        {kzVec3d(0.2, 0.2, 0), up, true},
        {kzVec3d(0.2, 0.2, 5), up, true},          // above the triangle
        {kzVec3d(0.6, 0.6, 0), up, false},          // beyond the hypotenuse
        {kzVec3d(0.5, 0.5, 0), up, true},           // on it
        {kzVec3d(0.5, -0.00004, 0), up, true},      // outside by less than the tolerance
        {kzVec3d(0.5, -0.001, 0), up, false},
        {kzVec3d(0.2, 0.2, 1), kzVec3d(1, 0, 0), false},  // moved along x: stays above
    };
    for (const Case& c : cases) EXPECT_EQ(meshops::IsProjectionInTriangle(c.p, t, c.n), c.inside);
}

// ---- The sweep -------------------------------------------------------------

TEST(SwapEdgesSweep, WithNothingToSwapWritesOneLinePerEdge) {
    Model model(ShearedGrid(3, 0.0));
    CIARefineMeshCommand command;
    command.SetElementManager(&model.manager);
    command.SetSolid(model.solid);
    ::testing::internal::CaptureStdout();
    command.SwapEdges();
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::ostringstream expected;
    for (int i = 0; i < model.E(); ++i) expected << "Current edge number: " << i << '\n';
    EXPECT_EQ(out, expected.str());
}

TEST(SwapEdgesSweep, SwapsTheLongDiagonalsAndExaminesTheSamePlaceAgain) {
    Model model(ShearedGrid(4, 2.0));
    const int edges = model.E();
    ::testing::internal::CaptureStdout();
    const int swapped = meshops::SwapEdges(&model.manager, model.solid, meshops::SweepLines::kWithSwapCount);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_GT(swapped, 0);
    EXPECT_EQ(model.E(), edges);
    EXPECT_NE(out.find("The total number of edges swapped: 1\nThe edge num:" + std::to_string(edges) +
                       "\nCurrent edge number: "),
              std::string::npos);
    // After a swap the index shown is one lower, so a line repeats the
    // index before it: one "Current edge number" line per edge plus one per swap.
    size_t lines = 0;
    for (size_t at = out.find("Current edge number: "); at != std::string::npos;
         at = out.find("Current edge number: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(edges + swapped));
    // Every inner diagonal the grid had is now the short one.
    Model again(ShearedGrid(4, 2.0));
    EXPECT_NE(InnerDiagonal(again, 4), nullptr);
    EXPECT_EQ(InnerDiagonal(model, 4), nullptr);
    BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = true;
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, options));
}

// ---- Gauss-Bonnet -----------------------------------------------------------

TEST(CheckSelfIntersection, PassesForClosedSpheresOfAnySize) {
    // The shortened pi of old failed every sphere above about 5,600 vertices.
    for (int level : {0, 3, 5}) {
        Model model(NoisySphere(level, 0.1, 17));
        double defect = 1.0;
        EXPECT_TRUE(meshops::CheckSelfIntersection(model.solid, &defect)) << model.V() << " vertices";
        EXPECT_LT(std::fabs(defect), 1e-9);
    }
}

TEST(CheckSelfIntersection, FailsForATorusAndForAZeroLengthEdge) {
    Model torus(TorusGrid(8, 6));
    double defect = 0.0;
    EXPECT_FALSE(meshops::CheckSelfIntersection(torus.solid, &defect));
    EXPECT_NEAR(defect, 4 * kPi, 1e-9);  // K = 0 for genus 1

    Model sphere(Icosahedron());
    CBrepHalfEdge* h = sphere.Edge(0)->GetHalfEdge1();
    h->GetNext()->GetVertex()->SetPosition(h->GetVertex()->GetPosition());
    EXPECT_FALSE(meshops::CheckSelfIntersection(sphere.solid, &defect));
    EXPECT_TRUE(std::isnan(defect));
    EXPECT_FALSE(meshops::CheckSelfIntersection(nullptr));
}

TEST(CheckSelfIntersection, CommandShowsTheDifferenceInABox) {
    Model torus(TorusGrid(8, 6));
    CIARefineMeshCommand command;
    platform::Headless().ClearHistory();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(command.CheckSelfIntersection(torus.solid));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_EQ(platform::Headless().History()[0].text, "12.566371");
}

// ---- Normalisation ----------------------------------------------------------

namespace {

CBrepSolid* PointsOnly(CMANBrepElementManager& manager, std::initializer_list<kzVec3d> points) {
    CDSList<kzVec3d> positions;
    for (const kzVec3d& p : points) positions.Add(p);
    CDSList<int> corners, counts;
    ::testing::internal::CaptureStdout();
    CBrepSolid* solid = manager.BuildSolid(positions, corners, counts, false);
    ::testing::internal::GetCapturedStdout();
    return solid;
}

}  // namespace

TEST(NormalizeMesh, CentresTheBoxAndScalesTheLargestExtentToTwo) {
    CMANBrepElementManager manager;
    CBrepSolid* solid = PointsOnly(manager, {kzVec3d(0, 0, 0), kzVec3d(4, 0, 0), kzVec3d(0, 2, 0)});
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(meshops::NormalizeMesh(solid), 0.5);
    const kzVec3d expected[3] = {kzVec3d(-1, -0.5, 0), kzVec3d(1, -0.5, 0), kzVec3d(-1, 0.5, 0)};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(solid->GetVertexList().GetAt(i)->GetPosition() == expected[i]);
}

TEST(NormalizeMesh, RoundsEachStepThroughSinglePrecision) {
    CMANBrepElementManager manager;
    CBrepSolid* solid = PointsOnly(manager, {kzVec3d(0.1, 0.7, 1.3), kzVec3d(3.3, 0.2, 0.9),
                                             kzVec3d(1.7, 2.9, 0.1)});
    const double scale = meshops::NormalizeMesh(solid);
    EXPECT_EQ(scale, 2.0 / (3.3 - 0.1));
    const double cx = (3.3 + 0.1) / 2;
    const float moved = static_cast<float>(static_cast<double>(static_cast<float>(1.7)) - cx);
    const double x = static_cast<float>(static_cast<double>(moved) * scale);
    EXPECT_EQ(solid->GetVertexList().GetAt(2)->GetPosition().x(), x);
    EXPECT_NE(x, (1.7 - cx) * scale);
}

TEST(NormalizeMesh, LeavesAnEmptySolidAloneAndOnlyMovesOnePoint) {
    CMANBrepElementManager manager;
    CBrepSolid* empty = manager.CreateSolid();
    EXPECT_EQ(meshops::NormalizeMesh(empty), 1.0);
    EXPECT_EQ(meshops::NormalizeMesh(nullptr), 1.0);
    CBrepSolid* one = PointsOnly(manager, {kzVec3d(2, 3, 4), kzVec3d(2, 3, 4)});
    EXPECT_EQ(meshops::NormalizeMesh(one), 1.0);
    EXPECT_TRUE(one->GetVertexList().GetAt(0)->GetPosition() == kzVec3d(0, 0, 0));
}
