// The incremental connection's seed search, run as the menu entry runs it,
// over an icosphere of 1,280 triangles: on clouds whose points all coincide
// (every foot point lands on one face and no face gives a seed), beside the
// demo box cloud. The whole command is timed: loading the cloud, the
// normalisations, the foot points and the seed.
// "foot_points" counts the foot points, "seeded" says whether a seed was built.

#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"
#include "platform/HeadlessServices.h"
#include "reconstruction/IAReconstructionSmoothCommand.h"
#include "support/DataFolder.h"
#include "support/QuietStdout.h"
#include "support/TestMeshes.h"

namespace {

void RunIncrementalConnection(benchmark::State& state, const fixtures::DataFolder& folder) {
    (void)folder;  // the current directory while it lives
    testsupport::IndexedMesh sphere = testsupport::meshes::Icosphere(3);
    double feet = 0, seeded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::ResetHeadlessServices();
        CMANBrepElementManager manager;
        CMANSceneManager scene;
        CIAReconstructionSmoothCommand command;
        {
            testsupport::QuietStdout quiet;
            testsupport::meshes::LoadModel(manager, scene, sphere);
        }
        command.SetElementManager(&manager);
        command.SetSceneManager(&scene);
        state.ResumeTiming();
        {
            testsupport::QuietStdout quiet;
            command.Execute();
        }
        feet = command.GetFootPoints().Size();
        seeded = command.GetNewSolid() != nullptr;
    }
    state.counters["foot_points"] = feet;
    state.counters["seeded"] = seeded;
}

void BM_IncrementalConnectionCoincidingPoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::ostringstream cloud;
    cloud << n << "\n";
    for (int i = 0; i < n; ++i) cloud << "0.5 0.5 0.5\n";
    fixtures::DataFolder folder;
    folder.Write("data/box.txta", cloud.str());
    RunIncrementalConnection(state, folder);
}
BENCHMARK(BM_IncrementalConnectionCoincidingPoints)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_IncrementalConnectionDemoBoxCloud(benchmark::State& state) {
    fixtures::DataFolder folder({"box.txta"});
    RunIncrementalConnection(state, folder);
}
BENCHMARK(BM_IncrementalConnectionDemoBoxCloud)->Unit(benchmark::kMillisecond);

}  // namespace
