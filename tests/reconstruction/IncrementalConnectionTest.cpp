// Incremental connection: the seed triangle on hand-placed clouds over a
// triangulated cube, its orientation and console lines, the inputs that stop
// the command, and the growth of the new mesh step by step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionSmoothCommand.h"
#include "reconstruction/KdTree.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/TriangleMeasure.h"
#include "support/AssertRecorder.h"
#include "support/BrepInvariants.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::Captured;
using testsupport::IndexedMesh;

std::string CloudText(const std::vector<kzVec3d>& points) {
    std::ostringstream text;
    text.precision(17);
    text << points.size() << "\n";
    for (const kzVec3d& p : points) text << p.x() << " " << p.y() << " " << p.z() << "\n";
    return text.str();
}

kzVec3d Corner(CBrepFace* f, int i) {
    CBrepHalfEdge* h = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    for (; i > 0; --i) h = h->GetNext();
    return h->GetVertex()->GetPosition();
}

class IncrementalConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetHeadlessServices();
        m_Command.SetElementManager(&m_Manager);
        m_Command.SetSceneManager(&m_Scene);
        m_Command.SetView(&m_View);
    }
    // The model, normalised already, so that clouds can be placed on it:
    // the command's own normalisation then leaves it where it is.
    void LoadModel(IndexedMesh mesh) {
        m_pModel = testsupport::meshes::LoadModel(m_Manager, m_Scene, mesh);
        ASSERT_NE(m_pModel, nullptr);
        recon::NormalizeMesh(m_pModel);
    }
    // The model's vertices: a cloud that holds them has the model's box.
    std::vector<kzVec3d> Vertices() const {
        std::vector<kzVec3d> points;
        for (int i = 0; i < m_pModel->GetVertexList().Size(); ++i)
            points.push_back(m_pModel->GetVertexList().GetAt(i)->GetPosition());
        return points;
    }
    // The inner points of a grid of n steps across every face, then the
    // vertices.
    std::vector<kzVec3d> FaceSamples(int n = 5) const {
        std::vector<kzVec3d> points;
        for (int f = 0; f < m_pModel->GetFaceList().Size(); ++f) {
            CBrepFace* face = m_pModel->GetFaceList().GetAt(f);
            const kzVec3d a = Corner(face, 0), b = Corner(face, 1), c = Corner(face, 2);
            for (int i = 1; i < n; ++i)
                for (int j = 1; i + j < n; ++j) points.push_back((1.0 / n) * (i * a + j * b + (n - i - j) * c));
        }
        for (const kzVec3d& v : Vertices()) points.push_back(v);
        return points;
    }
    // Writes the cloud as Data/box.txta and runs the command.
    std::string Run(const std::vector<kzVec3d>& cloud) {
        m_Data.Write("Data/box.txta", CloudText(cloud));
        return Captured([&] { m_Command.Execute(); });
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : platform::Headless().History()) texts.push_back(shown.text);
        return texts;
    }
    // Inner triangles of the new mesh (every face but the outer one).
    std::vector<CBrepFace*> Triangles() {
        std::vector<CBrepFace*> faces;
        CBrepSolid* s = m_Command.GetNewSolid();
        for (int i = 0; i < s->GetFaceList().Size(); ++i)
            if (s->GetFaceList().GetAt(i) != m_Command.GetNewFace()) faces.push_back(s->GetFaceList().GetAt(i));
        return faces;
    }

    fixtures::DataFolder m_Data;
    CMANBrepElementManager m_Manager;
    CMANSceneManager m_Scene;
    CGlint3DView m_View;
    CBrepSolid* m_pModel = nullptr;
    CIAReconstructionSmoothCommand m_Command;
};

