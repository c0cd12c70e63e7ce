// 功能 > 模型重建 > 细化 && 光顺 > 能量函数算法 in the program, on the demo data:
// the imported sphere is fitted to the bumpy dragon cloud, and the cloud
// shows when its display is switched on.

#include <QImage>

#include <algorithm>
#include <vector>

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"

using namespace guitest;
using namespace res;

namespace {

// Counts strongly red pixels, with red above 200 and green and blue below 60. The tests take a
// rise in this count as the cloud becoming visible.
int RedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) ++n;
        }
    }
    return n;
}

}  // namespace

// An empty subclass, so these tests get their own suite name on the session fixture.
class EnergyFunctionEntry : public ReconstructionSession {};

TEST_F(EnergyFunctionEntry, FitsTheModelToTheDemoCloudAndShowsTheCloud) {
    PrepareData({"dragon.txta", "sphere.obj"});
    CBrepSolid* model = ImportFile(Data().File("data/sphere.obj"));
    ASSERT_NE(model, nullptr);
    std::vector<kzVec3d> before;
    // The positions are copied before the command runs, so the fit can be measured as
    // displacement.
    for (int i = 0; i < model->GetVertexList().Size(); ++i) before.push_back(model->GetVertexList().GetAt(i)->GetPosition());
    EXPECT_TRUE(State(ID_ENERGY_FUNCTION).IsEnabled());
    const int redBefore = RedPixels(GrabScreen());

    ASSERT_TRUE(Command(ID_ENERGY_FUNCTION));
    Settle();
    // Message boxes go to the headless history, so an empty history means the command showed none.
    EXPECT_EQ(platform::Headless().History().size(), 0u) << "no message box";
    double moved = 0;
    // This keeps the largest displacement of any one vertex. Above 0.02 counts as the model having
    // been fitted.
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, (model->GetVertexList().GetAt(i)->GetPosition() - before[i]).Length());
    EXPECT_GT(moved, 0.02);
    EXPECT_EQ(Renderer().m_PointCloud.Size(), 20000);
    EXPECT_EQ(Renderer().m_ProjectedPoints.Size(), 20000);

    ASSERT_TRUE(Command(ID_SHOW_POINTCLOUD));
    Settle();
    // The margin of 1000 pixels keeps red already on screen, or small redraw differences, from
    // passing the test.
    EXPECT_GT(RedPixels(GrabScreen()), redBefore + 1000);
    SaveScreenshot(QStringLiteral("energy-function"));
}

TEST_F(EnergyFunctionEntry, WithoutTheCloudFileItSaysSoAndLeavesTheModel) {
    PrepareData({"sphere.obj"});
    CBrepSolid* model = ImportFile(Data().File("data/sphere.obj"));
    ASSERT_NE(model, nullptr);
    const kzVec3d first = model->GetVertexList().GetAt(0)->GetPosition();
    // The history is cleared here, so the single entry checked below can only come from the
    // command.
    platform::Headless().ClearHistory();
    ASSERT_TRUE(Command(ID_ENERGY_FUNCTION));
    ASSERT_EQ(platform::Headless().History().size(), 1u);
    EXPECT_NE(platform::Headless().History()[0].text.find("dragon.txta"), std::string::npos);
    // Requiring a displacement of exactly zero shows that the first vertex was not touched at all.
    EXPECT_EQ((model->GetVertexList().GetAt(0)->GetPosition() - first).Length(), 0.0);
}
