// The workspace's operations: OBJ import and export through the file dialogs,
// the menu commands through the factory, the two-step continuation and the
// splat generation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "interaction/IAMoveTool.h"
#include "support/SplatFixtures.h"

namespace {

using interaction_test::CubeObj;

// These are the texts of the refusal boxes for a wrong import or export ending; Boxes() prefixes
// them with the box caption.
const char kWrongImport[] = "不能导入此类型文件!";
const char kWrongExport[] = "不能保存成此类型文件!";

// A command of another library as the workspace sees it: records what it was
// handed and how often it ran.
class FakeCommand : public CIACommand {
public:
    // Execute only counts, so running it changes no model; a test reads m_nRuns to see that the
    // workspace ran it exactly once.
    void Execute() override { ++m_nRuns; }
    int m_nRuns = 0;
    // Filled by WireFake from what the workspace hands over; m_bWired tells a wired command apart
    // from one that was only created.
    CommandInputs m_Inputs;
    bool m_bWired = false;
};

// The static cast holds only for commands made by a create function registered next to WireFake,
// which the tests here pair with FakeCommand or a subclass of it.
void WireFake(CIACommand* p, const CommandInputs& in) {
    auto* c = static_cast<FakeCommand*>(p);
    c->m_Inputs = in;
    c->m_bWired = true;
}

// Registers the fake for an ID for the test's lifetime.
class FakeRegistration {
public:
    // Saves the create and wire functions already registered for the ID before replacing them, so
    // the destructor can put them back; without a create function, Register<FakeCommand> supplies
    // one.
    explicit FakeRegistration(int nID, CMANCommandManager::CreateFunction pfnCreate = nullptr)
        : m_nID(nID),
          m_pfnCreate(CMANCommandManager::GetCreateFunction(nID)),
          m_pfnWire(CMANCommandManager::GetWireFunction(nID)) {
        if (pfnCreate)
            CMANCommandManager::RegisterCommand(nID, pfnCreate, WireFake);
        else
            CMANCommandManager::Register<FakeCommand>(nID, WireFake);
    }
    // Restores both saved functions, null ones included, so the fake does not leak into the next
    // case or test.
    ~FakeRegistration() { CMANCommandManager::RegisterCommand(m_nID, m_pfnCreate, m_pfnWire); }

private:
    int m_nID;
    CMANCommandManager::CreateFunction m_pfnCreate;
    CMANCommandManager::WireFunction m_pfnWire;
};

class WorkspaceTest : public interaction_test::SessionTest {
protected:
    // Joins caption and text with ": ", so an error box reads as its caption followed by one of
    // the texts above.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : platform::Headless().History())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
    // Takes the newest entry of the command history; dynamic_cast gives null when that entry is
    // not a fake, which the callers assert against.
    FakeCommand* LastKept() {
        const CDSList<CIACommand*>& history = m_Commands.GetCommandList();
        return dynamic_cast<FakeCommand*>(history.GetAt(history.Size() - 1));
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(WorkspaceTest, ImportAcceptsObjEndingsAndRefusesOthersKeepingTheModel) {
    // An all-uppercase ending is accepted; the loop then shows that a mixed-case ending, a
    // different ending and a name with no dot are each refused with one box, while the loaded
    // six-face model stays.
    Import("cube.OBJ", CubeObj());
    ASSERT_NE(Model(), nullptr);
    CBrepSolid* pModel = Model();
    EXPECT_TRUE(Boxes().empty());
    for (const char* name : {"cube.Obj", "cube.txt", "obj"}) {
        platform::Headless().ClearHistory();
        Import(name, CubeObj());
        EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("错误: ") + kWrongImport}) << name;
        EXPECT_EQ(Model(), pModel) << name;
        EXPECT_EQ(Model()->GetFaceList().Size(), 6);
    }
    // A cancelled file dialog leaves the model in place too.
    platform::HeadlessFileDialog().ScriptCancel();
    m_pWorkspace->ImportObj();
    EXPECT_EQ(Model(), pModel);
}

// The current directory is kept whole, however long its path.
TEST_F(WorkspaceTest, ImportReadsBesideTheObjAndRestoresTheCurrentDirectory) {
    const std::string folder = m_Dir.Name() + "/models";
    std::filesystem::create_directories(folder);
    fixtures::WriteTextFile(folder + "/cube.mtl", "newmtl red\nKd 1 0 0\n");
    fixtures::WriteTextFile(folder + "/cube.obj", std::string("mtllib cube.mtl\nusemtl red\n") + CubeObj());
    // Two folder levels of 90 characters each make the current directory long, so a shortened copy
    // of it would show up as a changed directory after the import.
    const std::string deep = m_Dir.Name() + "/" + std::string(90, 'd') + "/" + std::string(90, 'e');
    std::filesystem::create_directories(deep);
    platform::SetCurrentDirectory(deep);
    const std::string before = platform::GetCurrentDirectory();
    platform::HeadlessFileDialog().ScriptPath(folder + "/cube.obj");
    // Importing must leave the current directory as it found it; the material on the first face
    // shows that the .mtl beside the .obj was read even though the current directory is elsewhere.
    m_pWorkspace->ImportObj();
    EXPECT_EQ(platform::GetCurrentDirectory(), before);
    ASSERT_NE(Model(), nullptr);
    CMaterial* pMaterial = Model()->GetFaceList().GetAt(0)->m_Material;
    ASSERT_NE(pMaterial, nullptr);
}

// A file that cannot be read leaves the loaded model where it was.
TEST_F(WorkspaceTest, AnUnreadableFileKeepsTheModelWithAMessage) {
    Import("cube.obj", CubeObj());
    CBrepSolid* pModel = Model();
    // The dialog names a file that was never written, so reading fails and one box is shown.
    platform::HeadlessFileDialog().ScriptPath(m_Dir.Name() + "/missing.obj");
    m_pWorkspace->ImportObj();
    EXPECT_EQ(Model(), pModel);
    EXPECT_EQ(Model()->GetFaceList().Size(), 6);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(WorkspaceTest, ASecondImportReplacesTheModelAndNumbersFromZero) {
    Import("a.obj", CubeObj());
    // A single triangle replaces the cube: the root keeps one child, IDs restart with the first
    // vertex at 0, and the light list holds three entries afterwards.
    Import("b.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_EQ(m_pWorkspace->GetRoot()->GetChildren().Size(), 1);
    EXPECT_EQ(Model()->GetFaceList().Size(), 1);
    EXPECT_EQ(Model()->GetID(), 0xE0000000u);
    EXPECT_EQ(Model()->GetFaceList().GetAt(0)->GetID(), 0xC0000000u);
    EXPECT_EQ(Model()->GetVertexList().GetAt(0)->GetID(), 0u);
    EXPECT_EQ(m_pWorkspace->m_SceneManager.GetLightList().Size(), 3);
}

TEST_F(WorkspaceTest, ExportWritesIntoTheChosenFolderAndRefusesOtherEndings) {
    Import("cube.obj", CubeObj());
    const std::string folder = m_Dir.Name() + "/out";
    std::filesystem::create_directories(folder);
    // The current directory is the parent of the chosen folder, so a file written by bare name
    // would land at m_Dir/saved.obj, which the test checks is absent.
    platform::SetCurrentDirectory(m_Dir.Name());
    const std::string before = platform::GetCurrentDirectory();

    platform::HeadlessFileDialog().ScriptPath(folder + "/saved.obj");
    m_pWorkspace->ExportObj();
    EXPECT_EQ(platform::GetCurrentDirectory(), before);
    const std::string text = Read(folder + "/saved.obj");
    EXPECT_NE(text.find("g object1"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Name() + "/saved.obj"));

    // A mixed-case ending is refused with one box and no file.
    platform::HeadlessFileDialog().ScriptPath(folder + "/other.Obj");
    m_pWorkspace->ExportObj();
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("错误: ") + kWrongExport});
    EXPECT_FALSE(std::filesystem::exists(folder + "/other.Obj"));

    platform::Headless().ClearHistory();
    // None of the three VRML paths gets a file, and across them exactly one refusal box is shown.
    for (const char* name : {"/v.wrl", "/v.WRL", "/v.obj"}) {
        platform::HeadlessFileDialog().ScriptPath(folder + name);
        m_pWorkspace->ExportVrml();
        EXPECT_FALSE(std::filesystem::exists(folder + name));
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("错误: ") + kWrongExport});
}

