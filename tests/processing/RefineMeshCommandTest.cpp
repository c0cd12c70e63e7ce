// The optimisation command as the program runs it: from the factory, without
// a model, on open meshes, and stopping a run that never ends by itself.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/MANCommandManager.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "processing/IARefineMeshCommand.h"
#include "processing/ProcessingCommands.h"
#include "support/BrepInvariants.h"
#include "support/TestMeshes.h"
#include "RefineFixture.h"

using refinetest::Fingerprint;
using refinetest::Model;
using testsupport::BrepCheckOptions;
using testsupport::BrepIsValid;
using testsupport::IndexedMesh;
using namespace testsupport::meshes;

namespace {

// Wires the command to the given managers and mode, runs it with stdout captured, and returns what
// it printed so tests can look for messages; the scene manager may be null.
std::string RunCommand(CIARefineMeshCommand& command, CMANBrepElementManager* manager, CMANSceneManager* scene,
                int mode) {
    command.SetElementManager(manager);
    command.SetSceneManager(scene);
    command.SetMode(mode);
    ::testing::internal::CaptureStdout();
    command.Execute();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

// A command from the factory starts in mode 1 and is undoable; the wire function then copies
// managers and mode from CommandInputs into it, and Execute finds the model's solid through the
// scene.
TEST(RefineMeshCommand, FactoryCreatesItAndHandsItTheManagersAndTheMode) {
    // Called before CreateCommand, which this test expects to return a command for
    // cmd::kRefineMesh.
    RegisterProcessingCommands();
    CMANCommandManager commands;
    CIACommand* created = commands.CreateCommand(cmd::kRefineMesh);
    ASSERT_NE(created, nullptr);
    auto* refine = dynamic_cast<CIARefineMeshCommand*>(created);
    ASSERT_NE(refine, nullptr);
    EXPECT_EQ(refine->GetMode(), 1);
    EXPECT_TRUE(refine->IsUndoable());

    Model model(NoisySphere(2, 0.2, 9));
    const std::string before = Fingerprint(model.manager, model.solid);
    CommandInputs inputs;
    inputs.pElementManager = &model.manager;
    inputs.pSceneManager = &model.scene;
    inputs.nMode = 2;
    // The wire function is the only step that changes the mode here, so the check below shows that
    // it read nInputs' mode 2 over the default 1.
    CMANCommandManager::GetWireFunction(cmd::kRefineMesh)(created, inputs);
    EXPECT_EQ(refine->GetMode(), 2);
    // Mode 2 on a model without zero-length edges changes nothing.
    ::testing::internal::CaptureStdout();
    created->Execute();
    ::testing::internal::GetCapturedStdout();
    // Execute took the solid from the scene named in the inputs, not from anything set on the
    // command directly.
    EXPECT_EQ(refine->GetSolid(), model.solid);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
    commands.AddCommand(created);
    EXPECT_EQ(commands.GetCount(), 1);
}

// Three ways of lacking a model, each tried in modes 1 to 3: no scene manager, a scene whose root
// has no child, and a first child holding no solid. Each run must leave the solid null and show no
// message box.
TEST(RefineMeshCommand, WithoutAModelDoesNothing) {
    // Cleared first so that the check at the end sees only messages raised by these runs.
    platform::Headless().ClearHistory();
    for (int mode = 1; mode <= 3; ++mode) {
        CMANBrepElementManager manager;
        CMANSceneManager scene;
        CIARefineMeshCommand noScene;
        RunCommand(noScene, &manager, nullptr, mode);
        EXPECT_EQ(noScene.GetSolid(), nullptr);

        CIARefineMeshCommand emptyScene;
        RunCommand(emptyScene, &manager, &scene, mode);
        EXPECT_EQ(emptyScene.GetSolid(), nullptr);

        CSceneLeaf* leaf = scene.CreateLeaf();  // a first child without a solid
        scene.GetRoot()->AddChild(leaf);
        CIARefineMeshCommand emptyLeaf;
        RunCommand(emptyLeaf, &manager, &scene, mode);
        EXPECT_EQ(emptyLeaf.GetSolid(), nullptr);
    }
    EXPECT_TRUE(platform::Headless().History().empty());
}

// Mode 7 is none of the optimisations. The normals are zeroed first so that their recomputation
// shows: the fingerprint, which holds no normals, stays equal, and every normal comes back with
// unit length.
TEST(RefineMeshCommand, OtherModesOnlyRecomputeTheNormals) {
    Model model(NoisySphere(1, 0.2, 4));
    for (int i = 0; i < model.F(); ++i) model.solid->GetFaceList().GetAt(i)->GetNormal() = kzVec3d(0, 0, 0);
    const std::string before = Fingerprint(model.manager, model.solid);
    CIARefineMeshCommand command;
    RunCommand(command, &model.manager, &model.scene, 7);
    EXPECT_EQ(Fingerprint(model.manager, model.solid), before);
    for (int i = 0; i < model.F(); ++i)
        EXPECT_NEAR(model.solid->GetFaceList().GetAt(i)->GetNormal().Length(), 1.0, 1e-12);
}

// A run that ends by itself prints nothing, and its swap count stays below ten swaps per edge, the
// same bound the plain-loop comparison passes as its limit.
TEST(RefineMeshCommand, RunsThatEndByThemselvesWriteNothing) {
    Model model(NoisySphere(3, 0.15, 11));
    CIARefineMeshCommand command;
    const std::string out = RunCommand(command, &model.manager, &model.scene, 1);
    EXPECT_GT(command.GetSwapCount(), 0);
    EXPECT_LT(command.GetSwapCount(), 10LL * model.E());
    EXPECT_EQ(out, "");
}

// With the limit at 3 the loop stops after exactly three swaps and prints the stop message with
// that count. Each swap makes one new edge, and the manager's list counts every edge ever made, so
// it ends three longer than the solid's list.
TEST(RefineMeshCommand, SwapLimitCanBeLowered) {
    Model model(NoisySphere(3, 0.15, 11));
    CIARefineMeshCommand command;
    command.SetSwapLimit(3);
    const std::string out = RunCommand(command, &model.manager, &model.scene, 1);
    EXPECT_EQ(command.GetSwapCount(), 3);
    EXPECT_NE(out.find("交换 3 次边后停止"), std::string::npos);
    EXPECT_EQ(model.manager.GetEdgeList().Size(), model.E() + 3);
}

struct OpenMeshCase {
    const char* name;
    IndexedMesh (*make)();
};

void PrintTo(const OpenMeshCase& c, std::ostream* os) { *os << c.name; }

class OptimizeOnOpenMeshes : public ::testing::TestWithParam<OpenMeshCase> {};

// Border edges, and edges whose quad reaches the border, stay where they are;
// the rest of the model is optimised and stays valid.
TEST_P(OptimizeOnOpenMeshes, LeavesTheBorderAloneAndKeepsTheModelValid) {
    // Border edges are those without a second half-edge; their IDs are kept so they can be looked
    // up after the runs.
    Model model(GetParam().make());
    std::vector<uint32_t> border;
    for (int i = 0; i < model.E(); ++i) {
        if (!model.Edge(i)->GetHalfEdge2()) border.push_back(model.Edge(i)->GetID());
    }
    ASSERT_FALSE(border.empty());
    const int v = model.V(), e = model.E(), f = model.F();
    // All three modes run one after another on the same model, so later modes start from what
    // earlier ones left.
    for (int mode = 1; mode <= 3; ++mode) {
        CIARefineMeshCommand command;
        RunCommand(command, &model.manager, &model.scene, mode);
    }
    // Lookup by ID shows that no border edge was swapped away; swaps and refused collapses leave
    // all three counts as they were.
    for (uint32_t id : border) EXPECT_NE(model.manager.FindEdge(id), nullptr);
    EXPECT_EQ(model.V(), v);
    EXPECT_EQ(model.E(), e);
    EXPECT_EQ(model.F(), f);
    BrepCheckOptions options;
    options.oppositeMates = true;
    options.trianglesOnly = true;
    EXPECT_TRUE(BrepIsValid(model.manager, model.solid, options));
}

// An 8 by 8 planar grid lifted by a sine-cosine height field, so that interior swaps would pay off
// and the border rule is what holds the border edges in place.
IndexedMesh BumpyGrid() {
    IndexedMesh m = PlanarGrid(8, 8);
    for (int i = 0; i < m.positions.Size(); ++i) {
        const kzVec3d p = m.positions.GetAt(i);
        m.positions.SetAt(i, kzVec3d(p.x(), p.y(), 0.3 * std::sin(1.7 * p.x()) * std::cos(2.3 * p.y())));
    }
    return m;
}
IndexedMesh Tube() { return OpenCylinder(10, 5); }
IndexedMesh Disc() { return DiscFan(7); }

INSTANTIATE_TEST_SUITE_P(Meshes, OptimizeOnOpenMeshes,
                         ::testing::Values(OpenMeshCase{"bumpy_grid", BumpyGrid},
                                           OpenMeshCase{"tube", Tube}, OpenMeshCase{"fan", Disc}),
                         [](const ::testing::TestParamInfo<OpenMeshCase>& info) {
                             return std::string(info.param.name);
                         });
