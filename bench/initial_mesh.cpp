// The initial-mesh command: full runs on nine 240 x 240 silhouettes of a
// sphere and on the demo bunny data, the marching-cubes weld (hashed beside
// the scan it replaces), and the memory a run needs, beside what a command
// holding the whole 500^3 grid index space kept resident.

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "demodata/DemoShapes.h"
#include "demodata/SilhouetteData.h"
#include "interaction/Glint3DView.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/ImageIO.h"
#include "reconstruction/IAReconstructionCommand.h"
#include "reconstruction/MarchingCubes.h"
#include "reconstruction/PointWeld.h"
#include "reconstruction/SignedDistanceGrid.h"
#include "support/DataFolder.h"
#include "support/QuietStdout.h"

namespace {

const double kPi = 3.14159265358979323846;

double PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double CurrentRssMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Nine cameras around the sphere (eight about the vertical axis, one from
// above), 240 x 240 silhouettes, and a cloud of 5000 points on it.
void WriteSphereData(const fixtures::DataFolder& folder) {
    std::vector<kzMatrix44d> cameras;
    for (int v = 0; v < 8; ++v) cameras.push_back(kzMatrix44d::RotationY(v * kPi / 4));
    cameras.push_back(kzMatrix44d::RotationX(kPi / 2));
    folder.Folder().AddFolder("data/bunny");
    std::ostringstream log;
    demodata::WriteCameraFile(folder.File("data/bunny/param.dat"), cameras, 240, 240, log);
    const std::vector<demodata::Ellipsoid> sphere = {{kzVec3d(0, 0, 0), kzVec3d(1, 1, 1)}};
    for (size_t v = 0; v < cameras.size(); ++v) {
        const std::vector<unsigned char> pixels =
            demodata::RenderSilhouette(sphere, kzVec3d(0, 0, 0), 1.0, cameras[v], 240, 240);
        const std::string file = folder.File("data/bunny/" + std::to_string(v + 1) + ".bmp");
        platform::ImageWriter(file.c_str(), pixels.data(), 240, 240, 3, nullptr);
    }
    std::ostringstream cloud;
    const std::vector<kzVec3d> points = demodata::SphereDirections(5000);
    cloud << points.size() << "\n";
    for (const kzVec3d& p : points) cloud << p.x() << " " << p.y() << " " << p.z() << "\n";
    folder.Write("data/bunny.txta", cloud.str());
}

void RunCommand(benchmark::State& state) {
    for (auto _ : state) {
        CMANBrepElementManager elements;
        CMANSceneManager scene;
        CGlint3DView view;
        CIAReconstructionCommand command;
        command.SetElementManager(&elements);
        command.SetSceneManager(&scene);
        command.SetView(&view);
        testsupport::QuietStdout quiet;
        command.Execute();
        benchmark::DoNotOptimize(view.m_pOctreeRoot);
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_FullRunNineSphereSilhouettes(benchmark::State& state) {
    fixtures::DataFolder folder;
    WriteSphereData(folder);
    RunCommand(state);
}
BENCHMARK(BM_FullRunNineSphereSilhouettes)->Unit(benchmark::kMillisecond);

void BM_FullRunDemoBunny(benchmark::State& state) {
    fixtures::DataFolder folder({"bunny.txta", "bunny/"});
    RunCommand(state);
}
BENCHMARK(BM_FullRunDemoBunny)->Unit(benchmark::kMillisecond);

// The first state.range(0) triangles of the sphere's hull.
std::vector<CMCTriangle> SphereTriangles(size_t n) {
    fixtures::DataFolder folder;
    WriteSphereData(folder);
    CIAReconstructionCommand command;
    testsupport::QuietStdout quiet;
    command.LoadCameraParameters();
    std::unique_ptr<CSignedDistanceGrid> grid = command.BuildDistanceGrid();
    std::vector<CMCTriangle> triangles;
    CMarchingCubes::GenerateTriangleMesh(*grid, 0.0f, triangles);
    if (triangles.size() > n) triangles.resize(n);
    return triangles;
}

void BM_WeldHashed(benchmark::State& state) {
    const std::vector<CMCTriangle> triangles = SphereTriangles(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CPointWeld weld;
        for (const CMCTriangle& t : triangles)
            for (const kzVec3d& p : t.p) benchmark::DoNotOptimize(weld.FindOrAdd(p));
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_WeldHashed)->Arg(2000)->Arg(8000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The scan from the start of the list for every corner.
void BM_WeldLinearScan(benchmark::State& state) {
    const std::vector<CMCTriangle> triangles = SphereTriangles(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CDSList<kzVec3d> points;
        for (const CMCTriangle& t : triangles) {
            for (const kzVec3d& p : t.p) {
                if (points.Find(p) == -1) points.Add(p);
            }
        }
        benchmark::DoNotOptimize(points.Size());
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_WeldLinearScan)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// What a command holding the whole 500 x 500 x 500 index space and a table
// of a million triangles reserved, and what its constructor made resident by
// setting the used block.
void BM_WholeIndexSpaceGrid(benchmark::State& state) {
    double residentMB = 0;
    for (auto _ : state) {
        const double before = CurrentRssMB();
        std::unique_ptr<float[]> grid(new float[500ull * 500 * 500]);
        std::unique_ptr<CMCTriangle[]> triangles(new CMCTriangle[CMarchingCubes::kMaxTriangles]);
        for (int i = 0; i <= 60; ++i)
            for (int j = 0; j <= 60; ++j)
                for (int k = 0; k <= 200; ++k) grid[(i * 500ull + j) * 500 + k] = -1000.0f;
        residentMB = CurrentRssMB() - before;
        benchmark::DoNotOptimize(grid.get());
    }
    state.counters["reserved_MB"] = (500.0 * 500 * 500 * sizeof(float) +
                                     CMarchingCubes::kMaxTriangles * sizeof(CMCTriangle)) /
                                    (1024.0 * 1024.0);
    state.counters["resident_MB"] = residentMB;
}
BENCHMARK(BM_WholeIndexSpaceGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
