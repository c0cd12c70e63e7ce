// The menu entry 功能 > 模型重建 > 细化 && 光顺 > 层次细分算法 on the demo data.

#include <gtest/gtest.h>

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "support/TestMeshes.h"

namespace {

class HierarchicalSubdivisionEntry : public guitest::ReconstructionSession {};

// The horse cloud over a sphere: most faces choose a point, and the new mesh
// on them is shown as the new mesh beside the model, with the cloud and its
// foot points.
TEST_F(HierarchicalSubdivisionEntry, BuildsTheDualMeshOnTheDemoCloud) {
    PrepareData({"horse.txta", "lpdata50NT.dat"});
    CBrepSolid* model = ImportModel(testsupport::meshes::Icosphere(2));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(Command(res::ID_HIERARCHICAL_SUBDIVISION));
    CBrepSolid* mesh = Renderer().m_pNewMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh, model);
    EXPECT_GT(mesh->GetFaceList().Size(), 50);
    EXPECT_GT(Renderer().m_PointCloud.Size(), 5000);
    EXPECT_EQ(Renderer().m_ProjectedPoints.Size(), Renderer().m_PointCloud.Size());
}

}  // namespace