// Four points around the centroid of the icosahedron's first face, then its
// vertices: points 0 and 1 lie 0.1 apart, point 2 makes the cheap triangle
// with them, on the side of v = n x u given by side; point 3 lies on their
// line (no area, never chosen).
std::vector<kzVec3d> SeedCloud(CBrepSolid* model, std::vector<kzVec3d> vertices, double side,
                               bool bMirror = false) {
    CBrepFace* face = model->GetFaceList().GetAt(0);
    const kzVec3d a = Corner(face, 0), b = Corner(face, 1), c = Corner(face, 2);
    const kzVec3d g = (1.0 / 3) * (a + b + c);
    kzVec3d u = a - g;
    u.Normalize();
    const kzVec3d v = face->ComputeNormal().Cross(u);
    std::vector<kzVec3d> cloud = {g, g + 0.1 * u, g + 0.05 * u + side * 0.2 * v, g - 0.25 * u};
    // Point 2 mirrored through point 0: dearer than point 2 for the seed,
    // the best point beyond the edge 0-1 for the first growth step.
    if (bMirror) cloud.push_back(g - 0.05 * u - side * 0.2 * v);
    cloud.insert(cloud.end(), vertices.begin(), vertices.end());
    return cloud;
}

TEST_F(IncrementalConnectionTest, TheSeedIsTheCheapestTriangleOnTheFirstFaceWithFourFootPoints) {
    LoadModel(testsupport::meshes::Icosahedron());
    const std::string console = Run(SeedCloud(m_pModel, Vertices(), 1));

    EXPECT_NE(console.find("The size of projection points: 16\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Set vIndex: (0,1,2)\n"), std::string::npos) << console;
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(m_Command.GetNewSolid(), nullptr);
    EXPECT_EQ(m_View.m_pNewMesh, m_Command.GetNewSolid());
    EXPECT_TRUE(testsupport::BrepIsValid(m_Manager, m_Command.GetNewSolid(), {true, false}));
    EXPECT_EQ(m_Command.GetNewSolid()->GetFaceList().Size(), 2);

    // The seed faces the way the model's face does; the outer face the other way.
    const kzVec3d n = m_pModel->GetFaceList().GetAt(0)->ComputeNormal();
    const std::vector<CBrepFace*> triangles = Triangles();
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_NEAR(triangles[0]->ComputeNormal().Dot(n), 1, 1e-9);
    EXPECT_NEAR(m_Command.GetNewFace()->ComputeNormal().Dot(n), -1, 1e-9);

    // The three seed points carry the vertices; the front is the seed's edges
    // and the search starts at the model face.
    const CDSList<int>& vertices = m_Command.GetFootPointVertex();
    ASSERT_EQ(vertices.Size(), 16);
    for (int j = 0; j < 16; ++j) EXPECT_EQ(vertices.GetAt(j) >= 0, j <= 2) << j;
    EXPECT_TRUE(m_Manager.GetVertex(vertices.GetAt(1))->GetPosition() == m_Command.GetFootPoints().GetAt(1));
    EXPECT_EQ(m_Command.GetFrontEdges().Size(), 3);
    ASSERT_EQ(m_Command.GetSearchFaces().Size(), 1);
    EXPECT_EQ(m_Command.GetSearchFaces().GetAt(0), m_pModel->GetFaceList().GetAt(0));
    // Renderer overlays: the cloud, and a foot point for each cloud point.
    EXPECT_EQ(m_View.m_PointCloud.Size(), 16);
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 16);
}

TEST_F(IncrementalConnectionTest, TheSeedFacesTheModelWhicheverWayItsPointsTurn) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(SeedCloud(m_pModel, Vertices(), -1));
    ASSERT_NE(m_Command.GetNewSolid(), nullptr);
    const std::vector<CBrepFace*> triangles = Triangles();
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_NEAR(triangles[0]->ComputeNormal().Dot(m_pModel->GetFaceList().GetAt(0)->ComputeNormal()), 1, 1e-9);
}

