// The two-step command as the workspace runs it: from the factory, kept as
// the workspace's last two-step command and continued from the toolbar, and
// let go when the model is replaced.

#include <gtest/gtest.h>

#include "interaction/MANCommandManager.h"
#include "interaction/Workspace.h"
#include "reconstruction/ReconstructionCommands.h"
#include "TwoStepFixture.h"

TEST(TwoStepWorkspace, ButtonsContinueTheKeptCommandUntilTheModelIsReplaced) {
    RegisterReconstructionCommands();
    platform::ResetHeadlessServices();
    fixtures::TempFolder folder;
    platform::CurrentDirectoryGuard guard;
    platform::SetCurrentDirectory(folder.Name());
    testsupport::IndexedMesh mesh = testsupport::meshes::Icosahedron();
    folder.Write("Data/bunny.txta", twosteptest::CloudText(twosteptest::VerticesAndPushedCentroids(mesh)));

    CMANCommandManager commands;
    CWorkspace workspace;
    workspace.SetCommandManager(&commands);
    ::testing::internal::CaptureStdout();
    CBrepSolid* model =
        testsupport::meshes::LoadModel(workspace.m_ElementManager, workspace.m_SceneManager, mesh);
    workspace.TwoStepRefine();  // nothing has run yet
    const int before = model->GetVertexList().Size();
    workspace.TwoStepCorrespondence();
    CIACommand* kept = workspace.GetTwoStepCommand();
    workspace.TwoStepRefine();
    const int refined = model->GetVertexList().Size();
    workspace.ClearForImport();
    workspace.TwoStepRefine();
    workspace.TwoStepUpdate();
    workspace.TwoStepRestore();
    ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(before, 12);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(commands.GetCount(), 1);
    EXPECT_EQ(refined, 32);
    EXPECT_EQ(workspace.GetTwoStepCommand(), nullptr);
    // The kept command itself knows its model is gone.
    EXPECT_FALSE(static_cast<CIAReconstructionSmoothTwoStepCommand*>(kept)->HasModel());
    EXPECT_EQ(platform::Headless().History().size(), 3u);  // the refinement's step times
    platform::ResetHeadlessServices();
}
