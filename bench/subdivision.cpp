// One Loop step and one adaptive step (threshold 0, every face split) on
// closed tori of about 15k and 235k faces, regular grids and irregular ones
// (jittered samples, valences 4 to 8, see support/IrregularMesh.h), beside OpenMesh's
// Loop subdivider on the same mesh when the library is installed.
//
// The commands are timed as the user runs them: Loop with its hidden copy of
// the unrefined model and the normals, adaptive with the clearing and the
// rebuild. OpenMesh refines in place and keeps no copy; its figure includes
// the face and vertex normals so both sides end with a drawable mesh.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000
//   build/bench/bench_subdivision --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "interaction/SubdivisionDLG.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/DialogResult.h"
#include "platform/ModalDialog.h"
#include "processing/IASubAdaptiveCommand.h"
#include "processing/IASubLOOPCommand.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

#ifdef GEMSURF_HAVE_OPENMESH
// OpenMesh's property containers trip this warning inside its own headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>

#include "OpenMeshFrom.h"
#endif

namespace {

using testsupport::IndexedMesh;

// 15,360 and 235,200 faces; the second argument picks the irregular torus.
IndexedMesh TorusOf(const benchmark::State& state) {
    const bool small = state.range(0) < 100000;
    const int nu = small ? 120 : 480, nv = small ? 64 : 245;
    return state.range(1) ? testsupport::meshes::IrregularTorus(nu, nv)
                          : testsupport::meshes::TorusGrid(nu, nv);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"faces", "irregular"});
    for (int64_t faces : {15000, 235000})
        for (int64_t irregular : {0, 1}) b->Args({faces, irregular});
}

using testsupport::QuietStdout;

struct Model {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
};

// A fresh model before each run; the command object as the factory makes it.
template <class Command>
void Prepare(Model& model, IndexedMesh& mesh, Command& command, void (*before)()) {
    QuietStdout quiet;
    model.scene.Clear();
    model.manager.Clear();
    testsupport::meshes::LoadModel(model.manager, model.scene, mesh);
    command.SetElementManager(&model.manager);
    command.SetSceneManager(&model.scene);
    if (before) before();
}

// One untimed run first, so the timed runs reuse freed memory (with the
// allocator settings above) on both sides and show the work, not the
// kernel's zeroing of new pages.
template <class Command>
void RunCommand(benchmark::State& state, void (*before)()) {
    IndexedMesh mesh = TorusOf(state);
    Model model;
    {
        Command warmUp;
        Prepare(model, mesh, warmUp, before);
        QuietStdout quiet;
        warmUp.Execute();
    }
    int64_t resultFaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Command command;
        Prepare(model, mesh, command, before);
        state.ResumeTiming();

        QuietStdout quiet;
        command.Execute();
        state.PauseTiming();
        auto* leaf = static_cast<CSceneLeaf*>(model.scene.GetRoot()->GetChildren().GetAt(0));
        resultFaces = leaf->GetSolid()->GetFaceList().Size();
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(mesh.cornersPerFace.Size());
    state.counters["result"] = static_cast<double>(resultFaces);
}

void BM_LoopCommand(benchmark::State& state) { RunCommand<CIASubLOOPCommand>(state, nullptr); }

void AnswerThresholdZero() {
    platform::HeadlessDialogs().ScriptAs<CSubdivisionDLG>([](CSubdivisionDLG& dialog) {
        dialog.m_fMaxArea = 0.0f;
        return platform::kIdOk;
    });
}

void BM_AdaptiveCommandThresholdZero(benchmark::State& state) {
    RunCommand<CIASubAdaptiveCommand>(state, AnswerThresholdZero);
}

// The copy the Loop command keeps, alone: the part of its figure that the
// peer does not do.
void BM_LoopHiddenCopyOnly(benchmark::State& state) {
    IndexedMesh mesh = TorusOf(state);
    Model model;
    CBrepSolid* source = nullptr;
    {
        QuietStdout quiet;
        source = testsupport::meshes::LoadModel(model.manager, model.scene, mesh);
    }
    for (auto _ : state) {
        CBrepSolid* copy = model.manager.CreateSolid();
        model.manager.CopySolid(source, copy);
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(BM_LoopCommand)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptiveCommandThresholdZero)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopHiddenCopyOnly)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef GEMSURF_HAVE_OPENMESH
using OMesh = OpenMesh::TriMesh_ArrayKernelT<>;

std::unique_ptr<OMesh> PrepareOpenMesh(const IndexedMesh& mesh) {
    auto m = std::make_unique<OMesh>();
    AddToOpenMesh(mesh, *m);
    m->request_face_normals();
    m->request_vertex_normals();
    return m;
}

void OpenMeshLoopStep(OMesh& m) {
    OpenMesh::Subdivider::Uniform::LoopT<OMesh> loop;
    loop.attach(m);
    loop(1);
    loop.detach();
    m.update_normals();
}

void BM_OpenMeshLoop(benchmark::State& state) {
    IndexedMesh mesh = TorusOf(state);
    OpenMeshLoopStep(*PrepareOpenMesh(mesh));  // untimed, as for ours
    int64_t resultFaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = PrepareOpenMesh(mesh);
        state.ResumeTiming();

        OpenMeshLoopStep(*m);

        state.PauseTiming();
        resultFaces = static_cast<int64_t>(m->n_faces());
        m.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(mesh.cornersPerFace.Size());
    state.counters["result"] = static_cast<double>(resultFaces);
}

BENCHMARK(BM_OpenMeshLoop)->Apply(Sizes)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
