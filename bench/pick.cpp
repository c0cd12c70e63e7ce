// A hover pick of the select tool (one ray, every visible solid) on a closed
// torus of 832,050 triangles, as the tool runs it on every mouse move over
// the view, for each pick type. No peer library picks on a half-edge model;
// the figure is read against the 50 ms that a mouse move may take.
//
// Run with freed memory kept for reuse:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include "interaction/Camera.h"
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

// range(0): the pick type (0 vertex, 0x80000000 edge, 0xC0000000 face,
// 0xE0000000 solid). The mouse moves across the middle of the view, so some
// picks hit the torus and some fall through its hole.
void BM_HoverPick(benchmark::State& state)
{
    static PickScene scene;
    CIASelectCommand command;
    command.SetCamera(&scene.camera);
    command.SetSceneManager(&scene.scene);
    command.SetPickType(static_cast<unsigned>(state.range(0)));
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
    ->Arg(0)
    ->Arg(0xC0000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
