// The two-step command on a sphere of 20,480 faces (Icosphere(5), 10,242
// vertices) with a cloud of 100,000 points: Execute (step 1: every vertex
// takes one of its 16 nearest free points) and one RefineOnce (foot points
// of the free points, one point per face, insertion and update).
//
// Beside each, the nearest-neighbour work alone, in the same program, so its
// share can be read off: for Execute the kd-tree over the cloud and one
// 16-nearest query per vertex; for RefineOnce the kd-tree over the vertices
// and one nearest query per free point.
//
// The cloud: the model's vertices, then points on the sphere at random
// directions with radii in [0.99, 1.01], from a seeded generator. Building
// the model and writing the cloud file are not timed.
//
// Execute also on irregular meshes like a scan's (a noisy sphere with edges
// flipped at random, 20,480 faces, and the same split one to four, 81,920
// faces) against a cloud of random points 0.6 times as many as the
// vertices, so that about a third of the vertices find no free point and are
// collapsed away: the collapses' cost should grow with the mesh no faster
// than the rest of the step.
//
// Three RefineOnce steps on a small irregular mesh (1,280 faces) with a
// cloud of a million points, where gathering the rings around the points'
// feet is most of the work; each step's time is given as a counter.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/CurrentDirectory.h"
#include "platform/MessageBox.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/KdTree.h"
#include "reconstruction/PointCloud.h"
#include "support/IrregularMesh.h"
#include "support/QuietStdout.h"
#include "support/TempFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;
using testsupport::QuietStdout;

constexpr int kLevel = 5;
constexpr int kCloudSize = 100000;

const IndexedMesh& Sphere() {
    static const IndexedMesh mesh = testsupport::meshes::Icosphere(kLevel);
    return mesh;
}

const CDSList<kzVec3d>& Cloud() {
    static const CDSList<kzVec3d> cloud = [] {
        CDSList<kzVec3d> points = Sphere().positions;
        testsupport::SeededRandom random(19);
        while (points.Size() < kCloudSize) {
            const kzVec3d d(2 * random.Next() - 1, 2 * random.Next() - 1, 2 * random.Next() - 1);
            const double length = d.Length();
            if (length < 0.1 || length > 1.0) continue;
            points.Add((0.99 + 0.02 * random.Next()) / length * d);
        }
        return points;
    }();
    return cloud;
}

// The step times the command shows go nowhere.
class SilentBoxes : public platform::MessageBoxProvider {
public:
    SilentBoxes() : m_pPrevious(platform::SetMessageBoxProvider(this)) {}
    ~SilentBoxes() override { platform::SetMessageBoxProvider(m_pPrevious); }
    int Show(const std::string&, const std::string&, unsigned) override { return platform::kIdOk; }

private:
    platform::MessageBoxProvider* m_pPrevious;
};

// The irregular meshes: 0 the coarse one, 1 its split.
const IndexedMesh& Irregular(int which) {
    static const IndexedMesh coarse = testsupport::meshes::IrregularSphere(kLevel, 0.02, 7);
    static const IndexedMesh fine = testsupport::meshes::SplitFourWay(coarse);
    return which == 0 ? coarse : fine;
}

CDSList<kzVec3d> SparseCloud(int vertices) {
    CDSList<kzVec3d> points;
    testsupport::SeededRandom random(23);
    while (points.Size() < vertices * 6 / 10) {
        const kzVec3d d(2 * random.Next() - 1, 2 * random.Next() - 1, 2 * random.Next() - 1);
        const double length = d.Length();
        if (length < 0.1 || length > 1.0) continue;
        points.Add((0.98 + 0.04 * random.Next()) / length * d);
    }
    return points;
}

// The cloud file in a scratch folder that is the current directory.
class CloudFolder {
public:
    explicit CloudFolder(const CDSList<kzVec3d>& cloud = Cloud()) {
        std::string text = std::to_string(cloud.Size()) + "\n";
        char line[96];
        for (int i = 0; i < cloud.Size(); ++i) {
            const kzVec3d& p = cloud.GetAt(i);
            std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p.x(), p.y(), p.z());
            text += line;
        }
        m_Folder.Write("Data/bunny.txta", text);
        platform::SetCurrentDirectory(m_Folder.Name());
    }

private:
    fixtures::TempFolder m_Folder;
    platform::CurrentDirectoryGuard m_Guard;
};

