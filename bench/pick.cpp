// A hover pick of the select tool (one ray, every visible solid) on a closed
// torus of 832,050 triangles, as the tool runs it on every mouse move over
// the view, for each pick type: with the face index the tool keeps between
// model changes, and walking every face as a pick without it does. Beside
// them the building of the index, which the first pick after a change pays.
// No peer library picks on a half-edge model; the figures are read against
// the 50 ms that a mouse move may take.
//
// Run with freed memory kept for reuse:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include "interaction/Camera.h"
#include "interaction/FaceRayIndex.h"
#include "interaction/IASelectCommand.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

struct PickScene {
    CMANBrepElementManager elements;
    CMANSceneManager scene;
    CCamera camera;
    int faces = 0;

    PickScene()
    {
        testsupport::QuietStdout quiet;
        testsupport::IndexedMesh mesh = testsupport::meshes::TorusGrid(645, 645);
        CBrepSolid* solid = testsupport::meshes::LoadModel(elements, scene, mesh);
        faces = solid ? solid->GetFaceList().Size() : 0;
        camera.SetWidth(800);
        camera.SetHeight(600);
        camera.SetAspect(static_cast<float>(800.0 / 600.0));
        camera.SetLookAt(kzVec3d(3, 2, 3), kzVec3d(0, 0, 0), kzVec3d(0, 1, 0));
    }
};

PickScene& SharedScene()
{
    static PickScene scene;
    return scene;
}

// range(0): the pick type (0 vertex, 0x80000000 edge, 0xC0000000 face,
// 0xE0000000 solid); range(1): 1 with the face index, 0 walking every face.
// The mouse moves across the middle of the view, so some picks hit the torus
// and some fall through its hole.
void BM_HoverPick(benchmark::State& state)
{
    PickScene& scene = SharedScene();
    CIASelectCommand command;
    command.SetCamera(&scene.camera);
    command.SetSceneManager(&scene.scene);
    if (state.range(1) != 0) command.SetElementManager(&scene.elements);
    command.SetPickType(static_cast<unsigned>(state.range(0)));
    command.Execute();  // the index is built once, before the timing
    int x = 200;
    int64_t hits = 0;
    for (auto _ : state) {
        command.SetScreenPoint(x, 300);
        command.Execute();
        hits += command.IsHit() ? 1 : 0;
        x = x >= 600 ? 200 : x + 37;
    }
    state.counters["faces"] = scene.faces;
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_HoverPick)
    ->Args({0, 1})
    ->Args({0xC0000000, 1})
    ->Args({0, 0})
    ->Args({0xC0000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_FaceIndexBuild(benchmark::State& state)
{
    PickScene& scene = SharedScene();
    CBrepSolid* solid = static_cast<CSceneLeaf*>(scene.scene.GetRoot()->GetChildren().GetAt(0))->GetSolid();
    for (auto _ : state) {
        CFaceRayIndex index;
        index.Build(solid);
        benchmark::DoNotOptimize(index.Extent());
    }
}

BENCHMARK(BM_FaceIndexBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
