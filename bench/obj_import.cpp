// OBJ import of a generated model of one million triangles (a wavy height
// field, and an irregular torus: jittered samples, valences 4 to 8): our
// reader's parse alone and the whole import (parse, half-edge build,
// consistency report, normals, normalisation), beside the parse of the same
// file by tinyobjloader (Debian's libtinyobjloader-dev) when it is installed.
//
// Warm figures: run with freed memory kept for reuse, as the machines here
// pay dearly for fresh pages:
//   export GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000
//   build/bench/bench_obj_import --benchmark_filter=-First --benchmark_repetitions=5
//
// First figures: a user imports once, into a process that has never touched
// the memory it needs. Each *First benchmark therefore means something only
// as the one benchmark of a fresh process, without the settings above; it
// reports the process's peak resident size. Alternate the two sides:
//   for i in 1 2 3 4 5; do for b in TinyObjLoaderFirst OursFirst TinyObjLoaderFirstIrregular OursFirstIrregular; do
//     build/bench/bench_obj_import --benchmark_filter="^BM_$b/"; done; done

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "model/IOLoadObj.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/LargeBlock.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"

#ifdef GEMSURF_HAVE_TINYOBJ
#include <tiny_obj_loader.h>
#endif

namespace {

using testsupport::QuietStdout;

constexpr int kColumns = 1000;  // squares across
constexpr int kRows = 500;      // squares down; 2 triangles each: 1,000,000 faces
constexpr int kFaces = 2 * kColumns * kRows;

// A wavy height field, or the irregular torus, written as OBJ text once per run.
class GeneratedObj {
public:
    explicit GeneratedObj(bool irregular)
    {
        m_Path = (std::filesystem::temp_directory_path() /
                  ("gemsurf_bench_1m_" + std::string(irregular ? "irregular_" : "") +
                   std::to_string(getpid()) + ".obj"))
                     .string();
        FILE* file = std::fopen(m_Path.c_str(), "w");
        if (!file)
            return;
        if (irregular) {
            const testsupport::IndexedMesh mesh = testsupport::meshes::IrregularTorus(kColumns, kRows);
            for (int i = 0; i < mesh.positions.Size(); ++i) {
                const kzVec3d p = mesh.positions.GetAt(i);
                std::fprintf(file, "v %f %f %f\n", p.x(), p.y(), p.z());
            }
            for (int f = 0; f < mesh.cornersPerFace.Size(); ++f)
                std::fprintf(file, "f %d %d %d\n", mesh.corners.GetAt(3 * f), mesh.corners.GetAt(3 * f + 1),
                             mesh.corners.GetAt(3 * f + 2));
            m_Ok = std::fclose(file) == 0;
            return;
        }
        std::fprintf(file, "# %d x %d squares, two triangles each\n", kColumns, kRows);
        for (int r = 0; r <= kRows; ++r)
            for (int c = 0; c <= kColumns; ++c)
                std::fprintf(file, "v %f %f %f\n", c * 0.01, r * 0.01,
                             0.05 * std::sin(c * 0.05) * std::cos(r * 0.07));
        auto index = [](int r, int c) { return r * (kColumns + 1) + c + 1; };
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                std::fprintf(file, "f %d %d %d\n", index(r, c), index(r, c + 1), index(r + 1, c + 1));
                std::fprintf(file, "f %d %d %d\n", index(r, c), index(r + 1, c + 1), index(r + 1, c));
            }
        m_Ok = std::fclose(file) == 0;
    }
    ~GeneratedObj() { std::remove(m_Path.c_str()); }

    const std::string& Path() const { return m_Path; }
    bool Ok() const { return m_Ok; }

private:
    std::string m_Path;
    bool m_Ok = false;
};

