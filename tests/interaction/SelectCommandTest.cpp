// Ray picking: front faces only, the nearest over all visible solids, in front
// of the eye, and the element of the hit face that the pick type asks for.

#include "interaction/IASelectCommand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "InteractionFixture.h"
#include "platform/Debug.h"
#include "support/TestMeshes.h"
#include "PickReference.h"

namespace {

using interaction_test::AddSolid;
using interaction_test::PixelOf;
using interaction_test::Triangle;

constexpr unsigned kVertex = 0, kEdge = 0x80000000u, kFace = 0xC0000000u, kSolid = 0xE0000000u;

class SelectCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        interaction_test::SetUpCamera(m_Camera, kzVec3d(0, 0, 5), kzVec3d(0, 0, 0));
        m_Command.SetCamera(&m_Camera);
        m_Command.SetSceneManager(&m_Scene);
    }

    // Picks under the pixel of the world point p.
    unsigned Pick(const kzVec3d& p, unsigned type) {
        const auto pixel = PixelOf(m_Camera, p);
        m_Command.SetScreenPoint(pixel.first, pixel.second);
        m_Command.SetPickType(type);
        m_Command.Execute();
        return m_Command.GetPickedID();
    }

    // A triangle in the plane z facing +z (towards the eye) or -z.
    CBrepSolid* AddTriangle(double z, bool facingEye = true) {
        const kzVec3d a(-1, -1, z), b(1, -1, z), c(0, 1, z);
        return AddSolid(m_Elements, m_Scene, facingEye ? Triangle(a, b, c) : Triangle(a, c, b));
    }

    CMANBrepElementManager m_Elements;
    CMANSceneManager m_Scene;
    CCamera m_Camera;
    CIASelectCommand m_Command;
};

TEST_F(SelectCommandTest, IsNeverKeptInTheHistory) { EXPECT_FALSE(m_Command.IsUndoable()); }

TEST_F(SelectCommandTest, BackgroundHitsNothingWhateverThePickType) {
    AddTriangle(0);
    for (unsigned type : {kVertex, kEdge, kFace, kSolid}) {
        EXPECT_EQ(Pick(kzVec3d(1.8, 1.5, 0), type), 0u) << std::hex << type;
        EXPECT_FALSE(m_Command.IsHit());
    }
}

TEST_F(SelectCommandTest, OnlyAFaceTurnedTowardsTheEyeIsHit) {
    CBrepSolid* front = AddTriangle(0, true);
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, 0), kFace), front->GetFaceList().GetAt(0)->GetID());
    EXPECT_TRUE(m_Command.IsHit());
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, 0), kSolid), front->GetID());

    CMANSceneManager backScene;
    CBrepSolid* back = AddSolid(m_Elements, backScene,
                                Triangle(kzVec3d(-1, -1, 0), kzVec3d(0, 1, 0), kzVec3d(1, -1, 0)));
    ASSERT_NE(back, nullptr);
    m_Command.SetSceneManager(&backScene);
    Pick(kzVec3d(0, -0.2, 0), kFace);
    EXPECT_FALSE(m_Command.IsHit());
}

TEST_F(SelectCommandTest, NearerFaceOfOneSolidWinsAndTiesGoToTheEarlierFace) {
    testsupport::IndexedMesh twoLayers;  // face 0 at z = 0, face 1 nearer at z = 1
    for (double z : {0.0, 1.0}) {
        twoLayers.AddPosition(-1, -1, z);
        twoLayers.AddPosition(1, -1, z);
        twoLayers.AddPosition(0, 1, z);
    }
    twoLayers.AddFace({1, 2, 3});
    twoLayers.AddFace({4, 5, 6});
    CBrepSolid* s = AddSolid(m_Elements, m_Scene, twoLayers);
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, 0), kFace), s->GetFaceList().GetAt(1)->GetID());

    testsupport::IndexedMesh twins = twoLayers;  // the same plane twice
    twins.positions.SetAt(3, kzVec3d(-1, -1, 0));
    twins.positions.SetAt(4, kzVec3d(1, -1, 0));
    twins.positions.SetAt(5, kzVec3d(0, 1, 0));
    CMANSceneManager scene;
    CBrepSolid* t = AddSolid(m_Elements, scene, twins);
    m_Command.SetSceneManager(&scene);
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, 0), kFace), t->GetFaceList().GetAt(0)->GetID());
}