// A folder that does not exist gets nothing: not the bare name in the current
// directory either, and the user is told which path could not be written.
TEST_F(WorkspaceTest, ExportIntoAMissingFolderWritesNothingAndSaysSo) {
    Import("cube.obj", CubeObj());
    platform::SetCurrentDirectory(m_Dir.Name());
    const std::string before = platform::GetCurrentDirectory();
    // One missing folder sits inside the test directory and one at the filesystem root; each gets
    // one box, titled with the application name, that quotes the full path, and neither the path
    // nor the bare name in the current directory gets a file.
    for (const std::string& path : {m_Dir.Name() + "/missing/x.obj", std::string("/nonexistent_dir/x.obj")}) {
        platform::Headless().ClearHistory();
        platform::HeadlessFileDialog().ScriptPath(path);
        m_pWorkspace->ExportObj();
        EXPECT_EQ(Boxes(), std::vector<std::string>{platform::ApplicationTitle() + ": 无法写入 " + path + "!"}) << path;
        EXPECT_EQ(platform::GetCurrentDirectory(), before) << path;
        EXPECT_FALSE(std::filesystem::exists(m_Dir.Name() + "/x.obj")) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    EXPECT_EQ(Model()->GetFaceList().Size(), 6);
}

// For each menu action, the fake is registered under its ID and the action runs; the newest
// history entry must be that fake, run once and wired with the workspace's managers, the view and
// the ratio, mode or element type of the case.
TEST_F(WorkspaceTest, EachMenuCommandRunsOnceIntoTheHistoryWithItsInputs) {
    struct Case {
        const char* name;
        int nID;
        void (*run)(CWorkspace&);
        float fRatio;
        int nMode;
        unsigned int nType;
    };
    const Case cases[] = {
        {"Loop", 0x4000001, [](CWorkspace& w) { w.LoopSubdivide(); }, 0, 0, 0},
        {"adaptive", 0x4000002, [](CWorkspace& w) { w.AdaptiveSubdivide(); }, 0, 0, 0},
        {"projection", 0x6000001, [](CWorkspace& w) { w.ProjectionSampling(); }, 0, 0, 0},
        {"initial mesh", 0x6000002, [](CWorkspace& w) { w.BuildInitialMesh(); }, 0, 0, 0},
        {"hierarchical", 0x6000003, [](CWorkspace& w) { w.HierarchicalSubdivision(); }, 0, 0, 0},
        {"incremental", 0x6000004, [](CWorkspace& w) { w.IncrementalConnection(); }, 0, 0, 0},
        {"two-step", 0x6000006, [](CWorkspace& w) { w.TwoStepCorrespondence(); }, 0, 0, 0},
        {"energy", 0x6000007, [](CWorkspace& w) { w.EnergyFunction(); }, 0, 0, 0},
        {"20%", 0x6000008, [](CWorkspace& w) { w.Simplify(0.8f); }, 0.8f, 0, 0},
        {"Optimize 3", 0x6000009, [](CWorkspace& w) { w.Optimize(3); }, 0, 3, 0},
        {"material", 0x8000001, [](CWorkspace& w) { w.SetMaterial(); }, 0, 0, 0xE0000000u},
    };
    for (const Case& c : cases) {
        FakeRegistration fake(c.nID);
        // Counted per case because kept commands pile up in the history across the loop.
        const int nBefore = m_Commands.GetCount();
        c.run(*m_pWorkspace);
        ASSERT_EQ(m_Commands.GetCount(), nBefore + 1) << c.name;
        FakeCommand* p = LastKept();
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->m_nRuns, 1) << c.name;
        EXPECT_TRUE(p->m_bWired) << c.name;
        EXPECT_EQ(p->m_Inputs.pElementManager, &m_pWorkspace->m_ElementManager) << c.name;
        EXPECT_EQ(p->m_Inputs.pSceneManager, &m_pWorkspace->m_SceneManager) << c.name;
        EXPECT_EQ(p->m_Inputs.pView, &m_View) << c.name;
        EXPECT_EQ(p->m_Inputs.fRatio, c.fRatio) << c.name;
        EXPECT_EQ(p->m_Inputs.nMode, c.nMode) << c.name;
        EXPECT_EQ(p->m_Inputs.nElementType, c.nType) << c.name;
    }
    // 0.8f widened to double is 0.800000011920929, so fRatio is compared against the float value,
    // not against the double 0.8.
    EXPECT_EQ(static_cast<double>(0.8f), 0.800000011920929);
}