struct Session {
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CGlint3DView view;
    CIAReconstructionSmoothTwoStepCommand command;

    explicit Session(const IndexedMesh& model = Sphere()) {
        IndexedMesh mesh = model;
        QuietStdout quiet;
        testsupport::meshes::LoadModel(manager, scene, mesh);
        command.SetElementManager(&manager);
        command.SetSceneManager(&scene);
        command.SetView(&view);
    }
};

void BM_Execute(benchmark::State& state) {
    CloudFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        state.ResumeTiming();
        {
            QuietStdout quiet;
            session->command.Execute();
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

void BM_ExecuteIrregular(benchmark::State& state) {
    const IndexedMesh& mesh = Irregular(static_cast<int>(state.range(0)));
    CloudFolder folder(SparseCloud(mesh.positions.Size()));
    int collapsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(mesh);
        state.ResumeTiming();
        {
            QuietStdout quiet;
            session->command.Execute();
        }
        state.PauseTiming();
        collapsed = mesh.positions.Size() - session->command.GetSolid()->GetVertexList().Size();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = mesh.cornersPerFace.Size();
    state.counters["collapsed"] = collapsed;
}

void BM_RefineThreeSteps(benchmark::State& state) {
    static const IndexedMesh mesh = testsupport::meshes::IrregularSphere(3, 0.02, 7);
    CDSList<kzVec3d> cloud = mesh.positions;
    testsupport::SeededRandom random(29);
    while (cloud.Size() < 1000000) {
        const kzVec3d d(2 * random.Next() - 1, 2 * random.Next() - 1, 2 * random.Next() - 1);
        const double length = d.Length();
        if (length < 0.1 || length > 1.0) continue;
        cloud.Add((0.99 + 0.02 * random.Next()) / length * d);
    }
    CloudFolder folder(cloud);
    SilentBoxes boxes;
    double seconds[3] = {0, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(mesh);
        {
            QuietStdout quiet;
            session->command.Execute();
        }
        state.ResumeTiming();
        for (double& step : seconds) {
            const auto begin = std::chrono::steady_clock::now();
            QuietStdout quiet;
            session->command.RefineOnce();
            step = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["step1_s"] = seconds[0];
    state.counters["step2_s"] = seconds[1];
    state.counters["step3_s"] = seconds[2];
}

void BM_RefineOnce(benchmark::State& state) {
    CloudFolder folder;
    SilentBoxes boxes;
    int inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        {
            QuietStdout quiet;
            session->command.Execute();
        }
        const int before = session->command.GetSolid()->GetVertexList().Size();
        state.ResumeTiming();
        {
            QuietStdout quiet;
            session->command.RefineOnce();
        }
        state.PauseTiming();
        inserted = session->command.GetSolid()->GetVertexList().Size() - before;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["inserted"] = inserted;
}

// Execute's nearest-neighbour work: the tree over the normalised cloud and a
// 16-nearest query at every vertex.
void BM_ExecuteNearest(benchmark::State& state) {
    CDSList<kzVec3d> cloud = Cloud();
    recon::NormalizePoints(cloud);
    const CDSList<kzVec3d>& vertices = Sphere().positions;
    int indices[16];
    double distances[16];
    for (auto _ : state) {
        CKdTree tree;
        tree.Build(cloud);
        for (int i = 0; i < vertices.Size(); ++i)
            benchmark::DoNotOptimize(tree.Search(vertices.GetAt(i), 16, indices, distances));
    }
}

// RefineOnce's: the tree over the vertices and a nearest query at every
// cloud point the vertices did not take.
void BM_RefineNearest(benchmark::State& state) {
    const CDSList<kzVec3d>& cloud = Cloud();
    const CDSList<kzVec3d>& vertices = Sphere().positions;
    int index = 0;
    double distance = 0.0;
    for (auto _ : state) {
        CKdTree tree;
        tree.Build(vertices);
        for (int i = vertices.Size(); i < cloud.Size(); ++i)
            benchmark::DoNotOptimize(tree.Search(cloud.GetAt(i), 1, &index, &distance));
    }
}

}  // namespace

BENCHMARK(BM_Execute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExecuteIrregular)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExecuteNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefineOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RefineThreeSteps)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefineNearest)->Unit(benchmark::kMillisecond);
