// The initial-mesh command's inputs: the input is cut at lines "%%" into
// data/bunny/param.dat, the silhouette data/bunny/1.bmp and the cloud
// data/bunny.txta. The command's steps run as Execute runs them, except that
// the 3-D pass merges each silhouette into a sample of the grid's points (one
// in five along each axis), which keeps a run in milliseconds.

#include <filesystem>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "interaction/Glint3DView.h"
#include "math/kzMatrix44d.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"
#include "reconstruction/IAReconstructionCommand.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "reconstruction/SliceDistanceField.h"

namespace {

constexpr int kStep = 5;
// Pictures larger than this are decoded but not carved: the silhouette
// filter and the 2-D field walk every pixel several times.
constexpr long long kMaxCarvedPixels = 1LL << 20;

void SampledMerge(CSignedDistanceGrid& grid, const kzMatrix44d& camera, const CSliceDistanceField& field)
{
    for (int i = 0; i < CSignedDistanceGrid::kSizeI; i += kStep)
        for (int j = 0; j < CSignedDistanceGrid::kSizeJ; j += kStep)
            for (int k = 0; k < CSignedDistanceGrid::kSizeK; k += kStep) {
                const float v = CSignedDistanceGrid::ImageSignedDistance(
                    camera, field, CSignedDistanceGrid::GridX(i), CSignedDistanceGrid::GridY(j),
                    CSignedDistanceGrid::GridZ(k));
                float& value = grid.At(i, j, k);
                if (value < v)
                    value = v;
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::SilenceConsole(),
                               std::filesystem::create_directories(fuzz::Folder() + "/data/bunny"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    const std::vector<std::string> parts = fuzz::Split(data, size, 3);
    fuzz::WriteFile("data/bunny/param.dat", parts[0]);
    fuzz::WriteFile("data/bunny/1.bmp", parts[1]);
    fuzz::WriteFile("data/bunny.txta", parts[2]);
    platform::ResetHeadlessServices();
    CMANSceneManager scene;
    CGlint3DView view;
    CIAReconstructionCommand command;
    command.SetSceneManager(&scene);
    command.SetView(&view);
    if (!command.LoadCameraParameters() || !command.CheckSliceImages() || !command.LoadPointCloud())
        return 0;
    CSignedDistanceGrid grid;
    const int width = command.GetImageWidth(), height = command.GetImageHeight();
    if (static_cast<long long>(width) * height <= kMaxCarvedPixels) {
        CSliceDistanceField field;
        for (int i = 1; i <= command.GetImageCount(); ++i) {
            std::vector<unsigned char> pixels;
            if (!command.LoadSliceImage(i, pixels))
                continue;
            if (command.FilterImage(width, height, pixels.data(), 1, true))
                command.ExtractMarkerPixels(pixels.data(), i);
            field.Build2DDistanceField(width, height, pixels.data());
            SampledMerge(grid, command.GetCameraMatrices().GetAt(i - 1), field);
        }
    }
    command.NormalizePointCloud();
    command.ComputePointDistances(grid);
    command.WritePointDistances();
    command.BuildOctree();
    command.CountBorderNodes(grid);
    return 0;
}
