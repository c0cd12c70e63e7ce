// Commands on models the builder had to cut: faces whose orientation
// disagrees with a neighbour's (one, many, a Moebius strip), repeated faces,
// fins, faces naming a vertex twice. Each model comes through the OBJ reader;
// the command sequences are those that used to corrupt such models (Loop
// subdivision, hierarchical subdivision, optimisation with swaps, simplify
// followed by the two-step). After every command every solid must be sound.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/MANCommandManager.h"
#include "interaction/Workspace.h"
#include "model/IOLoadObj.h"
#include "model/MANSceneManager.h"
#include "processing/ProcessingCommands.h"
#include "reconstruction/ReconstructionCommands.h"
#include "support/BrepInvariants.h"
#include "support/ConsoleCapture.h"
#include "support/DataFolder.h"
#include "support/FlippedMeshes.h"
#include "support/TestMeshes.h"
#include "TwoStepFixture.h"

namespace {

using testsupport::IndexedMesh;
namespace flipped = testsupport::flipped;
namespace meshes = testsupport::meshes;

struct Case {
    const char* name;
    IndexedMesh mesh;
};

std::vector<Case> CutModels() {
    const IndexedMesh ico = meshes::Icosahedron();
    IndexedMesh fin = ico;
    fin.AddPosition(0.3, 0.2, 1.4);
    const std::vector<std::vector<int>> faces = flipped::Faces(ico);
    const std::vector<int>& f0 = faces[0];
    fin.AddFace({f0[0], f0[1], 13});
    return {
        {"one face flipped", flipped::FlipFace(ico, 0)},
        {"30 % flipped", flipped::SomeFlipped(meshes::Icosphere(1), 0.3, 5)},
        {"Moebius strip", flipped::MoebiusStrip(12)},
        {"duplicate faces", flipped::Plus(ico, {faces[0], faces[5]})},
        {"a fin", fin},
        {"f 1 1 1", flipped::Plus(ico, {{1, 1, 1}})},
        {"a quad a b a c", flipped::Plus(ico, {{f0[0], f0[1], f0[0], f0[2]}})},
    };
}

class CutModelCommands : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProcessingCommands();
        RegisterReconstructionCommands();
        platform::ResetHeadlessServices();
        workspace.SetCommandManager(&commands);
    }
    void TearDown() override { platform::ResetHeadlessServices(); }

    // Imports the mesh through the OBJ reader as the model, and writes the
    // clouds the reconstruction commands read: the model's vertices and its
    // face centroids pushed out.
    bool Import(const IndexedMesh& mesh) {
        const std::string file = data.Write("model.obj", meshes::ObjText(mesh));
        const std::string cloud = twosteptest::CloudText(twosteptest::VerticesAndPushedCentroids(mesh));
        data.Write("data/bunny.txta", cloud);
        data.Write("data/horse.txta", cloud);
        CIOLoadObj reader(workspace.GetSceneManager(), workspace.GetElementManager());
        bool loaded = false;
        testsupport::Captured([&] { loaded = reader.Load(file.c_str()); });
        return loaded;
    }

    // Runs the steps in order; after each one, every solid must be sound.
    void Run(const std::vector<std::pair<const char*, std::function<void()>>>& steps) {
        for (const auto& step : steps) {
            testsupport::Captured(step.second);
            ASSERT_TRUE(testsupport::ManagerIsValid(*workspace.GetElementManager(), {true, false}))
                << "after " << step.first;
        }
    }

    // The solid of the root's first child, as the commands find the model.
    CBrepSolid* Model() {
        CDSList<CSceneNode*>& children = workspace.GetRoot()->GetChildren();
        if (children.Size() == 0) return nullptr;
        auto* leaf = dynamic_cast<CSceneLeaf*>(children.GetAt(0));
        return leaf ? leaf->GetSolid() : nullptr;
    }
    int ModelFaces() { return Model() ? Model()->GetFaceList().Size() : -1; }

    fixtures::DataFolder data;
    CMANCommandManager commands;
    CWorkspace workspace;
};

TEST_F(CutModelCommands, LoopSubdivisionTwice) {
    for (const Case& m : CutModels()) {
        SCOPED_TRACE(m.name);
        workspace.ClearForImport();
        ASSERT_TRUE(Import(m.mesh));
        const int faces = ModelFaces();
        Run({{"Loop", [&] { workspace.LoopSubdivide(); }}, {"Loop again", [&] { workspace.LoopSubdivide(); }}});
        // Every triangle was split twice: the cut seams were no obstacle.
        EXPECT_EQ(ModelFaces(), 16 * faces);
    }
}

TEST_F(CutModelCommands, OptimizeWithSwaps) {
    for (const Case& m : CutModels()) {
        for (int mode : {1, 3}) {
            SCOPED_TRACE(std::string(m.name) + ", mode " + std::to_string(mode));
            workspace.ClearForImport();
            ASSERT_TRUE(Import(m.mesh));
            Run({{"Optimize", [&] { workspace.Optimize(mode); }}});
        }
    }
}

TEST_F(CutModelCommands, HierarchicalSubdivision) {
    for (const Case& m : CutModels()) {
        SCOPED_TRACE(m.name);
        workspace.ClearForImport();
        ASSERT_TRUE(Import(m.mesh));
        const int solids = workspace.GetElementManager()->GetSolidList().Size();
        Run({{"hierarchical subdivision", [&] { workspace.HierarchicalSubdivision(); }}});
        EXPECT_EQ(workspace.GetElementManager()->GetSolidList().Size(), solids + 1) << "the dual mesh";
    }
}

TEST_F(CutModelCommands, LoopOptimizeSimplifyLoopThenTwoStep) {
    for (const Case& m : CutModels()) {
        SCOPED_TRACE(m.name);
        workspace.ClearForImport();
        ASSERT_TRUE(Import(m.mesh));
        Run({{"Loop", [&] { workspace.LoopSubdivide(); }},
             {"Optimize 1", [&] { workspace.Optimize(1); }},
             {"simplify 50 %", [&] { workspace.Simplify(0.5f); }},
             {"Loop", [&] { workspace.LoopSubdivide(); }},
             {"two-step", [&] { workspace.TwoStepCorrespondence(); }}});
    }
}

}  // namespace
