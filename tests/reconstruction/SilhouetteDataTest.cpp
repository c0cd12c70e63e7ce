// The image data sets of the demo-data generator, read back by the commands
// that use them.

#include <gtest/gtest.h>

#include "interaction/IAGenerateSplatCommand.h"
#include "model/MANSceneManager.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionCommand.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"

TEST(SilhouetteData, BunnySilhouettesMatchTheirCameraFile) {
    fixtures::DataFolder folder({"bunny/"});
    CIAReconstructionCommand command;
    ASSERT_TRUE(command.LoadCameraParameters());
    EXPECT_EQ(command.GetImageCount(), 9);
    EXPECT_EQ(command.GetImageWidth(), 240);
    EXPECT_TRUE(command.CheckSliceImages());
    std::vector<unsigned char> pixels;
    std::string out = testsupport::Captured([&] { EXPECT_TRUE(command.LoadSliceImage(1, pixels)); });
    // The silhouette covers a good part of the image and leaves its border free.
    size_t nForeground = 0;
    for (size_t p = 0; p < pixels.size(); p += 3) nForeground += pixels[p] != 0;
    EXPECT_GT(nForeground, pixels.size() / 3 / 10);
    for (int x = 0; x < 240; ++x) EXPECT_EQ(pixels[3 * x], 0) << x;
}

TEST(SilhouetteData, ManViewsGiveOneSplatEach) {
    platform::Headless().Reset();
    fixtures::DataFolder folder({"man/"});
    CMANSceneManager scene;
    CIAGenerateSplatCommand command;
    command.SetSceneManager(&scene);
    testsupport::Captured([&] { command.Execute(); });
    EXPECT_TRUE(platform::Headless().History().empty());
    EXPECT_EQ(scene.GetSplatList().Size(), 3);
}