TEST_F(WorkspaceTest, CommandsNotYetRegisteredAnswerWithTheMessageOnly) {
    // Registering a null create function stands for a command with no library yet: each action
    // must show one box and keep nothing.
    for (int nID : {0x4000001, 0x6000006, 0x6000008, 0x8000001}) {
        CMANCommandManager::CreateFunction saved = CMANCommandManager::GetCreateFunction(nID);
        CMANCommandManager::WireFunction savedWire = CMANCommandManager::GetWireFunction(nID);
        CMANCommandManager::RegisterCommand(nID, nullptr);
        platform::Headless().ClearHistory();
        if (nID == 0x4000001) m_pWorkspace->LoopSubdivide();
        if (nID == 0x6000006) m_pWorkspace->TwoStepCorrespondence();
        if (nID == 0x6000008) m_pWorkspace->Simplify(0.5f);
        if (nID == 0x8000001) m_pWorkspace->SetMaterial();
        // The saved functions are restored right after the action, before the next ID is tried.
        CMANCommandManager::RegisterCommand(nID, saved, savedWire);
        EXPECT_EQ(Boxes().size(), 1u) << std::hex << nID;
        EXPECT_EQ(m_Commands.GetCount(), 0);
    }
    EXPECT_EQ(m_pWorkspace->GetTwoStepCommand(), nullptr);
}

