// The menu's path to the subdivision commands: the workspace operations
// create them through the factory, run them and keep them in the history.

#include <gtest/gtest.h>

#include "SubdivisionTestUtil.h"
#include "interaction/MANCommandManager.h"
#include "interaction/SubdivisionDLG.h"
#include "interaction/Workspace.h"
#include "platform/DialogResult.h"
#include "platform/ModalDialog.h"

using namespace subdivtest;
namespace meshes = testsupport::meshes;

namespace {

// Each test gets a fresh command manager and workspace. SetUp points the workspace at this
// manager, so commands.GetCount() counts every command that a workspace operation creates and
// keeps in the history.
class SubdivisionFromTheWorkspace : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration runs before any workspace operation, because the tests expect the workspace
        // to create its subdivision commands through the factory.
        RegisterProcessingCommands();
        // Clears scripted dialog answers before and after each test, so a script left by one test
        // cannot answer another test's dialog.
        platform::HeadlessDialogs().Reset();
        workspace.SetCommandManager(&commands);
    }
    void TearDown() override { platform::HeadlessDialogs().Reset(); }

    // The loader's console output is captured. The result is nullptr if the mesh does not load.
    CBrepSolid* Load(IndexedMesh mesh) {
        CBrepSolid* solid = nullptr;
        Captured([&] {
            solid = meshes::LoadModel(*workspace.GetElementManager(), *workspace.GetSceneManager(), mesh);
        });
        return solid;
    }
    // Returns the solid of the root's first child, as the commands find the model, or nullptr on
    // an empty scene. The static_cast takes that child to be a leaf.
    CBrepSolid* Model() {
        CDSList<CSceneNode*>& children = workspace.GetRoot()->GetChildren();
        if (children.Size() == 0) return nullptr;
        return static_cast<CSceneLeaf*>(children.GetAt(0))->GetSolid();
    }

    CMANCommandManager commands;
    CWorkspace workspace;
};

// The icosahedron has 20 triangles and Loop subdivision splits each into four: 20 becomes 80, then
// 320. The model is refined in place, so Model() keeps returning the same pointer.
TEST_F(SubdivisionFromTheWorkspace, LoopSubdivideRefinesTheModelAndKeepsEachCommand) {
    CBrepSolid* model = Load(meshes::Icosahedron());
    Captured([&] { workspace.LoopSubdivide(); });
    EXPECT_EQ(Model(), model);
    EXPECT_EQ(model->GetFaceList().Size(), 80);
    Captured([&] { workspace.LoopSubdivide(); });
    EXPECT_EQ(model->GetFaceList().Size(), 320);
    // Each run leaves one command in the history.
    EXPECT_EQ(commands.GetCount(), 2);
    EXPECT_EQ(workspace.GetRoot()->GetChildren().Size(), 3);
}

TEST_F(SubdivisionFromTheWorkspace, AdaptiveSubdivideAsksForTheThreshold) {
    CBrepSolid* model = Load(meshes::Octahedron());

    // A cancelled threshold dialog leaves the model at its 8 faces, but the command is still
    // counted.
    platform::HeadlessDialogs().ScriptResult(platform::kIdCancel);
    Captured([&] { workspace.AdaptiveSubdivide(); });
    EXPECT_EQ(Model(), model) << "cancelled";
    EXPECT_EQ(model->GetFaceList().Size(), 8);
    EXPECT_EQ(commands.GetCount(), 1) << "kept even when cancelled";

    // The scripted dialog sets the threshold to 0.5 and answers OK.
    platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([](CSubdivisionDLG& dialog) {
        dialog.m_fMaxArea = 0.5f;
        return platform::kIdOk;
    });
    Captured([&] { workspace.AdaptiveSubdivide(); });
    ASSERT_NE(Model(), nullptr);
    // The octahedron's faces have doubled area sqrt(3) > 0.5: all split.
    EXPECT_EQ(Model()->GetFaceList().Size(), 32);
    EXPECT_EQ(commands.GetCount(), 2);
}

// With an empty scene neither operation opens a dialog, and nothing is added to the scene or the
// element manager. Both commands are still kept.
TEST_F(SubdivisionFromTheWorkspace, WithoutAModelBothRunAndChangeNothing) {
    Captured([&] {
        workspace.LoopSubdivide();
        workspace.AdaptiveSubdivide();
    });
    EXPECT_EQ(commands.GetCount(), 2);
    EXPECT_EQ(platform::HeadlessDialogs().History().size(), 0u);
    EXPECT_EQ(workspace.GetRoot()->GetChildren().Size(), 0);
    EXPECT_EQ(workspace.GetElementManager()->GetSolidList().Size(), 0);
}

}  // namespace
