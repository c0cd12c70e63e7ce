// A turn around a vertex on a broken model: the walks give up once they
// have taken more steps than the solid has half-edges, and answer as at a
// border, instead of circling for ever.

#include <gtest/gtest.h>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/MeshSwapRoutines.h"
#include "reconstruction/MeshRing.h"
#include "reconstruction/RingNeighbourhood.h"
#include "support/ConsoleCapture.h"
#include "support/TestMeshes.h"

namespace {

CBrepHalfEdge* Mate(CBrepHalfEdge* h) {
    CBrepEdge* e = h->m_Edge;
    return e->m_HalfEdge1 == h ? e->m_HalfEdge2 : e->m_HalfEdge1;
}

}  // namespace

TEST(BrokenTurn, TurnThatNeverGetsBackEndsAsAtABorder) {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    testsupport::IndexedMesh mesh = testsupport::meshes::Icosahedron();
    CBrepSolid* solid = nullptr;
    testsupport::Captured([&] { solid = testsupport::meshes::LoadModel(manager, scene, mesh); });
    ASSERT_NE(solid, nullptr);
    CBrepVertex* v = solid->GetVertexList().GetAt(0);
    // The five half-edges leaving v in turn order.
    CBrepHalfEdge* out[5] = {v->m_HalfEdge};
    for (int i = 1; i < 5; ++i) out[i] = Mate(out[i - 1])->m_Next;
    ASSERT_EQ(Mate(out[4])->m_Next, out[0]);
    // out[3]'s edge names, in place of its mate, the half-edge coming into v
    // before out[1]: the turn from out[0] goes 1, 2, 3, 1, 2, 3, ...
    CBrepEdge* e = out[3]->m_Edge;
    (e->m_HalfEdge1 == out[3] ? e->m_HalfEdge2 : e->m_HalfEdge1) = out[1]->m_Prev;
    ASSERT_EQ(Mate(out[3])->m_Next, out[1]);

    EXPECT_EQ(brep::RotateAroundVertex(v->m_HalfEdge, [](CBrepHalfEdge*) { return false; }),
              brep::RotationEnd::kBorder);
    // The walks of the commands built on it, and their own turns.
    v->ComputeValence();
    CBrepVertex* far = nullptr;
    for (int i = 0; i < solid->GetVertexList().Size() && !far; ++i) {
        CBrepVertex* w = solid->GetVertexList().GetAt(i);
        if (w != v && (w->m_Position - v->m_Position).Length() > 1.9) far = w;
    }
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(meshops::AreJoined(v, far));
    EXPECT_FALSE(recon::RingNeighbours(v).empty());
    EXPECT_FALSE(recon::GatherRings(v, 3).faces.empty());
}
