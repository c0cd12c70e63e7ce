// Gathering the rings around a vertex marks what it has met instead of
// searching for it; the result must be the breadth-first neighbourhood, in
// the same order, call after call (a mark left by an earlier gathering must
// not count), on a closed irregular mesh and on one with a border.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "reconstruction/RingNeighbourhood.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;

// The rings as the search of the gathered lists found them.
recon::RingNeighbourhood Searched(CBrepVertex* start, int rings) {
    recon::RingNeighbourhood near;
    if (!start || !start->m_HalfEdge) return near;
    auto has = [](const auto& list, const auto* x) {
        return std::find(list.begin(), list.end(), x) != list.end();
    };
    std::vector<CBrepVertex*> queue{start};
    size_t front = 0;
    for (int ring = 0; ring < rings && front < queue.size(); ++ring) {
        for (const size_t end = queue.size(); front < end; ++front) {
            CBrepHalfEdge* first = queue[front]->m_HalfEdge;
            brep::RotateAroundVertex(first, [&](CBrepHalfEdge* h) {
                CBrepVertex* to = h->m_Next ? h->m_Next->m_Vertex : nullptr;
                if (!to || has(near.vertices, to)) return false;
                near.vertices.push_back(to);
                if (to != start) queue.push_back(to);
                CBrepFace* face = h->m_Loop ? h->m_Loop->m_Face : nullptr;
                if (face && !has(near.faces, face)) near.faces.push_back(face);
                return false;
            });
        }
    }
    return near;
}

TEST(RingGathering, SameNeighbourhoodAsASearchOnEveryStartAndRingCount) {
    const IndexedMesh meshes[] = {testsupport::meshes::IrregularSphere(2, 0.02, 5),
                                  testsupport::meshes::OpenCylinder(7, 4),
                                  testsupport::meshes::PlanarGrid(5, 4)};
    for (const IndexedMesh& mesh : meshes) {
        testsupport::QuietStdout quiet;
        CMANBrepElementManager manager;
        CMANSceneManager scene;
        IndexedMesh copy = mesh;
        CBrepSolid* solid = testsupport::meshes::LoadModel(manager, scene, copy);
        ASSERT_NE(solid, nullptr);
        CDSList<CBrepVertex*>& vertices = solid->GetVertexList();
        for (int rings : {1, 2, 4}) {
            for (int i = 0; i < vertices.Size(); ++i) {
                CBrepVertex* v = vertices.GetAt(i);
                const recon::RingNeighbourhood got = recon::GatherRings(v, rings);
                const recon::RingNeighbourhood want = Searched(v, rings);
                ASSERT_EQ(got.vertices, want.vertices) << "vertex " << i << ", " << rings << " rings";
                ASSERT_EQ(got.faces, want.faces) << "vertex " << i << ", " << rings << " rings";
            }
        }
    }
}

TEST(RingGathering, MarksStartAfreshAtEveryGathering) {
    recon::VisitMarks marks;
    marks.Begin();
    EXPECT_TRUE(marks.FirstVisit(5));
    EXPECT_FALSE(marks.FirstVisit(5));
    EXPECT_TRUE(marks.FirstVisit(100000));  // grows to any slot
    marks.Begin();
    EXPECT_TRUE(marks.FirstVisit(5));
    EXPECT_TRUE(marks.FirstVisit(100000));
    EXPECT_FALSE(marks.FirstVisit(100000));
}

}  // namespace
