// Foot points of a 100k-point cloud on a 100k-face mesh, and one full run
// of the energy-function command on them, beside a brute-force foot-point
// search (every face tested) on a sample of the same cloud. The brute-force
// figure is per sampled point; its counter "agree" is the share of the
// sample where the kd-tree search found the same foot distance as the
// nearest foot over all faces.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000
//   build/bench/bench_energy_function --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "interaction/Glint3DView.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/CurrentDirectory.h"
#include "reconstruction/FootPointEngine.h"
#include "reconstruction/IAReconstructionSmoothEnergyFunctionCommand.h"
#include "reconstruction/MeshRing.h"
#include "reconstruction/PointCloud.h"
#include "support/QuietStdout.h"
#include "support/TempFolder.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::IndexedMesh;
using testsupport::QuietStdout;

// 100,000 faces, 50,000 vertices, in the frame the cloud normalisation gives.
IndexedMesh Torus() {
    IndexedMesh mesh = testsupport::meshes::TorusGrid(250, 200);
    recon::NormalizePoints(mesh.positions);
    return mesh;
}

// One point per face, inside it, a little off the surface.
CDSList<kzVec3d> CloudOn(const IndexedMesh& mesh) {
    testsupport::SeededRandom random(5);
    CDSList<kzVec3d> cloud;
    for (int f = 0; f < mesh.cornersPerFace.Size(); ++f) {
        const kzVec3d a = mesh.positions.GetAt(mesh.corners.GetAt(3 * f) - 1);
        const kzVec3d b = mesh.positions.GetAt(mesh.corners.GetAt(3 * f + 1) - 1);
        const kzVec3d c = mesh.positions.GetAt(mesh.corners.GetAt(3 * f + 2) - 1);
        const double u = 0.1 + 0.4 * random.Next(), v = 0.1 + 0.4 * random.Next();
        kzVec3d n = (b - a).Cross(c - a);
        n.Normalize();
        cloud.Add(a + u * (b - a) + v * (c - a) + (0.004 * (random.Next() - 0.5)) * n);
    }
    return cloud;
}

recon::FootPointOptions EnergyOptions() {
    recon::FootPointOptions options;
    options.rule = recon::HitRule::kSmallestSignedDistance;
    options.tolerance = 1e-8;
    return options;
}

struct Scene {
    Scene() : mesh(Torus()), cloud(CloudOn(mesh)) {
        QuietStdout quiet;
        solid = testsupport::meshes::LoadModel(manager, scene, mesh);
    }
    IndexedMesh mesh;
    CDSList<kzVec3d> cloud;
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CBrepSolid* solid = nullptr;
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_FootPoints(benchmark::State& state) {
    Scene& s = Shared();
    int found = 0;
    for (auto _ : state) {
        recon::CFootPointEngine engine(EnergyOptions());
        engine.Build(s.solid);
        found = 0;
        for (int i = 0; i < s.cloud.Size(); ++i) found += engine.Find(s.cloud.GetAt(i)).pFace != nullptr;
        engine.Release();
    }
    state.counters["points"] = s.cloud.Size();
    state.counters["found"] = static_cast<double>(found) / s.cloud.Size();
}
BENCHMARK(BM_FootPoints)->Unit(benchmark::kMillisecond);

// The nearest foot over every face of the model.
double BruteForceFoot(CBrepSolid* solid, const kzVec3d& p) {
    double best = INFINITY;
    CDSList<CBrepFace*>& faces = solid->GetFaceList();
    for (int f = 0; f < faces.Size(); ++f) {
        kzVec3d corners[3];
        if (!recon::TrianglePositions(faces.GetAt(f), corners)) continue;
        kzVec3d n = (corners[1] - corners[0]).Cross(corners[2] - corners[1]);
        n.Normalize();
        const double s = (p - corners[0]).Dot(n);
        kzVec3d weights;
        double edges[3];
        if (std::fabs(s) < best && recon::ProjectToTriangle(p - s * n, corners, 1e-8, weights, edges))
            best = std::fabs(s);
    }
    return best;
}

void BM_FootPointsBruteForceSample(benchmark::State& state) {
    Scene& s = Shared();
    const int step = s.cloud.Size() / 200;  // 200 points of the cloud
    recon::CFootPointEngine engine(EnergyOptions());
    engine.Build(s.solid);
    int agree = 0, sampled = 0;
    for (auto _ : state) {
        agree = sampled = 0;
        for (int i = 0; i < s.cloud.Size(); i += step, ++sampled) {
            const double brute = BruteForceFoot(s.solid, s.cloud.GetAt(i));
            const recon::FootPoint hit = engine.Find(s.cloud.GetAt(i));
            agree += hit.pFace && std::fabs(hit.distance - brute) < 1e-9;
        }
    }
    engine.Release();
    // Seconds per sampled point.
    state.counters["per point"] = benchmark::Counter(
        static_cast<double>(sampled), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["agree"] = static_cast<double>(agree) / sampled;
}
BENCHMARK(BM_FootPointsBruteForceSample)->Unit(benchmark::kMillisecond)->Iterations(1);

// One full run as the menu entry does it: read and normalise the cloud,
// foot points, the normal equations, the three solves, the move.
void BM_EnergyFunctionRun(benchmark::State& state) {
    Scene& s = Shared();
    fixtures::TempFolder folder;
    {
        std::string text = std::to_string(s.cloud.Size()) + "\n";
        char line[96];
        for (int i = 0; i < s.cloud.Size(); ++i) {
            const kzVec3d p = s.cloud.GetAt(i);
            std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", p.x(), p.y(), p.z());
            text += line;
        }
        folder.Write("data/dragon.txta", text);
    }
    platform::CurrentDirectoryGuard guard;
    platform::SetCurrentDirectory(folder.Name());
    CGlint3DView view;
    int available = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < s.mesh.positions.Size(); ++i)
            s.solid->GetVertexList().GetAt(i)->SetPosition(s.mesh.positions.GetAt(i));
        CIAReconstructionSmoothEnergyFunctionCommand command;
        command.SetSceneManager(&s.scene);
        command.SetView(&view);
        state.ResumeTiming();
        {
            QuietStdout quiet;  // the solver's lines go to printf and stay
            command.Execute();
        }
        available = command.GetAvailableCount();
    }
    state.counters["vertices moved"] = available;
}
BENCHMARK(BM_EnergyFunctionRun)->Unit(benchmark::kMillisecond);

}  // namespace
