// Element manager: numbering, lookup, deletion with null slots, Clear and
// the selection.

#include <functional>
#include <memory>
#include <set>

#include "ModelTestUtil.h"
#include "model/MANBrepElementManager.h"
#include "model/Texture.h"
#include "support/BrepInvariants.h"
#include "support/MeshFixtures.h"

namespace {

// One row per element type: how to create, look up and delete one.
struct TypeCase {
    // Label passed to SCOPED_TRACE, so a failure inside the per-type loops names the row it came
    // from.
    const char* name;
    // Tag that each ID of this type carries; the manager ORs it with a running per-type index, so
    // the second edge gets 0x80000000 | 1 = 0x80000001.
    uint32_t type;
    // Exact text the typed lookup shows in its box when asked for a deleted element of this type.
    const char* missing;
    // The four callables wrap the typed manager calls, so one test body can run over all six
    // types. The remove callable casts down to the concrete type, so it must only get an element
    // made by the same row's create.
    std::function<CBrepElement*(CMANBrepElementManager&)> create;
    std::function<CBrepElement*(CMANBrepElementManager&, uint32_t)> get;
    std::function<CBrepElement*(CMANBrepElementManager&, uint32_t)> find;
    std::function<void(CMANBrepElementManager&, CBrepElement*)> remove;
};

// Builds a new vector on each call. None of the six tags is 0x40000000, which the tests below use
// as an ID whose type matches no row.
std::vector<TypeCase> AllTypes() {
    using M = CMANBrepElementManager;
    return {
        {"vertex", 0x00000000u, "The vertex doesnot exsit!", [](M& m) { return m.CreateVertex(); },
         [](M& m, uint32_t id) { return m.GetVertex(id); }, [](M& m, uint32_t id) { return m.FindVertex(id); },
         [](M& m, CBrepElement* e) { m.DeleteVertex(static_cast<CBrepVertex*>(e)); }},
        {"half-edge", 0x20000000u, "The halfedge doesnot exsit!", [](M& m) { return m.CreateHalfEdge(); },
         [](M& m, uint32_t id) { return m.GetHalfEdge(id); }, [](M& m, uint32_t id) { return m.FindHalfEdge(id); },
         [](M& m, CBrepElement* e) { m.DeleteHalfEdge(static_cast<CBrepHalfEdge*>(e)); }},
        {"edge", 0x80000000u, "The edge doesnot exsit!", [](M& m) { return m.CreateEdge(); },
         [](M& m, uint32_t id) { return m.GetEdge(id); }, [](M& m, uint32_t id) { return m.FindEdge(id); },
         [](M& m, CBrepElement* e) { m.DeleteEdge(static_cast<CBrepEdge*>(e)); }},
        {"loop", 0xA0000000u, "The loop doesnot exsit!", [](M& m) { return m.CreateLoop(); },
         [](M& m, uint32_t id) { return m.GetLoop(id); }, [](M& m, uint32_t id) { return m.FindLoop(id); },
         [](M& m, CBrepElement* e) { m.DeleteLoop(static_cast<CBrepLoop*>(e)); }},
        {"face", 0xC0000000u, "The face doesnot exsit!", [](M& m) { return m.CreateFace(); },
         [](M& m, uint32_t id) { return m.GetFace(id); }, [](M& m, uint32_t id) { return m.FindFace(id); },
         [](M& m, CBrepElement* e) { m.DeleteFace(static_cast<CBrepFace*>(e)); }},
        {"solid", 0xE0000000u, "The solid does not exsit!", [](M& m) { return m.CreateSolid(); },
         [](M& m, uint32_t id) { return m.GetSolid(id); }, [](M& m, uint32_t id) { return m.FindSolid(id); },
         [](M& m, CBrepElement* e) { m.DeleteSolid(static_cast<CBrepSolid*>(e)); }},
    };
}

}  // namespace

