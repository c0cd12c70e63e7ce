// Building, copying and normalising large solids. The torus is closed and
// every vertex has valence 6, so each half-edge finds its mate in the edge
// pass; its size is given in faces.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "model/MANBrepElementManager.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

#ifdef GEMSURF_HAVE_OPENMESH
// OpenMesh's property containers trip this warning inside its own headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>

#include "OpenMeshFrom.h"
#endif

namespace {

using testsupport::QuietStdout;

// A torus of about `faces` triangles (2 nu nv with nu = 2 nv).
testsupport::IndexedMesh TorusOf(int64_t faces) {
    const int nv = static_cast<int>(std::sqrt(faces / 4.0));
    return testsupport::meshes::TorusGrid(2 * nv, nv);
}

// range(1) = 1 builds once untimed first, so the timed builds reuse freed
// memory (with the allocator settings above) and show the builder itself;
// range(1) = 0 in a fresh process shows a first import, where the kernel's
// zeroing of new pages can outweigh the building.
void BM_BuildSolid(benchmark::State& state) {
    testsupport::IndexedMesh mesh = TorusOf(state.range(0));
    if (state.range(1)) {
        QuietStdout quiet;
        CMANBrepElementManager manager;
        manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    }
    for (auto _ : state) {
        QuietStdout quiet;
        CMANBrepElementManager manager;
        CBrepSolid* s = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        manager.Clear();
        state.ResumeTiming();
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
}

#ifdef GEMSURF_HAVE_OPENMESH
// The same torus as an OpenMesh triangle mesh: a peer for the build figure.
void BM_OpenMeshBuild(benchmark::State& state) {
    using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
    testsupport::IndexedMesh mesh = TorusOf(state.range(0));
    auto build = [&mesh] {
        Mesh m;
        AddToOpenMesh(mesh, m);
        return m.n_edges();
    };
    if (state.range(1)) build();
    for (auto _ : state) benchmark::DoNotOptimize(build());
    state.counters["faces"] = mesh.cornersPerFace.Size();
}
#endif

void BM_CopySolid(benchmark::State& state) {
    testsupport::IndexedMesh mesh = TorusOf(state.range(0));
    CMANBrepElementManager manager;
    QuietStdout quiet;
    CBrepSolid* src = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    for (auto _ : state) {
        CBrepSolid* dst = manager.CreateSolid();
        manager.CopySolid(src, dst);
        benchmark::DoNotOptimize(dst);
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
}

void BM_UpdateNormals(benchmark::State& state) {
    testsupport::IndexedMesh mesh = TorusOf(state.range(0));
    CMANBrepElementManager manager;
    QuietStdout quiet;
    CBrepSolid* s = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    for (auto _ : state) s->UpdateNormals();
    state.counters["faces"] = mesh.cornersPerFace.Size();
}

void BM_NormalizeSolid(benchmark::State& state) {
    testsupport::IndexedMesh mesh = TorusOf(state.range(0));
    CMANBrepElementManager manager;
    QuietStdout quiet;
    CBrepSolid* s = manager.BuildSolid(mesh.positions, mesh.corners, mesh.cornersPerFace, false);
    float cx, cy, cz;
    for (auto _ : state) benchmark::DoNotOptimize(manager.NormalizeSolid(s, &cx, &cy, &cz));
    state.counters["faces"] = mesh.cornersPerFace.Size();
}

}  // namespace

BENCHMARK(BM_BuildSolid)
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->ArgNames({"faces", "warm"})
    ->Unit(benchmark::kMillisecond);
#ifdef GEMSURF_HAVE_OPENMESH
BENCHMARK(BM_OpenMeshBuild)
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->ArgNames({"faces", "warm"})
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_CopySolid)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UpdateNormals)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeSolid)->Arg(1000000)->Unit(benchmark::kMillisecond);
