// The incremental-connection menu entry in the program: on the generated box
// cloud and an imported sphere it builds the seed triangle, which the
// workspace keeps and the new-mesh overlay shows.

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"
#include "support/TestMeshes.h"

namespace {

class IncrementalConnectionEntry : public guitest::ReconstructionSession {};

TEST_F(IncrementalConnectionEntry, BuildsTheSeedTriangleAsTheNewMesh) {
    PrepareData({"box.txta"});
    ASSERT_NE(ImportModel(testsupport::meshes::Icosphere(2)), nullptr);
    platform::Headless().ClearHistory();
    ASSERT_TRUE(State(res::ID_INCREMENTAL_CONNECTION).IsEnabled());
    EXPECT_TRUE(Command(res::ID_INCREMENTAL_CONNECTION));
    EXPECT_TRUE(platform::Headless().History().empty());

    ASSERT_NE(Workspace()->GetIncrementalCommand(), nullptr);
    CBrepSolid* seed = Renderer().m_pNewMesh;
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetFaceList().Size(), 2);
    EXPECT_EQ(seed->GetVertexList().Size(), 3);
    EXPECT_GT(Renderer().m_PointCloud.Size(), 1000);

    EXPECT_TRUE(Command(res::ID_SHOW_NEWMESH));
    EXPECT_TRUE(Renderer().GetDisplayFlags() & view::kNewMesh);
    Settle();
    guitest::SaveScreenshot(QStringLiteral("incremental-connection"));
}

}  // namespace