// A farther solid later in the scene must not beat a nearer one.
TEST_F(SelectCommandTest, NearestSolidWinsWhateverItsPlaceInTheScene) {
    CBrepSolid* nearSolid = AddTriangle(1);
    AddTriangle(0);
    AddTriangle(-2);
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, 0), kSolid), nearSolid->GetID());
}

TEST_F(SelectCommandTest, FacesBehindTheEyeOrOnItAreNotPicked) {
    AddTriangle(10, true);
    AddTriangle(10, false);
    AddTriangle(5, true);
    AddTriangle(5, false);
    Pick(kzVec3d(0, 0, 0), kFace);
    EXPECT_FALSE(m_Command.IsHit());

    CBrepSolid* visible = AddTriangle(-3);
    EXPECT_EQ(Pick(kzVec3d(0, -0.2, -3), kSolid), visible->GetID());
}

TEST_F(SelectCommandTest, HiddenNodesAndSolidsCannotBePicked) {
    enum Hide { kLeaf, kSolidFlag, kRoot };
    for (Hide hide : {kLeaf, kSolidFlag, kRoot}) {
        CMANBrepElementManager elements;
        CMANSceneManager scene;
        CBrepSolid* s = AddSolid(elements, scene,
                                 Triangle(kzVec3d(-1, -1, 0), kzVec3d(1, -1, 0), kzVec3d(0, 1, 0)));
        CSceneNode* leaf = scene.GetRoot()->GetChildren().GetAt(0);
        if (hide == kLeaf) leaf->SetVisible(false);
        if (hide == kSolidFlag) s->SetVisible(false);
        if (hide == kRoot) scene.GetRoot()->SetVisible(false);
        m_Command.SetSceneManager(&scene);
        Pick(kzVec3d(0, -0.2, 0), kFace);
        EXPECT_FALSE(m_Command.IsHit()) << hide;
    }
}

TEST_F(SelectCommandTest, SceneWithoutLeavesHitsNothing) {
    Pick(kzVec3d(0, 0, 0), kFace);
    EXPECT_FALSE(m_Command.IsHit());
    EXPECT_EQ(m_Command.GetPickedID(), 0u);
}

TEST_F(SelectCommandTest, VertexAndEdgeModesChooseAmongTheHitFacesElements) {
    CBrepSolid* s = AddTriangle(0);
    CBrepFace* f = s->GetFaceList().GetAt(0);
    CBrepHalfEdge* h = f->GetLoopList().GetAt(0)->GetFirstHalfEdge();
    // Corner (1, -1) and the edge from (-1, -1) to (1, -1).
    CBrepVertex* corner = nullptr;
    CBrepEdge* bottom = nullptr;
    for (int i = 0; i < 3; ++i, h = h->GetNext()) {
        const kzVec3d a = h->GetVertex()->GetPosition();
        const kzVec3d b = h->GetNext()->GetVertex()->GetPosition();
        if (a == kzVec3d(1, -1, 0)) corner = h->GetVertex();
        if (a.y() == -1 && b.y() == -1) bottom = h->GetEdge();
    }
    ASSERT_TRUE(corner && bottom);
    EXPECT_EQ(Pick(kzVec3d(0.7, -0.85, 0), kVertex), corner->GetID());
    EXPECT_TRUE(m_Command.IsHit());
    EXPECT_EQ(Pick(kzVec3d(-0.2, -0.9, 0), kEdge), bottom->GetID());
}

