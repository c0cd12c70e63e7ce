// Point-cloud files: the input is a cloud file (data/bunny.txta), read as the
// reconstruction commands read their clouds, handed to a renderer's lists,
// normalised both ways and sorted into the initial-mesh command's octree.

#include <filesystem>

#include <unistd.h>

#include "FuzzSupport.h"
#include "interaction/Glint3DView.h"
#include "platform/HeadlessServices.h"
#include "reconstruction/PointCloud.h"
#include "reconstruction/PointOctree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader resolves its fixed name under the current folder.
    static const bool ready = (fuzz::SilenceConsole(), std::filesystem::create_directories(fuzz::Folder() + "/data"),
                               ::chdir(fuzz::Folder().c_str()) == 0);
    (void)ready;
    static CGlint3DView view;
    fuzz::WriteFile("data/bunny.txta", std::string(reinterpret_cast<const char*>(data), size));
    platform::ResetHeadlessServices();
    view.m_ProjectedPoints.RemoveAll();
    view.m_PointCloud.RemoveAll();
    recon::CloudFileOptions options;
    options.pPath = "Data\\bunny.txta";
    options.handover = size % 2 ? recon::ProjectedHandover::kAppendCloud : recon::ProjectedHandover::kResizeToCloud;
    CDSList<kzVec3d> points;
    if (!recon::LoadPointCloud(options, points, &view))
        return 0;
    CDSList<kzVec3d> doubles = points;
    recon::NormalizePoints(doubles, recon::Precision::kDouble);
    recon::NormalizePoints(points, recon::Precision::kSingle);
    recon::ShowPointCloud(&view, points, recon::CloudDisplay::kReplace);
    CPointOctree tree(CPointOctree::kInitialMesh);
    tree.Build(points);
    return 0;
}