const GeneratedObj& Model(bool irregular = false)
{
    if (irregular) {
        static GeneratedObj model(true);
        return model;
    }
    static GeneratedObj model(false);
    return model;
}

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Min(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

void BM_OursParse(benchmark::State& state)
{
    if (!Model().Ok()) {
        state.SkipWithError("cannot write the generated OBJ");
        return;
    }
    for (auto _ : state) {
        CMANSceneManager scene;
        CMANBrepElementManager elements;
        CIOLoadObj reader(&scene, &elements);
        reader.ParseObj(Model().Path().c_str());
        if (reader.GetCornersPerFace().Size() != kFaces)
            state.SkipWithError("wrong face count");
        benchmark::DoNotOptimize(reader.GetPositions().Size());
    }
}

void BM_OursImport(benchmark::State& state)
{
    if (!Model().Ok()) {
        state.SkipWithError("cannot write the generated OBJ");
        return;
    }
    for (auto _ : state) {
        auto scene = std::make_unique<CMANSceneManager>();
        auto elements = std::make_unique<CMANBrepElementManager>();
        {
            CIOLoadObj reader(scene.get(), elements.get());
            QuietStdout quiet;
            if (!reader.Load(Model().Path().c_str()))
                state.SkipWithError("import failed");
        }
        benchmark::DoNotOptimize(elements->GetFaceList().Size());
        // Tearing the model down is not part of the import.
        state.PauseTiming();
        elements.reset();
        scene.reset();
        state.ResumeTiming();
    }
}

// The import as a user's first: the model is kept to the end of the process,
// as the program keeps it.
void OursFirst(benchmark::State& state, bool irregular)
{
    if (!Model(irregular).Ok()) {
        state.SkipWithError("cannot write the generated OBJ");
        return;
    }
    static CMANSceneManager scene;
    static CMANBrepElementManager elements;
    for (auto _ : state) {
        CIOLoadObj reader(&scene, &elements);
        QuietStdout quiet;
        if (!reader.Load(Model(irregular).Path().c_str()))
            state.SkipWithError("import failed");
    }
    // Where the model's memory is: large blocks in use at their peak (element
    // pools, the edge build's tables, the file buffer) and the heap in use
    // after the import (the lists of element IDs among it).
    state.counters["large_peak_MB"] = platform::GetLargeBlockUse().peak / 1048576.0;
    state.counters["heap_MB"] = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / 1048576.0;
    state.counters["peak_rss_MB"] = PeakRssMB();
}
void BM_OursFirst(benchmark::State& state) { OursFirst(state, false); }
void BM_OursFirstIrregular(benchmark::State& state) { OursFirst(state, true); }
BENCHMARK(BM_OursFirst)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OursFirstIrregular)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef GEMSURF_HAVE_TINYOBJ
void BM_TinyObjLoaderParse(benchmark::State& state)
{
    if (!Model().Ok()) {
        state.SkipWithError("cannot write the generated OBJ");
        return;
    }
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err,
                                         Model().Path().c_str(), nullptr, false);
        if (!ok || shapes.empty() || shapes[0].mesh.num_face_vertices.size() != kFaces)
            state.SkipWithError("tinyobjloader did not read the file");
        benchmark::DoNotOptimize(attrib.vertices.data());
    }
}
void TinyObjLoaderFirst(benchmark::State& state, bool irregular)
{
    if (!Model(irregular).Ok()) {
        state.SkipWithError("cannot write the generated OBJ");
        return;
    }
    static tinyobj::attrib_t attrib;
    static std::vector<tinyobj::shape_t> shapes;
    static std::vector<tinyobj::material_t> materials;
    for (auto _ : state) {
        std::string warn, err;
        const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err,
                                         Model(irregular).Path().c_str(), nullptr, false);
        if (!ok || shapes.empty() || shapes[0].mesh.num_face_vertices.size() != kFaces)
            state.SkipWithError("tinyobjloader did not read the file");
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}
void BM_TinyObjLoaderFirst(benchmark::State& state) { TinyObjLoaderFirst(state, false); }
void BM_TinyObjLoaderFirstIrregular(benchmark::State& state) { TinyObjLoaderFirst(state, true); }
BENCHMARK(BM_TinyObjLoaderFirst)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TinyObjLoaderFirstIrregular)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_TinyObjLoaderParse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", Min);
#endif

BENCHMARK(BM_OursParse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_OursImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->ComputeStatistics("min", Min);

}  // namespace
