// 功能 > 模型重建 > 细化 && 光顺 > 两步对应算法 and its three toolbar buttons in
// the program, on the demo data: the imported sphere takes the bunny cloud's
// points, a refinement inserts vertices, restore and update move them back
// and forth, and the projection lines show.

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"
#include "interaction/Workspace.h"
#include "model/DSBrep.h"

using namespace guitest;
using namespace res;

namespace {

std::vector<kzVec3d> Positions(CBrepSolid* model) {
    std::vector<kzVec3d> positions;
    for (int i = 0; i < model->GetVertexList().Size(); ++i)
        positions.push_back(model->GetVertexList().GetAt(i)->GetPosition());
    return positions;
}

double LargestMove(const std::vector<kzVec3d>& from, CBrepSolid* model) {
    double moved = 0;
    for (size_t i = 0; i < from.size(); ++i)
        moved = std::max(moved, (model->GetVertexList().GetAt(i)->GetPosition() - from[i]).Length());
    return moved;
}

// Pixels that differ between two grabs of the screen.
int Changed(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

}  // namespace

class TwoStepEntry : public ReconstructionSession {};

TEST_F(TwoStepEntry, FitsTheSphereToTheBunnyAndTheButtonsRefineRestoreAndUpdate) {
    PrepareData({"bunny.txta", "sphere.obj"});
    CBrepSolid* model = ImportFile(Data().File("data/sphere.obj"));
    ASSERT_NE(model, nullptr);
    for (int id : {ID_TWOSTEP_REFINE, ID_TWOSTEP_RESTORE, ID_TWOSTEP_UPDATE})
        EXPECT_FALSE(State(id).IsEnabled()) << id;
    EXPECT_TRUE(State(ID_TWOSTEP_CORRESPONDENCE).IsEnabled());

    const int vertices = model->GetVertexList().Size();
    ASSERT_TRUE(Command(ID_TWOSTEP_CORRESPONDENCE));
    Settle();
    EXPECT_NE(Workspace()->GetTwoStepCommand(), nullptr);
    EXPECT_GT(Renderer().m_PointCloud.Size(), 1000);
    EXPECT_EQ(Renderer().m_ProjectedPoints.Size(), Renderer().m_PointCloud.Size());
    EXPECT_LE(model->GetVertexList().Size(), vertices);
    for (int id : {ID_TWOSTEP_REFINE, ID_TWOSTEP_RESTORE, ID_TWOSTEP_UPDATE})
        EXPECT_TRUE(State(id).IsEnabled()) << id;

    platform::Headless().ClearHistory();
    const int fitted = model->GetVertexList().Size();
    ASSERT_TRUE(Command(ID_TWOSTEP_REFINE));
    Settle();
    EXPECT_GT(model->GetVertexList().Size(), fitted);
    // The three step times come first ("%.2f" seconds).
    ASSERT_GE(platform::Headless().History().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string& text = platform::Headless().History()[i].text;
        EXPECT_EQ(text.size() - text.find('.'), 3u) << text;
    }

    const std::vector<kzVec3d> onCloud = Positions(model);
    ASSERT_TRUE(Command(ID_TWOSTEP_RESTORE));
    EXPECT_GT(LargestMove(onCloud, model), 0.0);
    ASSERT_TRUE(Command(ID_TWOSTEP_UPDATE));
    EXPECT_EQ(LargestMove(onCloud, model), 0.0);

    // The projection lines join the cloud points with where they were matched.
    Settle();
    const QImage without = GrabScreen();
    ASSERT_TRUE(Command(ID_SHOW_PROJECTIONLINES));
    Settle();
    EXPECT_GT(Changed(without, GrabScreen()), 100);
    SaveScreenshot(QStringLiteral("two-step"));

    // A new document has no two-step command: the buttons go grey.
    ASSERT_TRUE(Command(ID_FILE_NEW));
    Settle();
    EXPECT_FALSE(State(ID_TWOSTEP_REFINE).IsEnabled());
}

// A refused run leaves the buttons grey: without a model, and with a model
// but no cloud to fit it to.
TEST_F(TwoStepEntry, ARefusedRunLeavesTheButtonsDisabled) {
    PrepareData({"bunny.txta", "sphere.obj"});
    platform::Headless().ClearHistory();
    ASSERT_TRUE(Command(ID_TWOSTEP_CORRESPONDENCE));
    EXPECT_EQ(platform::Headless().History().size(), 1u) << "refused with a message";
    for (int id : {ID_TWOSTEP_REFINE, ID_TWOSTEP_RESTORE, ID_TWOSTEP_UPDATE})
        EXPECT_FALSE(State(id).IsEnabled()) << "no model " << id;

    ASSERT_NE(ImportFile(Data().File("data/sphere.obj")), nullptr);
    std::filesystem::remove(Data().File("data/bunny.txta"));
    platform::Headless().ClearHistory();
    ASSERT_TRUE(Command(ID_TWOSTEP_CORRESPONDENCE));
    EXPECT_EQ(platform::Headless().History().size(), 1u) << "refused with a message";
    for (int id : {ID_TWOSTEP_REFINE, ID_TWOSTEP_RESTORE, ID_TWOSTEP_UPDATE})
        EXPECT_FALSE(State(id).IsEnabled()) << "no cloud " << id;
}