TEST_F(IncrementalConnectionTest, ACornerWhoseSideRunsAlongTheEdgeFallsBackToTheTrianglesPlane) {
    LoadModel(testsupport::meshes::Icosahedron());
    const std::string console = Run(SeedCloud(m_pModel, Vertices(), 1, true));
    ASSERT_NE(console.find("Set vIndex: (0,1,2)\n"), std::string::npos);
    Captured([&] { m_Command.ConnectProjectionPoints(); });
    const CDSList<int>& vertices = m_Command.GetFootPointVertex();
    ASSERT_GE(vertices.GetAt(4), 0);
    // On the new border edge 0-4 the border goes on from 0 to 2, straight
    // back along the edge: that side spans no plane.
    CBrepEdge* edge = m_Manager.FindEdgeInFace(m_Command.GetNewFace(), vertices.GetAt(0), vertices.GetAt(4));
    ASSERT_NE(edge, nullptr);
    testsupport::AssertRecorder asserts;
    Captured([&] { m_Command.CollectCandidates(edge); });
    EXPECT_EQ(asserts.Count(), 0) << "a side without direction was normalised";
    // The limit at 0 is then the line from the new triangle's centroid: point
    // 1 (beyond it, by the seed) goes, point 3 (on the far side of 0) stays.
    EXPECT_FALSE(m_Command.GetCandidates().Contains(1));
    EXPECT_FALSE(m_Command.GetCandidates().Contains(2));
    EXPECT_TRUE(m_Command.GetCandidates().Contains(3));
}

TEST_F(IncrementalConnectionTest, CheapestTriangleCostsItsTwoNewEdgesAndAHundredthOfItsAspect) {
    const kzVec3d a(0, 0, 0), b(1, 0, 0), c(0.5, 0.5, 0);
    const double edges = 2 * std::sqrt(0.5);
    EXPECT_DOUBLE_EQ(CIAReconstructionSmoothCommand::ComputeTriangleMeasure(a, b, c), edges + 0.01 * 1 / 0.5);
    // No area: no finite cost.
    EXPECT_FALSE(std::isfinite(CIAReconstructionSmoothCommand::ComputeTriangleMeasure(a, b, kzVec3d(2, 0, 0))));
}

// The seed as defined point by point: for each foot point of the first face
// with four or more, the nearest of the face's other foot points by a tree
// built over those others, then the cheapest finite third point below 1.
// Returns "(s,t,u)", or "" when no face gives a seed.
std::string SeedPointByPoint(CBrepSolid* model, const CDSList<kzVec3d>& feet) {
    for (int f = 0; f < model->GetFaceList().Size(); ++f) {
        const CDSList<int>& list = model->GetFaceList().GetAt(f)->GetPointList();
        if (list.Size() <= 3) continue;
        for (int i = 0; i < list.Size(); ++i) {
            const int s = list.GetAt(i);
            std::vector<int> others;
            std::vector<kzVec3d> positions;
            for (int j = 0; j < list.Size(); ++j)
                if (j != i) {
                    others.push_back(list.GetAt(j));
                    positions.push_back(feet.GetAt(list.GetAt(j)));
                }
            CKdTree tree;
            tree.Build(positions.data(), static_cast<int>(positions.size()));
            int nearest = -1;
            double distance = 0;
            tree.Search(feet.GetAt(s), 1, &nearest, &distance);
            const int t = others[nearest];
            others.erase(others.begin() + nearest);
            int u = -1;
            double best = 0;
            for (int c : others) {
                const double cost = recon::GrowthTriangleCost(feet.GetAt(s), feet.GetAt(t), feet.GetAt(c));
                if (std::isfinite(cost) && (u < 0 || cost < best)) {
                    u = c;
                    best = cost;
                }
            }
            if (u >= 0 && best < 1.0)
                return "(" + std::to_string(s) + "," + std::to_string(t) + "," + std::to_string(u) + ")";
        }
    }
    return "";
}

