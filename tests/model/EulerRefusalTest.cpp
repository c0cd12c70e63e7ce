// Operators handed an empty slot, a half-edge that cannot be found, or
// elements that break their precondition: each must say so (message box or
// debug assertion), return false and leave every element and link as it was.
//
// PlanarGrid(2, 2) vertex indices:   6 7 8
//                                    3 4 5
//                                    0 1 2

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "EulerTestUtil.h"
#include "ModelTestUtil.h"

using eulertest::Model;

namespace {

// IDs prepared fresh for each case: a face and a solid that were created and then deleted, so
// their slots are empty; a face and vertex of a second solid; and `out`, the output argument
// handed to the operators that create an element.
struct Ids {
    uint32_t deadFace = 0, deadSolid = 0;
    uint32_t otherFace = 0, otherVertex = 0;
    uint32_t out = 0;
};

// `call` runs one operator on the model and returns its result. When `box` is set, that text must
// be the only message box shown; when it is null, at least one assertion must be recorded instead.
struct RefusalCase {
    const char* name;
    std::function<bool(Model&, Ids&)> call;
    const char* box;  // the lookup's message, or null when an assertion reports
};

}  // namespace

TEST(EulerRefusal, FailedLookupSearchOrPreconditionChangesNothing) {
    const std::vector<RefusalCase> cases = {
        {"Kev with a killed face",
         [](Model& md, Ids& x) { return md.euler.Kev(md.SolidId(), x.deadFace, md.V(0), md.V(4)); },
         "The face doesnot exsit!"},
        {"Kef with a solid ID beyond the list",
         [](Model& md, Ids&) {
             // The ID lies beyond the solid list, so no message box is expected, only an
             // assertion.
             return md.euler.Kef(0xE0000000u | 7u, md.FaceId(md.V(0), md.V(4)), md.V(0), md.V(4));
         },
         nullptr},
        {"Kef with an emptied solid slot",
         [](Model& md, Ids& x) { return md.euler.Kef(x.deadSolid, md.FaceId(md.V(0), md.V(4)), md.V(0), md.V(4)); },
         "The solid does not exsit!"},
        {"MevInFace with a killed face",
         [](Model& md, Ids& x) { return md.euler.MevInFace(md.SolidId(), x.deadFace, md.V(0), x.out, kzVec3d()); },
         "The face doesnot exsit!"},
        {"Kvfs of an emptied solid slot", [](Model& md, Ids& x) { return md.euler.Kvfs(x.deadSolid); },
         "The solid does not exsit!"},
        {"Kev without that half-edge in the face",
         [](Model& md, Ids&) { return md.euler.Kev(md.SolidId(), md.FaceId(md.V(0), md.V(1)), md.V(0), md.V(8)); },
         nullptr},
        {"Kef on a border edge",
         [](Model& md, Ids&) { return md.euler.Kef(md.SolidId(), md.FaceId(md.V(0), md.V(1)), md.V(0), md.V(1)); },
         nullptr},
        {"Kev of an interior edge into its border end",
         [](Model& md, Ids&) { return md.euler.Kev(md.SolidId(), md.FaceId(md.V(4), md.V(1)), md.V(4), md.V(1)); },
         nullptr},
        {"MefByVertices with one vertex twice",
         [](Model& md, Ids& x) {
             // The same vertex is given as both ends of the new edge.
             return md.euler.MefByVertices(md.SolidId(), md.FaceId(md.V(0), md.V(1)), x.out, md.V(0), md.V(0));
         },
         nullptr},
        {"MefByVertices with a vertex outside the face",
         [](Model& md, Ids& x) {
             // Vertex 8 is a far corner of the grid and is not a corner of the face that holds
             // half-edge 0->1.
             return md.euler.MefByVertices(md.SolidId(), md.FaceId(md.V(0), md.V(1)), x.out, md.V(0), md.V(8));
         },
         nullptr},
        {"Mef with one half-edge twice",
         [](Model& md, Ids& x) {
             // Both ends name the same half-edge, 0->1.
             return md.euler.Mef(md.SolidId(), md.FaceId(md.V(0), md.V(1)), x.out, md.V(0), md.V(1), md.V(0), md.V(1));
         },
         nullptr},
        {"MevInFace with a vertex outside the face",
         [](Model& md, Ids& x) {
             return md.euler.MevInFace(md.SolidId(), md.FaceId(md.V(0), md.V(1)), md.V(8), x.out, kzVec3d());
         },
         nullptr},
        {"MevInFace with a face of another solid",
         [](Model& md, Ids& x) {
             // The face and vertex come from the second solid, while the solid ID is the grid's.
             return md.euler.MevInFace(md.SolidId(), x.otherFace, x.otherVertex, x.out, kzVec3d());
         },
         nullptr},
        {"Mev with a second face of another solid",
         [](Model& md, Ids& x) {
             // The first face belongs to the grid and the second to the other solid.
             return md.euler.Mev(md.SolidId(), md.FaceId(md.V(0), md.V(1)), x.otherFace, md.V(0), md.V(1),
                                 x.otherVertex, x.out, kzVec3d());
         },
         nullptr},
        {"SplitEdge without an edge between the vertices",
         [](Model& md, Ids& x) {
             // Vertices 0 and 8 are opposite corners of the grid and share no edge.
             return md.euler.SplitEdge(md.SolidId(), md.FaceId(md.V(0), md.V(1)), md.V(0), md.V(8), x.out, kzVec3d());
         },
         nullptr},
        {"SplitEdge with a face that does not hold the edge",
         [](Model& md, Ids& x) {
             // The face holding half-edge 4->5 cannot contain vertex 0, so it cannot hold edge
             // 0-1.
             return md.euler.SplitEdge(md.SolidId(), md.FaceId(md.V(4), md.V(5)), md.V(0), md.V(1), x.out, kzVec3d());
         },
         nullptr},
        {"Mfkrh on the outer loop",
         [](Model& md, Ids& x) {
             // The face only has its outer loop, and that loop is the one this call targets.
             return md.euler.Mfkrh(md.SolidId(), md.FaceId(md.V(0), md.V(1)), x.out, md.V(0), md.V(1));
         },
         nullptr},
        {"Kfmrh of a face with itself",
         [](Model& md, Ids&) {
             const uint32_t f = md.FaceId(md.V(0), md.V(1));
             // The same face is passed as both arguments.
             return md.euler.Kfmrh(md.SolidId(), f, f);
         },
         nullptr},
        {"LMev whose turn meets the border first",
         [](Model& md, Ids& x) {
             // Both half-edges leave vertex 1, which lies on the grid's border.
             return md.euler.LMev(md.solid, md.HalfEdge(md.V(1), md.V(2)), md.HalfEdge(md.V(1), md.V(4)), x.out,
                                  kzVec3d());
         },
         nullptr},
        {"LMev with half-edges leaving different vertices",
         [](Model& md, Ids& x) {
             // The first half-edge leaves vertex 4 and the second leaves vertex 5.
             return md.euler.LMev(md.solid, md.HalfEdge(md.V(4), md.V(5)), md.HalfEdge(md.V(5), md.V(4)), x.out,
                                  kzVec3d());
         },
         nullptr},
        {"LSplitEdge of an interior edge without its mate",
         [](Model& md, Ids& x) { return md.euler.LSplitEdge(md.HalfEdge(md.V(0), md.V(4)), nullptr, x.out, kzVec3d()); },
         nullptr},
        {"LMef across two faces",
         [](Model& md, Ids& x) {
             // Half-edges 0->1 and 4->3 lie in different faces of the grid.
             return md.euler.LMef(md.solid, md.HalfEdge(md.V(0), md.V(1)), md.HalfEdge(md.V(4), md.V(3)), x.out);
         },
         nullptr},
        {"LKemr of an edge between two faces",
         [](Model& md, Ids&) {
             CBrepHalfEdge* h = md.HalfEdge(md.V(0), md.V(4));
             // Edge 0-4 is interior, so `h` and its mate lie in two different faces, while only
             // h's face is passed.
             return md.euler.LKemr(md.solid, md.FaceOf(h), h, h->GetMate());
         },
         nullptr},
        {"LKev of a half-edge with itself",
         [](Model& md, Ids&) {
             CBrepHalfEdge* h = md.HalfEdge(md.V(0), md.V(4));
             // The same half-edge is passed as both arguments.
             return md.euler.LKev(md.solid, h, h);
         },
         nullptr},
        {"LMekr of two half-edges of one loop",
         [](Model& md, Ids&) {
             CBrepHalfEdge* h = md.HalfEdge(md.V(0), md.V(1));
             // `h` and its successor belong to the same loop of one face.
             return md.euler.LMekr(md.solid, md.FaceOf(h), h, h->m_Next);
         },
         nullptr},
    };

    // Each case rebuilds the model, so nothing one case leaves behind can affect the next.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model md(testsupport::meshes::PlanarGrid(2, 2));
        Ids x;
        // An emptied face and solid slot, and a second solid.
        CBrepFace* f = md.m.CreateFace();
        // The ID is read before the delete, so it names a slot that is now empty.
        x.deadFace = f->GetID();
        md.m.DeleteFace(f);
        CBrepSolid* s = md.m.CreateSolid();
        x.deadSolid = s->GetID();
        md.m.DeleteSolid(s);
        uint32_t otherSolid = 0;
        // Mvfs builds the second solid with one face and one vertex at (5,5,5). ASSERT ends this
        // case if that setup fails.
        ASSERT_TRUE(md.euler.Mvfs(otherSolid, x.otherFace, x.otherVertex, kzVec3d(5, 5, 5)));
        CBrepSolid* other = md.m.GetSolid(otherSolid);

        // Snapshots are taken after setup and just before the call, so the comparison isolates the
        // operator. They include the manager's list sizes, so an element created or deleted
        // outside the solid also shows up.
        const std::string before = eulertest::Snapshot(md.m, md.solid);
        const std::string otherBefore = eulertest::Snapshot(md.m, other);
        BoxRecorder boxes;
        testsupport::AssertRecorder asserts;
        // Starts as true, so a call that never assigns it fails EXPECT_FALSE.
        bool result = true;
        Captured([&] { result = c.call(md, x); });

        EXPECT_FALSE(result);
        EXPECT_EQ(eulertest::Snapshot(md.m, md.solid), before);
        // A case given the other solid's face must leave that solid's links unchanged as well.
        EXPECT_EQ(eulertest::Snapshot(md.m, other), otherBefore);
        // ManagerIsValid checks the whole manager, not only the solid under test.
        EXPECT_TRUE(md.Valid());
        // Message-box cases must produce exactly that one text. Other cases only need at least one
        // recorded assertion, whatever its text.
        if (c.box) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
        } else {
            EXPECT_GT(asserts.Count(), 0);
        }
    }
}