// The two-step operations are plain function pointers, so the captureless lambdas below record
// into this function-local static instead of capturing.
std::vector<std::string>& TwoStepCalls() {
    static std::vector<std::string> calls;
    return calls;
}

TEST_F(WorkspaceTest, TwoStepButtonsWorkOnlyOnTheTwoStepCommandOfThisModel) {
    CWorkspace::TwoStepOperations operations;
    operations.pfnRefineOnce = [](CIACommand*) { TwoStepCalls().push_back("refine"); };
    operations.pfnUpdateMesh = [](CIACommand*) { TwoStepCalls().push_back("update"); };
    operations.pfnRestoreMesh = [](CIACommand*) { TwoStepCalls().push_back("restore"); };
    // Registration is static and outlives the test, so it is reset to an empty set at the end.
    CWorkspace::RegisterTwoStepOperations(operations);
    TwoStepCalls().clear();
    FakeRegistration fake(0x6000006);

    auto press = [&] {
        m_pWorkspace->TwoStepRefine();
        m_pWorkspace->TwoStepUpdate();
        m_pWorkspace->TwoStepRestore();
    };
    // Before any two-step correspondence has run, the buttons find no command and call nothing.
    press();
    EXPECT_TRUE(TwoStepCalls().empty());

    m_pWorkspace->TwoStepCorrespondence();
    // The command kept for the buttons is the one just added to the history.
    EXPECT_EQ(m_pWorkspace->GetTwoStepCommand(), LastKept());
    press();
    EXPECT_EQ(TwoStepCalls(), (std::vector<std::string>{"refine", "update", "restore"}));

    // Its model is gone after an import, and in a new workspace.
    Import("cube.obj", CubeObj());
    press();
    m_pWorkspace->TwoStepCorrespondence();
    Bind(std::make_unique<CWorkspace>());
    press();
    // No press reached an operation, either after the import or in the new workspace: the count
    // stays at the three from before.
    EXPECT_EQ(TwoStepCalls().size(), 3u);
    CWorkspace::RegisterTwoStepOperations(CWorkspace::TwoStepOperations());
}