// Clouds with equal distances, coinciding points and points in a line, where
// the nearest neighbour is not unique or gives no triangle: the seed is the
// one the point-by-point search finds.
TEST_F(IncrementalConnectionTest, TheSeedIsTheOneThePointByPointSearchFinds) {
    LoadModel(testsupport::meshes::Icosahedron());
    CBrepFace* face = m_pModel->GetFaceList().GetAt(0);
    const kzVec3d a = Corner(face, 0), b = Corner(face, 1), c = Corner(face, 2);
    const kzVec3d g = (1.0 / 3) * (a + b + c);
    auto at = [&](double u, double v) { return g + u * (a - g) + v * (b - g); };
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>(seed >> 8) / (1 << 24);
    };
    struct Case {
        const char* what;
        std::vector<kzVec3d> points;
    };
    std::vector<Case> cases = {{"a grid over the face", {}},
                               {"the grid, every point twice", {}},
                               {"clusters of coinciding points", {}},
                               {"a line of evenly spaced points, then one beside it", {}},
                               {"points that all coincide", {}},
                               {"random points", {}}};
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; i + j <= 6; ++j) cases[0].points.push_back(at(0.8 * i / 6, 0.8 * j / 6));
    for (const kzVec3d& p : cases[0].points) cases[1].points.insert(cases[1].points.end(), {p, p});
    for (const kzVec3d& centre : {at(0.5, 0), at(0, 0.5), at(0.25, 0.25)})
        cases[2].points.insert(cases[2].points.end(), 5, centre);
    cases[2].points.push_back(g);
    for (int i = 0; i < 12; ++i) cases[3].points.push_back(at(0.05 * i, 0));
    cases[3].points.push_back(at(0.3, 0.6));
    cases[4].points.assign(40, g);
    for (int i = 0; i < 60; ++i) cases[5].points.push_back(at(0.8 * next(), 0.8 * next()));

    // Runs the command on the cloud file in place and compares its seed.
    auto runAndCompare = [&] {
        platform::ResetHeadlessServices();
        CIAReconstructionSmoothCommand command;
        command.SetElementManager(&m_Manager);
        command.SetSceneManager(&m_Scene);
        const std::string console = Captured([&] { command.Execute(); });
        const std::string expected = SeedPointByPoint(m_pModel, command.GetFootPoints());
        const std::string::size_type line = console.find("Set vIndex: ");
        const std::string found =
            line == std::string::npos ? "" : console.substr(line + 12, console.find('\n', line) - line - 12);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(command.GetNewSolid() != nullptr, !expected.empty());
        // The point lists stay on the model's faces: the next run starts afresh.
        for (int f = 0; f < m_pModel->GetFaceList().Size(); ++f)
            m_pModel->GetFaceList().GetAt(f)->GetPointList().RemoveAll();
    };
    for (Case& one : cases) {
        SCOPED_TRACE(one.what);
        const std::vector<kzVec3d> vertices = Vertices();
        one.points.insert(one.points.end(), vertices.begin(), vertices.end());
        m_Data.Write("Data/box.txta", CloudText(one.points));
        runAndCompare();
    }
    SCOPED_TRACE("the demo box cloud");
    fixtures::DataFolder demo({"box.txta"});
    runAndCompare();
}

TEST_F(IncrementalConnectionTest, NoFaceWithFourFootPointsGivesNoSeedAndNoNewMesh) {
    // Each vertex lands on one face around it: at most three on a face.
    LoadModel(testsupport::meshes::Icosahedron());
    testsupport::AssertRecorder asserts;
    const std::string console = Run(Vertices());
    EXPECT_EQ(asserts.Count(), 0) << "a handled case";
    EXPECT_EQ(m_Command.GetNewSolid(), nullptr);
    EXPECT_EQ(m_View.m_pNewMesh, nullptr);
    EXPECT_EQ(m_Command.GetFrontEdges().Size(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "没有种子三角形: 模型上没有一个面含有能构成种子三角形的三个垂足点。"});
    EXPECT_EQ(console.find("Set vIndex"), std::string::npos);
}

TEST_F(IncrementalConnectionTest, WithoutModelOrCloudNothingChanges) {
    LoadModel(testsupport::meshes::Icosahedron());
    // No cloud file: the model keeps its size.
    m_pModel->GetVertexList().GetAt(0)->SetPosition(kzVec3d(-3, -1, -1));
    Captured([&] { m_Command.Execute(); });
    EXPECT_TRUE(m_pModel->GetVertexList().GetAt(0)->GetPosition() == kzVec3d(-3, -1, -1));
    EXPECT_EQ(m_View.m_PointCloud.Size(), 0);
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 0);
    ASSERT_EQ(Messages().size(), 1u);

    // No model: the cloud is not read.
    platform::Headless().ClearHistory();
    m_Data.Write("Data/box.txta", CloudText(Vertices()));
    CMANSceneManager empty;
    CIAReconstructionSmoothCommand command;
    command.SetElementManager(&m_Manager);
    command.SetSceneManager(&empty);
    command.SetView(&m_View);
    Captured([&] { command.Execute(); });
    EXPECT_EQ(command.GetPoints().Size(), 0);
    EXPECT_EQ(m_View.m_ProjectedPoints.Size(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"没有可处理的模型: 请先导入模型。"});
}