// Checks three things for every type: the per-type index starts at 0, deleting an element never
// lowers it, and Clear sets it back to 0.
TEST(ElementManager, NumbersEachTypeFromZeroAndNeverReusesSlotsUntilClear) {
    for (const TypeCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        // Each row gets its own manager, so no element of an earlier row is left in the lists.
        CMANBrepElementManager m;
        CBrepElement* first = c.create(m);
        CBrepElement* second = c.create(m);
        // With index 0, the ID is the bare tag.
        EXPECT_EQ(first->GetID(), c.type | 0u);
        EXPECT_EQ(second->GetID(), c.type | 1u);
        EXPECT_FALSE(first->IsSelected());
        // GetElementType recovers the tag from a full ID.
        EXPECT_EQ(m.GetElementType(first->GetID()), c.type);
        EXPECT_EQ(c.get(m, c.type | 1u), second);
        // The untyped GetElement dispatches on the tag and reaches the same element as the typed
        // call.
        EXPECT_EQ(m.GetElement(c.type | 1u), second);

        c.remove(m, first);
        // Index 0 is now a hole, but the counter has reached 2 and keeps going, so the third
        // create gets index 2.
        EXPECT_EQ(c.create(m)->GetID(), c.type | 2u) << "a deleted slot is not reused";
        EXPECT_EQ(c.get(m, c.type | 1u), second) << "other slots keep their elements";

        m.Clear();
        // After Clear, the first element of the type is index 0 again, the same ID the deleted
        // element had.
        EXPECT_EQ(c.create(m)->GetID(), c.type | 0u) << "numbering restarts after Clear";
    }
}

// A deleted slot is a null slot: both lookups return null, and both show the type's
// missing-element box.
TEST(ElementManager, LookupOfDeletedElementShowsItsBoxAndGivesNull) {
    for (const TypeCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        CBrepElement* e = c.create(m);
        const uint32_t id = e->GetID();
        c.remove(m, e);
        // The recorder is made after create and remove, so it holds only what the two lookups
        // below show.
        BoxRecorder boxes;
        EXPECT_EQ(c.get(m, id), nullptr);
        // GetElement reaches the typed lookup, which is where the second entry in the expected
        // list comes from.
        EXPECT_EQ(m.GetElement(id), nullptr);
        // The typed lookup shows its box; GetElement adds no second one.
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{c.missing, c.missing}));
    }
}

