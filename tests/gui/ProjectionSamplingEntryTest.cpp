// The projection-sampling menu entry in the program, on the generated demo
// point model: 90 pictures and their parameter file in data1, drawn through
// the view's own context whatever the size of its window.

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "ReconstructionSession.h"
#include "gui/Resource.h"
#include "interaction/Glint3DView.h"

namespace {

class ProjectionSamplingEntry : public guitest::ReconstructionSession {};

TEST_F(ProjectionSamplingEntry, WritesNinetyPicturesOfTheManAndTheirParameters) {
    PrepareData({"man.data"});
    platform::Headless().ClearHistory();
    ASSERT_TRUE(State(res::ID_PROJECTION_SAMPLING).IsEnabled());
    EXPECT_TRUE(Command(res::ID_PROJECTION_SAMPLING));
    Settle();
    EXPECT_TRUE(platform::Headless().History().empty());

    std::ifstream param(Data().File("data1/param.data"));
    int views = 0, width = 0, height = 0;
    param >> views >> width >> height;
    EXPECT_EQ(views, 90);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    for (int k = 1; k <= 90; ++k)
        EXPECT_TRUE(std::filesystem::exists(Data().File("data1/" + std::to_string(k) + ".bmp"))) << k;

    // The man stands in the middle of every picture, white on black.
    const QImage front(QString::fromStdString(Data().File("data1/1.bmp")));
    ASSERT_EQ(front.size(), QSize(800, 600));
    EXPECT_EQ(QColor(front.pixel(400, 300)), QColor(Qt::white));
    EXPECT_EQ(QColor(front.pixel(5, 5)), QColor(Qt::black));
    front.save(guitest::ArtifactDir() + QStringLiteral("/projection-sampling-view-1.png"));
    QImage(QString::fromStdString(Data().File("data1/40.bmp")))
        .save(guitest::ArtifactDir() + QStringLiteral("/projection-sampling-view-40.png"));
}

}  // namespace
