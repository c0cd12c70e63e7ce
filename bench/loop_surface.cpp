// Exact evaluation of Loop patches from the eigenstructure table, beside the
// same points by plain repeated subdivision of the control vertices, and one
// least-squares fitting run (four passes) of a 5,120-face control mesh
// against 100,000 cloud points.
//
// Run with freed memory kept for reuse, or page first-touch costs dominate:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=1000000000000
//   build/bench/bench_loop_surface --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demodata/LoopTableData.h"
#include "model/DSBrep.h"
#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "reconstruction/IASmoothCommand.h"
#include "reconstruction/LoopEigenStructure.h"
#include "reconstruction/LoopSurfaceEvaluation.h"
#include "support/DataFolder.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

using testsupport::QuietStdout;

// An Icosphere(3) (1,280 patches of valence 5 and 6) with its gathered
// control vertices, and a million (face, v, w) samples drawn once.
struct Samples {
    // Declared first, so the folder holding lpdata50NT.dat is built before and destroyed after the
    // manager, scene and command; BM_ExactEvaluation reads data/lpdata50NT.dat through it.
    fixtures::DataFolder data{"lpdata50NT.dat"};
    CMANBrepElementManager manager;
    CMANSceneManager scene;
    CIASmoothCommand command;
    // controls[f] holds copies of the positions of face f's gathered control vertices in gathered
    // order; valence[f] is the count GatherPatchControlVertices returned for f.
    std::vector<std::vector<kzVec3d>> controls;
    std::vector<int> valence;
    struct Sample {
        int face;
        double v, w;
    };
    std::vector<Sample> samples;

    Samples() {
        QuietStdout quiet;
        testsupport::IndexedMesh mesh = testsupport::meshes::Icosphere(3);
        CBrepSolid* model = testsupport::meshes::LoadModel(manager, scene, mesh);
        for (int i = 0; i < model->GetVertexList().Size(); ++i) model->GetVertexList().GetAt(i)->ComputeValence();
        std::vector<CBrepVertex*> gathered;
        for (int f = 0; f < model->GetFaceList().Size(); ++f) {
            valence.push_back(command.GatherPatchControlVertices(model->GetFaceList().GetAt(f), gathered));
            std::vector<kzVec3d> c;
            for (CBrepVertex* v : gathered) c.push_back(v->GetPosition());
            controls.push_back(c);
        }
        testsupport::SeededRandom random(20);
        for (int i = 0; i < 1000000; ++i) {
            double v = random.Next(), w = random.Next();
            // Reflecting a pair with v + w > 1 through (0.5, 0.5) puts it inside the triangle v +
            // w <= 1: (0.7, 0.6) becomes (0.3, 0.4).
            if (v + w > 1.0) {
                v = 1.0 - v;
                w = 1.0 - w;
            }
            // The face index scales a third draw by the patch count, 1,280 for Icosphere(3).
            samples.push_back({static_cast<int>(random.Next() * controls.size()), v, w});
        }
    }
    // Built on first call and then shared, so the million samples and the gathered controls are
    // made once, outside any timed loop.
    static Samples& Get() {
        static Samples s;
        return s;
    }
};

