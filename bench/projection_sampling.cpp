// Projection sampling of a 100k-point model on the headless OpenGL surface
// (Mesa llvmpipe): reading and normalising the point file, then 90 views
// drawn offscreen at 800 x 600, read back and written as BMP files, with the
// parameter file. The model reading alone is measured beside it, so that the
// time per view can be told apart.
//
// Run with freed memory kept for reuse:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "interaction/Glint3DView.h"
#include "platform/CurrentDirectory.h"
#include "platform/EGLOffscreenSurface.h"
#include "reconstruction/IAProjectionCommand.h"
#include "support/QuietStdout.h"
#include "support/TempFolder.h"
#include "support/TestMeshes.h"

namespace {

constexpr int kPoints = 100000;

// A folder, made current, holding Data/man.data: points on an ellipsoid
// about the size of a standing man, from a seeded generator.
struct PointModelFolder {
    fixtures::TempFolder folder;
    platform::CurrentDirectoryGuard guard;

    bool Make() {
        folder.AddFolder("Data");
        std::FILE* file = std::fopen(folder.File("Data/man.data").c_str(), "w");
        if (!file) return false;
        testsupport::SeededRandom random(18);
        std::fprintf(file, "%d\n", kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double z = 2 * random.Next() - 1, phi = 2 * 3.14159265358979 * random.Next();
            const double r = std::sqrt(1 - z * z);
            std::fprintf(file, "p %f %f %f\n", 0.3 * r * std::cos(phi), 0.9 * z, 0.15 * r * std::sin(phi));
        }
        return std::fclose(file) == 0 && platform::SetCurrentDirectory(folder.Name());
    }
};

void BM_ProjectionSampling(benchmark::State& state) {
    PointModelFolder data;
    auto surface = platform::EGLOffscreenSurface::Create(320, 240);
    CGlint3DView view;
    if (!data.Make() || !surface || view.CreateContext(surface.get()) != 0) {
        state.SkipWithError("no point file or no offscreen OpenGL surface");
        return;
    }
    view.InitGL();
    testsupport::QuietStdout quiet;
    for (auto _ : state) {
        CIAProjectionCommand command;
        command.SetView(&view);
        command.Execute();
    }
    state.counters["views"] = CIAProjectionCommand::kViewCount;
    state.counters["points"] = kPoints;
    view.DestroyContext();
}
BENCHMARK(BM_ProjectionSampling)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ReadAndNormalisePointModel(benchmark::State& state) {
    PointModelFolder data;
    if (!data.Make()) {
        state.SkipWithError("no point file");
        return;
    }
    for (auto _ : state) {
        CIAProjectionCommand command;
        command.LoadPointCloud();
        command.NormalizePointCloud();
        benchmark::DoNotOptimize(command.GetPoints().Size());
    }
}
BENCHMARK(BM_ReadAndNormalisePointModel)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
