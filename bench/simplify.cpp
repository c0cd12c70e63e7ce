// Quadric-error simplification of closed tori of 15,000 and 235,000 faces at
// the menu's three ratios (share of faces removed 0.8, 0.5, 0.2), beside
// OpenMesh's decimater with its quadric module and meshoptimizer's
// simplifier on the same meshes when they are installed.
//
//   BM_Simplify         our collapse from the extracted arrays to the result
//                       lists (what the other two do: index buffer in,
//                       index buffer out)
//   BM_SimplifyCommand  the whole command: reading the model, simplifying,
//                       building the result solid and its normals
//   BM_OpenMesh         Decimater + ModQuadricT on a TriMesh built untimed
//   BM_Meshopt          meshopt_simplify with no error bound
//
// Arguments: mesh (0: 15k faces, 1: 235k faces, 2: an irregular mesh like a
// scan's, a noisy sphere with edges flipped at random and split one to
// four, 81,920 faces), ratio (0: 0.8, 1: 0.5,
// 2: 0.2). The "faces" counter is the face count each one reached.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <cfloat>
#include <iostream>
#include <sstream>
#include <vector>

#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "model/SceneNode.h"
#include "processing/IASimplifyCommand.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

#ifdef GEMSURF_HAVE_OPENMESH
// OpenMesh's property containers trip this warning inside its own headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>

#include "OpenMeshFrom.h"
#endif
#ifdef GEMSURF_HAVE_MESHOPT
#include <meshoptimizer.h>
#endif

namespace {

using testsupport::QuietStdout;
using testsupport::IndexedMesh;

const float kRatios[] = {0.8f, 0.5f, 0.2f};

const IndexedMesh& Mesh(int which) {
    static const IndexedMesh small = testsupport::meshes::TorusGrid(100, 75);   // 15,000 faces
    static const IndexedMesh large = testsupport::meshes::TorusGrid(470, 250);  // 235,000 faces
    static const IndexedMesh irregular =
        testsupport::meshes::SplitFourWay(testsupport::meshes::IrregularSphere(5, 0.02, 7));
    return which == 0 ? small : which == 1 ? large : irregular;
}

int TargetFaces(int which, int ratio) {
    const int faces = Mesh(which).cornersPerFace.Size();
    return faces - CIASimplifyCommand::TargetCount(faces, kRatios[ratio]);
}

struct Model {
    CMANBrepElementManager manager;
    CMANSceneManager scene;

    explicit Model(int which) {
        QuietStdout quiet;
        IndexedMesh mesh = Mesh(which);
        testsupport::meshes::LoadModel(manager, scene, mesh)->UpdateNormals();
    }
};

void Args(benchmark::internal::Benchmark* b) {
    for (int mesh : {0, 1}) {
        for (int ratio : {0, 1, 2}) b->Args({mesh, ratio});
    }
    b->Args({2, 1});
    b->Unit(benchmark::kMillisecond);
}

void BM_Simplify(benchmark::State& state) {
    Model model(static_cast<int>(state.range(0)));
    CIASimplifyCommand command;
    command.SetElementManager(&model.manager);
    command.SetSceneManager(&model.scene);
    command.SetRatio(kRatios[state.range(1)]);
    command.ExtractMesh();
    for (auto _ : state) command.Simplify();
    state.counters["faces"] = command.GetResultFaceCount();
}
BENCHMARK(BM_Simplify)->Apply(Args);

void BM_SimplifyCommand(benchmark::State& state) {
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<Model>(static_cast<int>(state.range(0)));
        QuietStdout quiet;
        CIASimplifyCommand command;
        command.SetElementManager(&model->manager);
        command.SetSceneManager(&model->scene);
        command.SetRatio(kRatios[state.range(1)]);
        state.ResumeTiming();
        command.Execute();
        state.PauseTiming();
        faces = command.GetResultFaceCount();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
}
BENCHMARK(BM_SimplifyCommand)->Apply(Args);

#ifdef GEMSURF_HAVE_OPENMESH
using OMesh = OpenMesh::TriMesh_ArrayKernelT<>;

void BuildOpenMesh(const IndexedMesh& mesh, OMesh& m) {
    // The decimater marks what it removes and needs the status flags.
    m.request_vertex_status();
    m.request_edge_status();
    m.request_halfedge_status();
    m.request_face_status();
    AddToOpenMesh(mesh, m);
}

void BM_OpenMesh(benchmark::State& state) {
    const IndexedMesh& mesh = Mesh(static_cast<int>(state.range(0)));
    const int target =
        TargetFaces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<OMesh>();
        BuildOpenMesh(mesh, *m);
        state.ResumeTiming();
        {
            OpenMesh::Decimater::DecimaterT<OMesh> decimater(*m);
            OpenMesh::Decimater::ModQuadricT<OMesh>::Handle quadric;
            decimater.add(quadric);
            decimater.module(quadric).unset_max_err();
            decimater.initialize();
            decimater.decimate_to_faces(0, target);
        }
        m->garbage_collection();
        faces = m->n_faces();
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_OpenMesh)->Apply(Args);
#endif

#ifdef GEMSURF_HAVE_MESHOPT
void BM_Meshopt(benchmark::State& state) {
    const IndexedMesh& mesh = Mesh(static_cast<int>(state.range(0)));
    const int target =
        TargetFaces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<float> positions;
    for (int i = 0; i < mesh.positions.Size(); ++i) {
        const kzVec3d p = mesh.positions.GetAt(i);
        positions.insert(positions.end(), {float(p.x()), float(p.y()), float(p.z())});
    }
    std::vector<unsigned> indices;
    for (int i = 0; i < mesh.corners.Size(); ++i) indices.push_back(mesh.corners.GetAt(i) - 1);
    std::vector<unsigned> result(indices.size());
    size_t count = 0;
    for (auto _ : state) {
        count = meshopt_simplify(result.data(), indices.data(), indices.size(), positions.data(),
                                 positions.size() / 3, sizeof(float) * 3, size_t(target) * 3,
                                 FLT_MAX, 0, nullptr);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["faces"] = static_cast<double>(count / 3);
}
BENCHMARK(BM_Meshopt)->Apply(Args);
#endif

}  // namespace