// ---- Growth -------------------------------------------------------------

TEST_F(IncrementalConnectionTest, GrowthKeepsTheNewSolidAClosedOrientedSurfaceUntilTheFrontIsEmpty) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(FaceSamples());
    ASSERT_NE(m_Command.GetNewSolid(), nullptr);
    CBrepSolid* s = m_Command.GetNewSolid();
    int nSteps = 0;
    std::string console;
    while (m_Command.GetFrontEdges().Size() > 0 && nSteps < 1000) {
        const int nFaces = s->GetFaceList().Size();
        const int nCreated = m_Command.GetFacesCreated();
        console += Captured([&] { m_Command.ConnectProjectionPoints(); });
        ++nSteps;
        // A broken link stays broken: a full check now and then finds it.
        if (nSteps % 10 == 0 || m_Command.GetFrontEdges().Size() == 0) {
            ASSERT_TRUE(testsupport::BrepIsValid(m_Manager, s, {true, false})) << "step " << nSteps;
        }
        ASSERT_EQ(s->GetVertexList().Size() - s->GetEdgeList().Size() + s->GetFaceList().Size(), 2);
        // A step adds at most one triangle, and only when it found a point.
        ASSERT_LE(s->GetFaceList().Size() - nFaces, m_Command.GetFacesCreated() - nCreated);
    }
    EXPECT_EQ(m_Command.GetFrontEdges().Size(), 0);
    EXPECT_GT(m_Command.GetFacesCreated(), 50);
    EXPECT_NE(console.find("The point has a vertex already.."), std::string::npos);
    // The triangles face outwards, as the model does: none turned inwards,
    // and slivers across the surface stay rare.
    int nOutwards = 0;
    for (CBrepFace* f : Triangles()) {
        const double facing = f->ComputeNormal().Dot(f->ComputeCentroid());
        EXPECT_GT(facing, -0.5);
        nOutwards += facing > 0.5;
    }
    EXPECT_GE(nOutwards, 0.97 * Triangles().size());
    // No foot point carries two vertices.
    std::vector<int> ids;
    for (int j = 0; j < m_Command.GetFootPointVertex().Size(); ++j)
        if (m_Command.GetFootPointVertex().GetAt(j) >= 0) ids.push_back(m_Command.GetFootPointVertex().GetAt(j));
    EXPECT_EQ(static_cast<int>(ids.size()), s->GetVertexList().Size());
}

// The corners of a border edge as growth names them: its inner half-edge
// runs a -> b, and the outer face runs b -> a -> c and d -> b.
struct Border {
    CBrepVertex *a, *b, *c, *d;
};
Border BorderOf(CBrepEdge* e, CBrepFace* outer) {
    CBrepHalfEdge* out = e->GetHalfEdge1()->GetLoop()->GetFace() == outer ? e->GetHalfEdge1() : e->GetHalfEdge2();
    return {out->GetNext()->GetVertex(), out->GetVertex(), out->GetNext()->GetNext()->GetVertex(),
            out->GetPrev()->GetVertex()};
}

bool Joins(CBrepEdge* e, const CBrepVertex* x, const CBrepVertex* y) {
    const CBrepVertex* p = e->GetHalfEdge1()->GetVertex();
    const CBrepVertex* q = e->GetHalfEdge2()->GetVertex();
    return (p == x && q == y) || (p == y && q == x);
}