// The adaptive subdivision rebuilds the model unless its dialog is
// cancelled; only a rebuild lets go of what pointed into the old model.
CWorkspace* g_pRebuilt = nullptr;

TEST_F(WorkspaceTest, AdaptiveSubdivisionThatRebuildsTheModelEndsAMoveInProgress) {
    Import("cube.obj", CubeObj());
    FakeRegistration twoStep(0x6000006);
    m_pWorkspace->TwoStepCorrespondence();

    {
        // A fake command leaves the model alone, as a cancelled dialog does, so the two-step
        // command survives.
        FakeRegistration cancelled(0x4000002);  // the dialog was cancelled
        m_pWorkspace->AdaptiveSubdivide();
        EXPECT_NE(m_pWorkspace->GetTwoStepCommand(), nullptr);
    }

    m_View.SetSelectionMode(kSelectSolid);
    // A move tool is pushed over the select tool and armed by a mouse move, so there is a move in
    // progress for the rebuild to end.
    m_Tools.PushTool(m_Tools.FindTool(tool::kMoveSolid));
    Move(10, 10);
    // The local class and the captureless create function cannot capture the workspace, so they
    // reach it through this global.
    g_pRebuilt = m_pWorkspace.get();
    class Rebuilding : public FakeCommand {
    public:
        void Execute() override {
            g_pRebuilt->m_SceneManager.Clear();
            g_pRebuilt->m_ElementManager.Clear();
        }
    };
    // Given a create function, FakeRegistration pairs it with WireFake, whose cast is valid
    // because Rebuilding derives from FakeCommand.
    FakeRegistration rebuilding(0x4000002, []() -> CIACommand* { return new Rebuilding; });
    m_pWorkspace->AdaptiveSubdivide();
    // After the rebuild, the two-step command is dropped and the move is ended, leaving the select
    // tool current.
    EXPECT_EQ(m_pWorkspace->GetTwoStepCommand(), nullptr);
    EXPECT_EQ(Current(), m_Tools.FindTool(tool::kSelect));
}

TEST_F(WorkspaceTest, SplatGenerationShowsTheSplatsEvenWhenTheirDisplayWasOff) {
    fixtures::SplatInputs in;
    // One 80 by 60 image with a marker at (40, 30) and an identity matrix is written into the test
    // directory, which becomes current so that AddSplatInScene reads from it.
    in.width = 80;
    in.height = 60;
    in.matrices.push_back(fixtures::IdentityMatrix16());
    in.images.push_back({fixtures::Marker(40, 30)});
    fixtures::WriteSplatInputs(m_Dir.Name(), in);
    platform::SetCurrentDirectory(m_Dir.Name());
    // The display bit cleared here must be set again by the generation.
    m_View.SetFlags(m_View.GetDisplayFlags() & ~0x20000u);
    m_pWorkspace->AddSplatInScene();
    EXPECT_TRUE(m_View.GetDisplayFlags() & 0x20000u);
    EXPECT_EQ(m_pWorkspace->m_SceneManager.GetSplatList().Size(), 1);
    // The generation is kept as one command; a second run adds a second splat rather than
    // replacing the first.
    EXPECT_EQ(m_Commands.GetCount(), 1);
    m_pWorkspace->AddSplatInScene();
    EXPECT_EQ(m_pWorkspace->m_SceneManager.GetSplatList().Size(), 2);
}