void BM_ExactEvaluation(benchmark::State& state) {
    Samples& s = Samples::Get();
    CLoopEigenStructure** table = nullptr;
    int nMax = 0;
    table = LoadLoopEigenStructure(s.data.File("data/lpdata50NT.dat"), nMax, nullptr);
    double weights[64];
    for (auto _ : state) {
        kzVec3d sum;
        for (const Samples::Sample& p : s.samples) {
            // The table starts at valence 3, so valence 5 reads table[2] and valence 6 reads
            // table[3].
            const CLoopEigenStructure& record = *table[s.valence[p.face] - 3];
            loopsurface::ControlWeights(record, p.v, p.w, weights);
            const std::vector<kzVec3d>& c = s.controls[p.face];
            kzVec3d point;
            for (int j = 0; j < record.K(); ++j) point += weights[j] * c[j];
            // Summing every point and passing the sum to DoNotOptimize keeps the evaluations from
            // being discarded.
            sum += point;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s.samples.size());
    FreeLoopEigenStructure(table, nMax);
}
BENCHMARK(BM_ExactEvaluation)->Unit(benchmark::kMillisecond);

// The same points by subdividing the patch's control vertices n - 1 times,
// taking the sub-patch's 12 points and evaluating the box spline: the
// reference the table must agree with.
void BM_EvaluationBySubdivision(benchmark::State& state) {
    Samples& s = Samples::Get();
    // Sized 51 so that a matrix is indexed directly by its valence N from 3 to 50; entries 0 to 2
    // stay empty.
    std::vector<std::vector<double>> a(51), abar(51);
    for (int N = 3; N <= 50; ++N) {
        a[N] = demodata::LoopSubdivisionMatrix(N);
        abar[N] = demodata::LoopExtendedSubdivisionMatrix(N);
    }
    std::vector<kzVec3d> level, next;
    for (auto _ : state) {
        kzVec3d sum;
        for (const Samples::Sample& p : s.samples) {
            const int N = s.valence[p.face], K = N + 6;
            const loopsurface::SubPatchPoint sub = loopsurface::LocateSubPatch(p.v, p.w);
            level = s.controls[p.face];
            // level starts as a copy of the patch's K = N + 6 controls and next is sized to match;
            // each subdivision writes the K rows of the row-major K x K matrix a[N] into next,
            // then swaps the two.
            next.resize(K);
            // sub.level - 1 subdivisions: a sample at sub.level 1 uses the controls as they are.
            for (int n = 1; n < sub.level; ++n) {
                for (int r = 0; r < K; ++r) {
                    kzVec3d q;
                    for (int j = 0; j < K; ++j) q += a[N][r * K + j] * level[j];
                    next[r] = q;
                }
                level.swap(next);
            }
            const std::array<int, 12> rows = demodata::LoopSubPatchRows(N, sub.k);
            double basis[12];
            loopsurface::RegularBasis(sub.v, sub.w, basis);
            kzVec3d point;
            for (int j = 0; j < 12; ++j) {
                kzVec3d q;
                // Each of the 12 sub-patch points is the row of abar[N] chosen by rows, applied to
                // the subdivided controls; basis then weights the 12 into the point.
                for (int i = 0; i < K; ++i) q += abar[N][rows[j] * K + i] * level[i];
                point += basis[j] * q;
            }
            sum += point;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s.samples.size());
}
BENCHMARK(BM_EvaluationBySubdivision)->Unit(benchmark::kMillisecond);

// One fitting run: an Icosphere(4) control mesh (5,120 faces) against
// 100,000 points of a bumpy sphere.
void BM_FitLoopSurface(benchmark::State& state) {
    fixtures::DataFolder data{"lpdata50NT.dat"};
    testsupport::SeededRandom random(7);
    CDSList<kzVec3d> cloud;
    for (int i = 0; i < 100000; ++i) {
        const double z = 2.0 * random.Next() - 1.0, phi = 2.0 * M_PI * random.Next();
        // The bump scales the radius by 1 + 0.05 sin(5 phi) r: it is 1 at the poles, where r = 0,
        // and lies between 0.95 and 1.05 on the equator, where r = 1.
        const double r = std::sqrt(1.0 - z * z), bump = 1.0 + 0.05 * std::sin(5 * phi) * r;
        cloud.Add(kzVec3d(bump * r * std::cos(phi), bump * r * std::sin(phi), bump * z));
    }
    for (auto _ : state) {
        // A fresh model and command are built untimed in each iteration, so no fit starts from a
        // model that an earlier run has already fitted.
        state.PauseTiming();
        CMANBrepElementManager manager;
        CMANSceneManager scene;
        CIASmoothCommand command;
        testsupport::IndexedMesh mesh = testsupport::meshes::Icosphere(4);
        CBrepSolid* model = testsupport::meshes::LoadModel(manager, scene, mesh);
        command.SetModel(model);
        command.GetPoints() = cloud;
        state.ResumeTiming();
        {
            QuietStdout quiet;
            command.FitLoopSurface();
        }
        // With Iterations(1), rms comes from the single timed run.
        state.counters["rms"] = command.GetRmsError();
    }
}
BENCHMARK(BM_FitLoopSurface)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