// A ray that meets a corner exactly has no winding angle there; the face
// counts as hit when it faces the eye, and nothing is asserted.
TEST_F(SelectCommandTest, RayThroughACornerHitsTheFaceTurnedTowardsTheEye) {
    CBrepSolid* s =
        AddSolid(m_Elements, m_Scene, Triangle(kzVec3d(0, 0, 0), kzVec3d(1, 0, 0), kzVec3d(0, 1, 0)));
    int nAsserts = 0;
    auto previous = platform::SetAssertHandler([&](const char*, const char*, int) { ++nAsserts; });
    m_Command.SetScreenPoint(400, 300);  // the centre pixel: the ray through the origin
    m_Command.SetPickType(kFace);
    m_Command.Execute();
    platform::SetAssertHandler(previous);
    EXPECT_EQ(nAsserts, 0);
    EXPECT_TRUE(m_Command.IsHit());
    EXPECT_EQ(m_Command.GetPickedID(), s->GetFaceList().GetAt(0)->GetID());
}

// The quick rejects and the face index must not change a single pick: over a
// sweep of the view (and along the middle row and column, whose rays run
// exactly along the grid's edges and through its corners) the command finds
// the same face as the full walk, on a torus seen at a slant, on a flat grid
// seen head on, and on two copies of that grid in one plane, where every hit
// is a tie that the earlier face must win.
TEST_F(SelectCommandTest, PicksTheSameFaceAsTheFullWalkOverTheView) {
    struct Case {
        const char* name;
        testsupport::IndexedMesh mesh;
        kzVec3d eye;
    };
    testsupport::IndexedMesh grid = testsupport::meshes::PlanarGrid(8, 8);
    for (int i = 0; i < grid.positions.Size(); ++i)
        grid.positions.SetAt(i, (grid.positions.GetAt(i) - kzVec3d(4, 4, 0)) * 0.25);
    testsupport::IndexedMesh twins = grid;
    const int nCorners = grid.positions.Size();
    for (int i = 0; i < nCorners; ++i) twins.positions.Add(grid.positions.GetAt(i));
    for (int f = 0; f < grid.cornersPerFace.Size(); ++f) {
        twins.AddFace({grid.corners.GetAt(3 * f) + nCorners, grid.corners.GetAt(3 * f + 1) + nCorners,
                       grid.corners.GetAt(3 * f + 2) + nCorners});
    }
    Case cases[] = {{"torus", testsupport::meshes::TorusGrid(16, 8, 1.0, 0.4), kzVec3d(3, 2, 3)},
                    {"grid", grid, kzVec3d(0, 0, 5)},
                    {"twins", twins, kzVec3d(0, 0, 5)}};
    for (Case& c : cases) {
        CMANBrepElementManager elements;
        CMANSceneManager scene;
        CBrepSolid* solid = AddSolid(elements, scene, c.mesh);
        ASSERT_NE(solid, nullptr);
        interaction_test::SetUpCamera(m_Camera, c.eye, kzVec3d(0, 0, 0));
        m_Command.SetSceneManager(&scene);
        m_Command.SetPickType(kFace);
        for (bool indexed : {false, true}) {
            m_Command.SetElementManager(indexed ? &elements : nullptr);
            int hits = 0;
            auto check = [&](int x, int y) {
                m_Command.SetScreenPoint(x, y);
                m_Command.Execute();
                CBrepFace* expected =
                    interaction_test::FaceByFullWalk(m_Camera, solid, m_Command.ScreenToNearPlane(x, y));
                ASSERT_EQ(m_Command.GetPickedFace(), expected) << c.name << indexed << " at " << x << ", " << y;
                ASSERT_EQ(m_Command.IsHit(), expected != nullptr);
                hits += expected ? 1 : 0;
            };
            for (int y = 0; y < 600; y += 24) {
                for (int x = 0; x < 800; x += 24) check(x, y);
            }
            for (int t = 250; t < 350; ++t) {
                check(400, t);
                check(t + 100, 300);
            }
            EXPECT_GT(hits, 100) << c.name;
        }
    }
    m_Command.SetElementManager(nullptr);
}

}  // namespace