// The first growth step beyond the seed (0, 1, 2) puts a vertex on the
// mirrored point 4 and a triangle on the first front edge, which leaves the
// front; the triangle's border edges from a and from b join its end, and the
// search goes on around the point's model face.
TEST_F(IncrementalConnectionTest, AGrowthStepAddsAVertexAndItsTwoBorderEdgesJoinTheFront) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(SeedCloud(m_pModel, Vertices(), 1, true));
    CBrepSolid* grown = m_Command.GetNewSolid();
    ASSERT_NE(grown, nullptr);
    CDSList<CBrepEdge*>& front = m_Command.GetFrontEdges();
    ASSERT_EQ(front.Size(), 3);
    CBrepEdge* first = front.GetAt(0);
    const Border e = BorderOf(first, m_Command.GetNewFace());
    const int nFaces = grown->GetFaceList().Size(), nVertices = grown->GetVertexList().Size();
    const std::string console = Captured([&] { m_Command.ConnectProjectionPoints(); });
    EXPECT_NE(console.find("The number of faces created: 2\n"), std::string::npos);
    EXPECT_EQ(m_Command.GetFacesCreated(), 1);
    EXPECT_EQ(grown->GetFaceList().Size(), nFaces + 1);
    EXPECT_EQ(grown->GetVertexList().Size(), nVertices + 1);
    const int id = m_Command.GetFootPointVertex().GetAt(4);
    ASSERT_GE(id, 0);
    CBrepVertex* v = m_Manager.GetVertex(id);
    ASSERT_EQ(front.Size(), 4);
    EXPECT_FALSE(front.Contains(first));
    EXPECT_TRUE(Joins(front.GetAt(2), e.a, v));
    EXPECT_TRUE(Joins(front.GetAt(3), e.b, v));
    ASSERT_EQ(m_Command.GetSearchFaces().Size(), 1);
    EXPECT_EQ(m_Command.GetSearchFaces().GetAt(0), m_Command.GetFootFaces().GetAt(4));
}

// Through a whole growth, every step that adds a triangle without a vertex
// closes the corner at c (the new border edge b-c joins the front) or at d
// (the edge d-a), and its edge leaves the front; both happen where c and d
// are different vertices.
TEST_F(IncrementalConnectionTest, GrowthClosesCornersAtCAndAtD) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(FaceSamples());
    CBrepSolid* grown = m_Command.GetNewSolid();
    ASSERT_NE(grown, nullptr);
    CDSList<CBrepEdge*>& front = m_Command.GetFrontEdges();
    int atC = 0, atD = 0;
    for (int step = 0; front.Size() > 0 && step < 1000; ++step) {
        CBrepEdge* edge = front.GetAt(0);
        CBrepHalfEdge* h1 = edge->GetHalfEdge1();
        CBrepHalfEdge* h2 = edge->GetHalfEdge2();
        const bool border = (h1->GetLoop()->GetFace() == m_Command.GetNewFace()) !=
                            (h2->GetLoop()->GetFace() == m_Command.GetNewFace());
        const Border e = border ? BorderOf(edge, m_Command.GetNewFace()) : Border{};
        const int nFaces = grown->GetFaceList().Size(), nVertices = grown->GetVertexList().Size();
        const int nFront = front.Size();
        Captured([&] { m_Command.ConnectProjectionPoints(); });
        if (!border || grown->GetFaceList().Size() != nFaces + 1 || grown->GetVertexList().Size() != nVertices)
            continue;
        ASSERT_EQ(front.Size(), nFront);
        EXPECT_FALSE(front.Contains(edge));
        CBrepEdge* added = front.GetAt(nFront - 1);
        const bool c = Joins(added, e.b, e.c), d = Joins(added, e.d, e.a);
        // On a border of three c is d; c is looked at first.
        EXPECT_TRUE(e.c == e.d ? c : c || d) << "step " << step;
        atC += c && e.c != e.d;
        atD += d && e.c != e.d;
    }
    EXPECT_GT(atC, 0);
    EXPECT_GT(atD, 0);
}