// Commands and the two-step steps edit the model in place, out of the
// element manager's sight: the workspace tells it after each one, so no
// drawing cache outlives the edit.
TEST_F(WorkspaceTest, EveryCommandAndTwoStepStepChangesTheModelRevision) {
    // Only the refine step is given an operation, and it does nothing, so any change of revision
    // comes from the workspace itself.
    CWorkspace::TwoStepOperations operations;
    operations.pfnRefineOnce = [](CIACommand*) {};
    CWorkspace::RegisterTwoStepOperations(operations);
    FakeRegistration simplify(0x6000008);
    FakeRegistration twoStep(0x6000006);
    CMANBrepElementManager& elements = m_pWorkspace->m_ElementManager;
    // Unary + turns each captureless lambda into a plain function pointer, so the braced list has
    // one element type.
    for (void (*run)(CWorkspace&) : {+[](CWorkspace& w) { w.Simplify(0.5f); },
                                      +[](CWorkspace& w) { w.TwoStepCorrespondence(); },
                                      +[](CWorkspace& w) { w.TwoStepRefine(); }}) {
        const uint64_t before = elements.GetModelRevision();
        run(*m_pWorkspace);
        EXPECT_NE(elements.GetModelRevision(), before);
    }
    CWorkspace::RegisterTwoStepOperations(CWorkspace::TwoStepOperations());
}

}  // namespace

// A headless program may destroy a workspace and the renderer it is bound to
// in either order, and may bind a second workspace before either goes: the
// one left never calls into the one gone (ASan and UBSan see any such call).
TEST(WorkspaceViewBinding, EitherMayGoFirst) {
    // For both destruction orders, SetView links both sides, and whichever is destroyed first
    // clears the survivor's pointer to it.
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view first" : "workspace first");
        auto view = std::make_unique<CGlint3DView>();
        auto workspace = std::make_unique<CWorkspace>();
        workspace->SetView(view.get());
        ASSERT_EQ(view->GetWorkspace(), workspace.get());
        if (viewFirst) {
            view.reset();
            EXPECT_EQ(workspace->GetView(), nullptr);
            workspace.reset();
        } else {
            workspace.reset();
            EXPECT_EQ(view->GetWorkspace(), nullptr);
            view.reset();
        }
    }

    // A, then B bound to the same renderer: A lets go of it at once.
    auto view = std::make_unique<CGlint3DView>();
    auto first = std::make_unique<CWorkspace>();
    auto second = std::make_unique<CWorkspace>();
    first->SetView(view.get());
    // Binding a second workspace to the same view unbinds the first at once, so destroying the
    // view later clears only the second's link.
    second->SetView(view.get());
    EXPECT_EQ(first->GetView(), nullptr);
    EXPECT_EQ(view->GetWorkspace(), second.get());
    view.reset();
    EXPECT_EQ(second->GetView(), nullptr);
    first.reset();
    second.reset();

    // A workspace moved to another renderer leaves the first one drawing nothing.
    auto one = std::make_unique<CGlint3DView>();
    auto other = std::make_unique<CGlint3DView>();
    auto workspace = std::make_unique<CWorkspace>();
    workspace->SetView(one.get());
    // Moving a workspace to another view clears the first view's link; destroying the workspace
    // then clears the second view's link.
    workspace->SetView(other.get());
    EXPECT_EQ(one->GetWorkspace(), nullptr);
    workspace.reset();
    EXPECT_EQ(other->GetWorkspace(), nullptr);
}
