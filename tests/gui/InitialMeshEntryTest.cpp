// The menu entry of the initial-mesh command, run in the program on the
// generated demo data: the bunny's cloud and its octree appear, and the
// marked silhouettes add their splats.

#include <fstream>

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "model/MANSceneManager.h"
#include "model/OCTNODE.h"
#include "platform/MessageBox.h"

using namespace guitest;

namespace {

class InitialMeshEntry : public ReconstructionSession {};

}  // namespace

TEST_F(InitialMeshEntry, BuildsTheGridCloudOctreeAndSplatsFromTheDemoData) {
    PrepareData({"bunny.txta", "bunny/"});
    ASSERT_TRUE(State(res::ID_INITIAL_MESH).IsEnabled());
    ASSERT_TRUE(Command(res::ID_INITIAL_MESH));
    Settle();
    EXPECT_GT(Renderer().m_PointCloud.Size(), 1000);
    ASSERT_NE(Renderer().m_pOctreeRoot, nullptr);
    EXPECT_FALSE(Renderer().m_pOctreeRoot->IsLeaf());
    EXPECT_EQ(Workspace()->GetSceneManager()->GetSplatList().Size(), 2);
    EXPECT_TRUE(std::ifstream(Data().File("pointDistance.dat")).good());
}

TEST_F(InitialMeshEntry, WithoutDataItSaysWhichFileIsMissing) {
    PrepareData({});
    platform::Headless().ClearHistory();
    ASSERT_TRUE(Command(res::ID_INITIAL_MESH));
    Settle();
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_NE(platform::Headless().History()[0].text.find("param.dat"), std::string::npos);
    EXPECT_EQ(Renderer().m_PointCloud.Size(), 0);
    EXPECT_EQ(Renderer().m_pOctreeRoot, nullptr);
}
