// "Optimize 1" (the priority-driven edge swap) on noisy geodesic spheres of
// about 70k and 280k faces, in one run, so the growth from one size to the
// next can be read off: about 4x the work for 4x the faces is linear,
// clearly more than that is not.
//
// The sphere is the icosahedron with every face cut into f x f triangles
// (20 f^2 faces: f = 59 gives 69,620, f = 118 gives 278,480), every vertex
// then moved along its radius by up to 30 % of an edge length, from a seeded
// generator, so both sizes are equally rough and need about the same number
// of swaps per edge. Building the model is not timed.
//
// Beside them, on irregular meshes like a scan's (a noisy sphere with edges
// flipped at random: 20,480 faces, and the same split one to four, 81,920
// faces), "Optimize 1" and the collapse of zero-length edges (mode 2), with
// one vertex of every 40th face moved onto the face's next corner: each
// collapse takes three edges, two faces and a vertex out of the model's lists.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "processing/IARefineMeshCommand.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::QuietStdout;
using testsupport::IndexedMesh;

// The geodesic sphere of frequency f. A point of a face is named by its
// corners' indices and integer weights (summing to f) in corner-index order,
// so the faces that share an edge share its points.
IndexedMesh NoisyGeodesicSphere(int f, uint64_t seed) {
    const IndexedMesh ico = testsupport::meshes::Icosahedron();
    IndexedMesh m;
    std::map<std::vector<std::pair<int, int>>, int> numbers;
    auto point = [&](const int corner[3], const int weight[3]) {
        std::vector<std::pair<int, int>> key;
        for (int k = 0; k < 3; ++k) {
            if (weight[k] > 0) key.push_back({corner[k], weight[k]});
        }
        std::sort(key.begin(), key.end());
        auto found = numbers.find(key);
        if (found != numbers.end()) return found->second;
        kzVec3d p;
        for (const auto& w : key) p += static_cast<double>(w.second) * ico.positions.GetAt(w.first - 1);
        m.positions.Add(p / p.Length());
        const int number = m.positions.Size();
        numbers.emplace(key, number);
        return number;
    };
    for (int t = 0; t < ico.cornersPerFace.Size(); ++t) {
        const int corner[3] = {ico.corners.GetAt(3 * t), ico.corners.GetAt(3 * t + 1),
                               ico.corners.GetAt(3 * t + 2)};
        auto at = [&](int i, int j) {
            const int weight[3] = {f - i - j, i, j};
            return point(corner, weight);
        };
        for (int j = 0; j < f; ++j) {
            for (int i = 0; i + j < f; ++i) {
                m.AddFace({at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j + 1 < f) m.AddFace({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    const double edge = 1.0515 / f;  // the icosahedron's edge on the unit sphere, cut f times
    testsupport::SeededRandom noise(seed);
    for (int i = 0; i < m.positions.Size(); ++i) {
        const double r = 1.0 + 0.3 * edge * (2.0 * noise.Next() - 1.0);
        m.positions.SetAt(i, m.positions.GetAt(i) * r);
    }
    return m;
}

const IndexedMesh& Irregular(int which) {
    static const IndexedMesh coarse = testsupport::meshes::IrregularSphere(5, 0.02, 7);
    static const IndexedMesh fine = testsupport::meshes::SplitFourWay(coarse);
    return which == 0 ? coarse : fine;
}

// The mesh with the second corner of every 40th face moved onto its first,
// no vertex moved or moved onto twice.
IndexedMesh WithZeroLengthEdges(const IndexedMesh& mesh) {
    IndexedMesh m = mesh;
    std::vector<char> used(static_cast<std::size_t>(m.positions.Size()) + 1, 0);
    for (int f = 0; f < m.cornersPerFace.Size(); f += 40) {
        const int a = m.corners.GetAt(3 * f), b = m.corners.GetAt(3 * f + 1);
        if (used[a] || used[b]) continue;
        used[a] = used[b] = 1;
        m.positions.SetAt(b - 1, m.positions.GetAt(a - 1));
    }
    return m;
}

int LiveEdges(CMANBrepElementManager& manager) {
    int live = 0;
    for (int i = 0; i < manager.GetEdgeList().Size(); ++i) live += manager.GetEdgeList().GetAt(i) != nullptr;
    return live;
}

// Builds the model, runs "Optimize 1" on it (timed when state is given)
// and returns the number of swaps.
long long OptimizeOnce(IndexedMesh& mesh, benchmark::State* state, int mode = 1) {
    QuietStdout quiet;
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    testsupport::meshes::LoadModel(manager, scene, mesh);
    CIARefineMeshCommand command;
    command.SetElementManager(&manager);
    command.SetSceneManager(&scene);
    command.SetMode(mode);
    if (state) state->ResumeTiming();
    command.Execute();
    if (state) state->PauseTiming();
    return mode == 1 ? command.GetSwapCount() : manager.GetEdgeList().Size() - LiveEdges(manager);
}

// One untimed run first, so the timed ones reuse memory the process already
// has (with the allocator settings above) and show the optimisation rather
// than the kernel's zeroing of new pages.
void BM_Optimize1Irregular(benchmark::State& state) {
    IndexedMesh mesh = Irregular(static_cast<int>(state.range(0)));
    long long swaps = OptimizeOnce(mesh, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        swaps = OptimizeOnce(mesh, &state);
        state.ResumeTiming();
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
    state.counters["swaps"] = static_cast<double>(swaps);
}

void BM_CollapseZeroLengthEdges(benchmark::State& state) {
    IndexedMesh mesh = WithZeroLengthEdges(Irregular(static_cast<int>(state.range(0))));
    long long killed = OptimizeOnce(mesh, nullptr, 2);
    for (auto _ : state) {
        state.PauseTiming();
        killed = OptimizeOnce(mesh, &state, 2);
        state.ResumeTiming();
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
    state.counters["edges_killed"] = static_cast<double>(killed);
}

void BM_Optimize1(benchmark::State& state) {
    IndexedMesh mesh = NoisyGeodesicSphere(static_cast<int>(state.range(0)), 2024);
    long long swaps = OptimizeOnce(mesh, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        swaps = OptimizeOnce(mesh, &state);
        state.ResumeTiming();
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
    state.counters["swaps"] = static_cast<double>(swaps);
}

// "Optimize 1" run again on its own result: nothing is left to swap, so the
// figure is the cost of finding that out (f = 102: 208,080 faces).
void BM_Optimize1NothingToSwap(benchmark::State& state) {
    IndexedMesh mesh = NoisyGeodesicSphere(static_cast<int>(state.range(0)), 2024);
    QuietStdout quiet;
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    testsupport::meshes::LoadModel(manager, scene, mesh);
    auto optimize = [&] {
        CIARefineMeshCommand command;
        command.SetElementManager(&manager);
        command.SetSceneManager(&scene);
        command.SetMode(1);
        command.Execute();
        return command.GetSwapCount();
    };
    const long long firstSwaps = optimize();
    long long swaps = 0;
    for (auto _ : state) swaps = optimize();
    state.counters["faces"] = mesh.cornersPerFace.Size();
    state.counters["first_swaps"] = static_cast<double>(firstSwaps);
    state.counters["swaps"] = static_cast<double>(swaps);
}

}  // namespace

BENCHMARK(BM_Optimize1)->Arg(59)->Arg(102)->Arg(118)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Optimize1Irregular)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CollapseZeroLengthEdges)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Optimize1NothingToSwap)->Arg(102)->Unit(benchmark::kMillisecond)->Iterations(3);