// A tag that names no type gives a box with the generic text from GetElement. GetElementType
// returns 0xF0000000 both for that tag and for an ID that already carries 0xF0000000, and it shows
// no box, since only one text is recorded.
TEST(ElementManager, UnknownTypeShowsElementBox) {
    CMANBrepElementManager m;
    BoxRecorder boxes;
    EXPECT_EQ(m.GetElement(0x40000000u), nullptr);
    EXPECT_EQ(m.GetElementType(0x40000000u), 0xF0000000u);
    EXPECT_EQ(m.GetElementType(0xF0000003u), 0xF0000000u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The element doesnot exist!"});
}

// Bad IDs that do not point at a deleted slot take the assert path, not the box path: one assert
// per lookup, three in all.
TEST(ElementManager, OutOfRangeOrWrongTypeLookupAssertsAndGivesNullWithoutBox) {
    CMANBrepElementManager m;
    m.CreateVertex();
    m.CreateFace();
    BoxRecorder boxes;
    // AssertRecorder catches the manager's asserts, so the test can count them instead of
    // stopping.
    testsupport::AssertRecorder asserts;
    // Only vertex index 0 exists, so index 5 is out of range.
    EXPECT_EQ(m.GetVertex(5), nullptr);
    // Only face index 0 exists, so index 9 is out of range.
    EXPECT_EQ(m.GetFace(0xC0000009u), nullptr);
    EXPECT_EQ(m.GetFace(0x00000000u), nullptr) << "a vertex ID is no face ID";
    EXPECT_EQ(asserts.Count(), 3);
    EXPECT_TRUE(boxes.Texts().empty());
}

// The Find variants return null for every kind of bad ID the Get variants box or assert on, and
// they show and assert nothing.
TEST(ElementManager, SilentLookupNeverShowsBoxOrAsserts) {
    for (const TypeCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        CBrepElement* kept = c.create(m);
        CBrepElement* gone = c.create(m);
        const uint32_t goneId = gone->GetID();
        c.remove(m, gone);
        BoxRecorder boxes;
        testsupport::AssertRecorder asserts;
        EXPECT_EQ(c.find(m, kept->GetID()), kept);
        EXPECT_EQ(m.FindElement(kept->GetID()), kept);
        EXPECT_EQ(c.find(m, goneId), nullptr);
        // Index 77 lies past the two elements made for this row.
        EXPECT_EQ(c.find(m, c.type | 77u), nullptr);
        EXPECT_EQ(m.FindElement(0x40000000u), nullptr);
        // Chooses a tag that is not the row's own: the face tag for the solid row, the solid tag
        // for every other row. Index 0 exists for both, so only the wrong type can make this
        // lookup fail.
        EXPECT_EQ(c.find(m, c.type == 0xE0000000u ? 0xC0000000u : 0xE0000000u), nullptr);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(asserts.Count(), 0);
    }
}

// ToggleSelection must keep each element's flag and the manager's ID list in step, and the list
// keeps the order in which elements were selected.
TEST(ElementManager, ToggleSelectionKeepsFlagsAndListInStep) {
    CMANBrepElementManager m;
    CBrepVertex* v = m.CreateVertex();
    CBrepFace* f = m.CreateFace();

    // The face is toggled first, so it is entry 0 even though the vertex was created first.
    m.ToggleSelection(f->GetID());
    m.ToggleSelection(v->GetID());
    EXPECT_TRUE(f->IsSelected());
    EXPECT_TRUE(v->IsSelected());
    ASSERT_EQ(m.GetSelectionList().Size(), 2);
    EXPECT_EQ(m.GetSelectionList().GetAt(0), f->GetID()) << "kept in selection order";
    EXPECT_EQ(m.GetSelectionList().GetAt(1), v->GetID());

    // A second toggle clears the flag and removes the ID, and the vertex moves up to entry 0.
    m.ToggleSelection(f->GetID());
    EXPECT_FALSE(f->IsSelected());
    ASSERT_EQ(m.GetSelectionList().Size(), 1);
    EXPECT_EQ(m.GetSelectionList().GetAt(0), v->GetID());

    // Re-setting the current mode empties the selection as well.
    EXPECT_EQ(m.GetSelectionMode(), kSelectSolid);
    // The mode is unchanged, yet the call still clears the vertex's flag and empties the list.
    m.SetSelectionMode(kSelectSolid);
    EXPECT_FALSE(v->IsSelected());
    EXPECT_EQ(m.GetSelectionList().Size(), 0);
    // A different mode is stored and reported back.
    m.SetSelectionMode(kSelectEdge);
    EXPECT_EQ(m.GetSelectionMode(), kSelectEdge);
}

// ToggleSelection checks its ID quietly: no box, no assert, and no entry in the list.
TEST(ElementManager, ToggleSelectionIgnoresIdsWithoutElement) {
    CMANBrepElementManager m;
    CBrepEdge* e = m.CreateEdge();
    const uint32_t id = e->GetID();
    m.DeleteEdge(e);
    BoxRecorder boxes;
    testsupport::AssertRecorder asserts;
    // In order: a deleted edge, an edge index never made, a vertex ID with no vertex, and the
    // unknown tag.
    for (uint32_t stale : {id, 0x80000005u, 0x00000000u, 0x40000000u}) m.ToggleSelection(stale);
    EXPECT_EQ(m.GetSelectionList().Size(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(asserts.Count(), 0);
}

// Deleting a selected element removes its ID from the list, and Clear empties the list but keeps
// the mode.
TEST(ElementManager, DeletingOrClearingDropsIdsFromSelection) {
    CMANBrepElementManager m;
    CBrepVertex* a = m.CreateVertex();
    CBrepVertex* b = m.CreateVertex();
    CBrepFace* f = m.CreateFace();
    m.ToggleSelection(a->GetID());
    m.ToggleSelection(b->GetID());
    m.ToggleSelection(f->GetID());
    // a was entry 0; once it is deleted, b is entry 0 and the face is entry 1.
    m.DeleteVertex(a);
    ASSERT_EQ(m.GetSelectionList().Size(), 2);
    EXPECT_EQ(m.GetSelectionList().GetAt(0), b->GetID());

    // The mode change empties the list, so the toggle after it selects b again and gives Clear
    // something to drop.
    m.SetSelectionMode(kSelectVertex);
    m.ToggleSelection(b->GetID());
    m.Clear();
    EXPECT_EQ(m.GetSelectionList().Size(), 0);
    EXPECT_EQ(m.GetSelectionMode(), kSelectVertex) << "Clear keeps the mode";

    // A new element under the old ID is not selected by a stale entry.
    CBrepVertex* fresh = m.CreateVertex();
    EXPECT_FALSE(fresh->IsSelected());
    BoxRecorder boxes;
    // Clear has already emptied the list, so the mode change has no stale ID to look up, and no
    // box appears.
    m.SetSelectionMode(kSelectFace);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Clear empties all six element lists but leaves the material manager and its materials alone.
TEST(ElementManager, ClearKeepsMaterialsAndRestartsNumbering) {
    CMANBrepElementManager m;
    testsupport::IndexedMesh mesh = testsupport::Tetrahedron();
    CBrepSolid* s = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    ASSERT_NE(s, nullptr);
    CMaterial* mat = m.GetMaterialManager().CreateMaterial();
    mat->SetName("kept");
    m.Clear();
    // The six list sizes are gathered into one initializer list, so a single loop checks each of
    // them for zero.
    for (int n : {m.GetSolidList().Size(), m.GetFaceList().Size(), m.GetEdgeList().Size(),
                  m.GetHalfEdgeList().Size(), m.GetLoopList().Size(), m.GetVertexList().Size()}) {
        EXPECT_EQ(n, 0);
    }
    ASSERT_EQ(m.GetMaterialManager().GetMaterialList().Size(), 1);
    EXPECT_EQ(m.GetMaterialManager().GetMaterialList().GetAt(0)->GetName(), "kept");
    // Rebuilding after Clear numbers from zero again: solid index 0, and the first vertex has ID 0
    // because the vertex tag is 0.
    CBrepSolid* again = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    EXPECT_EQ(again->GetID(), 0xE0000000u);
    EXPECT_EQ(again->m_VertexList.GetAt(0)->GetID(), 0u);
    EXPECT_TRUE(testsupport::ManagerIsValid(m));
}

// A second build continues each per-type counter. The tetrahedron makes 4 vertices, 4 faces and 6
// edges, so the second solid starts at vertex 4, face 0xC0000004 and edge 0x80000006.
TEST(ElementManager, SecondSolidContinuesTheNumbering) {
    CMANBrepElementManager m;
    testsupport::IndexedMesh mesh = testsupport::Tetrahedron();
    m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    CBrepSolid* second = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    EXPECT_EQ(second->GetID(), 0xE0000001u);
    EXPECT_EQ(second->m_VertexList.GetAt(0)->GetID(), 4u);
    EXPECT_EQ(second->m_FaceList.GetAt(0)->GetID(), 0xC0000004u);
    EXPECT_EQ(second->m_EdgeList.GetAt(0)->GetID(), 0x80000006u);
    EXPECT_TRUE(testsupport::ManagerIsValid(m, {true, true}));
}

// Elements come from per-type pools: a deleted element's memory serves the
// next one of its type, so edit cycles do not grow the model's memory, while
// the ID still moves on; a reused slot starts as a fresh element.
TEST(ElementManager, PoolsReuseFreedSlotsWithFreshElementsAndNewIds) {
    // Creates 200 elements of the type, then runs 1000 cycles that each delete one element and
    // create one, going round-robin over the 200 entries.
    for (const TypeCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        CMANBrepElementManager m;
        std::vector<CBrepElement*> live;
        for (int i = 0; i < 200; ++i) live.push_back(c.create(m));
        // Capacity is taken once all 200 are live. No cycle ever holds more than that, so it must
        // not grow afterwards.
        const std::size_t capacity = m.GetPoolCapacity();
        for (int cycle = 0; cycle < 1000; ++cycle) {
            // cycle % 200 picks the entry. The entry is then overwritten with the new element, so
            // the next visit deletes a live element.
            CBrepElement* gone = live[cycle % live.size()];
            // The flag is set before deleting, so the IsSelected check below shows that reused
            // memory comes back reset.
            gone->SetSelected(true);
            c.remove(m, gone);
            CBrepElement* fresh = c.create(m);
            // Pointer equality shows the new element was placed in the memory just freed.
            EXPECT_EQ(fresh, gone) << "the freed slot is handed out again";
            EXPECT_FALSE(fresh->IsSelected());
            // IDs do not follow the memory: cycle 0 gives index 200 and cycle 999 gives index
            // 1199.
            EXPECT_EQ(fresh->GetID(), c.type | static_cast<uint32_t>(200 + cycle));
            live[cycle % live.size()] = fresh;
        }
        EXPECT_EQ(m.GetPoolCapacity(), capacity);
        m.Clear();
        // After Clear the pools hold no blocks at all.
        EXPECT_EQ(m.GetPoolCapacity(), 0u) << "Clear releases the blocks";
    }
}

// Deleting and rebuilding whole solids keeps the pools at the size of the
// largest model held at once.
TEST(ElementManager, RebuildingSolidsReusesPoolMemory) {
    CMANBrepElementManager m;
    testsupport::IndexedMesh mesh = testsupport::CubeQuads();
    // Deletes every live element of one list. GetAt gives null for a slot already deleted, so
    // those slots are skipped. Size is read again on each pass.
    auto deleteAll = [](auto& list, auto remove) {
        for (int i = 0; i < list.Size(); ++i) {
            if (auto* e = list.GetAt(i)) remove(e);
        }
    };
    // Builds the cube and deletes everything in it, from half-edges up to the solid. ASSERT_NE can
    // be used here because the lambda returns void.
    auto buildAndDelete = [&] {
        ASSERT_NE(m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false), nullptr);
        deleteAll(m.GetHalfEdgeList(), [&](CBrepHalfEdge* h) { m.DeleteHalfEdge(h); });
        deleteAll(m.GetEdgeList(), [&](CBrepEdge* e) { m.DeleteEdge(e); });
        deleteAll(m.GetLoopList(), [&](CBrepLoop* l) { m.DeleteLoop(l); });
        deleteAll(m.GetFaceList(), [&](CBrepFace* f) { m.DeleteFace(f); });
        deleteAll(m.GetVertexList(), [&](CBrepVertex* v) { m.DeleteVertex(v); });
        deleteAll(m.GetSolidList(), [&](CBrepSolid* s) { m.DeleteSolid(s); });
    };
    // The first round sets the pool size needed for one cube. Twenty more rounds must fit in that
    // same memory.
    buildAndDelete();
    const std::size_t capacity = m.GetPoolCapacity();
    for (int i = 0; i < 20; ++i) buildAndDelete();
    EXPECT_EQ(m.GetPoolCapacity(), capacity);
}

// Caches built from the model compare revisions: every change the manager
// makes or is told of must show in the next query, and nothing else may.
TEST(ElementManager, RevisionsChangeWithTheModelAndWithTheSelectionApart) {
    // Model and selection revisions must each move on exactly the changes marked for them. The
    // rows run in order on one manager, so each row starts from the state the rows before it left.
    CMANBrepElementManager m;
    testsupport::IndexedMesh mesh = testsupport::CubeQuads();
    CBrepSolid* cube = m.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    ASSERT_NE(cube, nullptr);
    struct Change {
        const char* name;
        std::function<void()> run;
        // model and selection say which of the two revisions this row must change.
        bool model, selection;
    };
    // These receive the values NormalizeSolid writes out. The test does not check them.
    float cx = 0, cy = 0, cz = 0;
    const Change changes[] = {
        {"nothing", [] {}, false, false},
        {"create", [&] { m.CreateVertex(); }, true, false},
        {"delete", [&] { m.DeleteVertex(m.GetVertexList().GetAt(m.GetVertexList().Size() - 1)); }, true, false},
        {"edit in place", [&] { m.NoteModelChange(); }, true, false},
        {"normalise", [&] { m.NormalizeSolid(cube, &cx, &cy, &cz); }, true, false},
        {"select", [&] { m.ToggleSelection(cube->GetID()); }, false, true},
        {"unselect", [&] { m.ToggleSelection(cube->GetID()); }, false, true},
        {"stale ID", [&] { m.ToggleSelection(0xC0000400u); }, false, false},
        {"selection mode", [&] { m.SetSelectionMode(kSelectFace); }, false, true},
        {"delete a selected element",
         [&] {
             CBrepFace* f = m.CreateFace();
             m.ToggleSelection(f->GetID());
             (void)m.GetSelectionRevision();
             // Deleting the selected face changes the model and drops the face's ID from the
             // selection, so both revisions differ from the snapshot taken before the row.
             m.DeleteFace(f);
         },
         true, true},
        {"clear", [&] { m.Clear(); }, true, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const uint64_t model = m.GetModelRevision();
        const uint64_t selection = m.GetSelectionRevision();
        c.run();
        EXPECT_EQ(m.GetModelRevision() != model, c.model);
        EXPECT_EQ(m.GetSelectionRevision() != selection, c.selection);
        // Two queries in a row must return equal numbers, so reading a revision never bumps it.
        EXPECT_EQ(m.GetModelRevision(), m.GetModelRevision()) << "a query alone changes nothing";
    }
    // A new manager, even at the address of one deleted, starts at a number
    // no other manager has handed out.
    std::set<uint64_t> seen{m.GetModelRevision()};
    // Each new manager is destroyed at the end of its pass, so the next one may sit at the same
    // address. Both its revisions must still be numbers that no manager has given out before,
    // which also keeps its model and selection revisions apart from each other.
    for (int i = 0; i < 3; ++i) {
        auto other = std::make_unique<CMANBrepElementManager>();
        EXPECT_TRUE(seen.insert(other->GetModelRevision()).second);
        EXPECT_TRUE(seen.insert(other->GetSelectionRevision()).second);
    }
}