TEST_F(IncrementalConnectionTest, AFrontEdgeThatNoLongerBordersTheOuterFaceIsDroppedWithoutATriangle) {
    LoadModel(testsupport::meshes::Icosphere(1));
    Run(FaceSamples());
    ASSERT_NE(m_Command.GetNewSolid(), nullptr);
    CBrepEdge* first = m_Command.GetFrontEdges().GetAt(0);
    Captured([&] { m_Command.ConnectProjectionPoints(); });
    ASSERT_EQ(m_Command.GetFacesCreated(), 1);
    // The first edge now lies between two triangles.
    CDSList<CBrepEdge*>& front = m_Command.GetFrontEdges();
    CDSList<CBrepEdge*> rest = front;
    front.RemoveAll();
    front.Add(first);
    front.Append(rest);
    const int nFaces = m_Command.GetNewSolid()->GetFaceList().Size();
    const std::string console = Captured([&] { m_Command.ConnectProjectionPoints(); });
    EXPECT_EQ(console, "");
    EXPECT_EQ(m_Command.GetFacesCreated(), 1);
    EXPECT_EQ(m_Command.GetNewSolid()->GetFaceList().Size(), nFaces);
    EXPECT_EQ(front.Size(), rest.Size());
    EXPECT_FALSE(front.Contains(first));
}

TEST_F(IncrementalConnectionTest, AppendedFootPointsKeepEveryPerFootPointListInStep) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(FaceSamples());
    const int nFeet = m_Command.GetFootPoints().Size();
    ASSERT_GT(nFeet, 0);
    Captured([&] { m_Command.AppendFootPoints(); });
    // Every point found its foot point in the first pass, so the first call
    // flags them all and appends each once; a second call finds nothing left.
    EXPECT_EQ(m_Command.GetFootPoints().Size(), 2 * nFeet);
    EXPECT_EQ(m_Command.GetFootPointSource().Size(), 2 * nFeet);
    EXPECT_EQ(m_Command.GetFootFaces().Size(), 2 * nFeet);
    EXPECT_EQ(m_Command.GetFootPointVertex().Size(), 2 * nFeet);
    for (int j = nFeet; j < 2 * nFeet; ++j) {
        EXPECT_EQ(m_Command.GetFootPointVertex().GetAt(j), -1);
        EXPECT_TRUE(m_Command.GetFootFaces().GetAt(j)->GetPointList().Contains(j));
    }
    for (int i = 0; i < m_Command.GetPointFlags().Size(); ++i) EXPECT_EQ(m_Command.GetPointFlags().GetAt(i), 1);
    const std::string console = Captured([&] { m_Command.AppendFootPoints(); });
    EXPECT_EQ(m_Command.GetFootPoints().Size(), 2 * nFeet);
    EXPECT_NE(console.find("There are 0points cannot find projection point.."), std::string::npos);
}

TEST_F(IncrementalConnectionTest, TheEnvironmentDumpListsTheGrowthState) {
    LoadModel(testsupport::meshes::Icosahedron());
    Run(FaceSamples());
    ASSERT_NE(m_Command.GetNewSolid(), nullptr);
    m_Data.Folder().AddFolder("data");
    ASSERT_TRUE(m_Command.SaveSmoothEnvironment());
    std::ifstream in(m_Data.File("data/SmoothEnvionment.data"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::to_string(static_cast<int32_t>(m_Command.GetNewSolid()->GetID())));
    EXPECT_EQ(lines[1], std::to_string(static_cast<int32_t>(m_Command.GetNewFace()->GetID())));
    EXPECT_EQ(lines[2], "3");
    EXPECT_EQ(lines[3], std::to_string(static_cast<int32_t>(m_Command.GetFrontEdges().GetAt(0)->GetID())));
    EXPECT_LT(std::stoi(lines[3]), 0);  // edge IDs have the top bit set
    EXPECT_EQ(lines[6], "1");
    const int nFeet = m_Command.GetFootPoints().Size();
    EXPECT_EQ(lines[8], std::to_string(nFeet));
    // Foot points, vertices, faces and flags follow, each list after its size.
    const size_t nExpected = 9 + nFeet + 1 + nFeet + 1 + nFeet + 1 + m_Command.GetPointFlags().Size();
    EXPECT_EQ(lines.size(), nExpected);

    // An empty front: its size 0 and the search faces right after it.
    m_Command.GetFrontEdges().RemoveAll();
    ASSERT_TRUE(m_Command.SaveSmoothEnvironment());
    std::ifstream again(m_Data.File("data/SmoothEnvionment.data"));
    lines.clear();
    for (std::string line; std::getline(again, line);) lines.push_back(line);
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(lines[3], "1");
}

}  // namespace
