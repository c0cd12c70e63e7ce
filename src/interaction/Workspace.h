#pragma once
// The container of the model: the scene manager and the B-rep element
// manager, held by value, and the renderer, command manager and tools manager
// it is bound to. The document owns one workspace at a time; the renderer
// walks the model through it. Every model command of the menus is one
// operation here: it creates the command through the factory, hands it the
// managers, the renderer or its parameter, executes it, hands it to the
// history and redraws.

#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

class CGlint3DView;
class CIACommand;
class CMANCommandManager;
class CMANToolsManager;
class CSceneGroup;

class CWorkspace {
public:
    // The two-step command's continuation, supplied by the library that holds
    // the command class (see RegisterTwoStepOperations).
    struct TwoStepOperations {
        void (*pfnRefineOnce)(CIACommand*) = nullptr;
        void (*pfnUpdateMesh)(CIACommand*) = nullptr;
        void (*pfnRestoreMesh)(CIACommand*) = nullptr;
        // Whether the command's run went through (a refused run leaves
        // nothing to continue); none registered: every run did.
        bool (*pfnWentThrough)(const CIACommand*) = nullptr;
    };

    CWorkspace();
    // Unbinds itself from a renderer that still draws it.
    ~CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    // ---- Binding (the view, when it binds a workspace) ----
    // Binds the renderer both ways, so that it draws this model.
    void SetView(CGlint3DView* view);
    CGlint3DView* GetView() const { return m_pView; }
    // The renderer goes or draws another workspace: this one lets go of it
    // without calling into it.
    void ForgetView() { m_pView = nullptr; }
    void SetCommandManager(CMANCommandManager* commandManager) { m_pCommandManager = commandManager; }
    CMANCommandManager* GetCommandManager() const { return m_pCommandManager; }
    // The tools whose commands point into the model; told when it is replaced.
    void SetToolsManager(CMANToolsManager* toolsManager) { m_pToolsManager = toolsManager; }
    CMANToolsManager* GetToolsManager() const { return m_pToolsManager; }

    // Empties the scene (lights and splats stay) and the element manager
    // (the material library stays), then the model-replaced path.
    void Clear();
    // The same before an OBJ import.
    void ClearForImport();
    // Everything that pointed into the previous model lets go of it: the
    // kept incremental-connection and two-step commands, the renderer's
    // new-mesh overlay and hover list, the selection, the select tool's last
    // pick and a move in progress (dropped, its tool popped).
    void OnModelReplaced();

    CMANSceneManager* GetSceneManager() { return &m_SceneManager; }
    CSceneGroup* GetRoot() { return m_SceneManager.GetRoot(); }
    CMANBrepElementManager* GetElementManager() { return &m_ElementManager; }

    // One full frame through the bound renderer.
    void Redraw();

    // ---- File exchange ----
    // Open dialog, then a name ending in ".obj" or ".OBJ" replaces the model
    // by the file's; the OBJ's folder is the current directory while the file
    // and the materials and pictures it names are read. No redraw.
    void ImportObj();
    // Save dialog, then the visible solids are written to a name ending in
    // ".obj" or ".OBJ", in the folder chosen. No redraw.
    void ExportObj();
    // Save dialog and name test for VRML; writes nothing.
    void ExportVrml();

    // ---- Menu commands ----
    void LoopSubdivide();
    void AdaptiveSubdivide();
    void ProjectionSampling();
    void BuildInitialMesh();
    void HierarchicalSubdivision();
    void IncrementalConnection();
    void TwoStepCorrespondence();
    void EnergyFunction();
    // fRatio: the share of the faces removed ("20%" passes 0.8).
    void Simplify(float fRatio);
    // nMode: 1, 2 or 3.
    void Optimize(int nMode);
    void SetMaterial();
    // Splats from the marked images of data\man\; switches the splat display on.
    void AddSplatInScene();

    // ---- Two-step continuation (toolbar buttons); nothing happens until a
    // two-step command has run on this workspace's model ----
    void TwoStepRefine();
    void TwoStepRestore();
    void TwoStepUpdate();

    CIACommand* GetIncrementalCommand() const { return m_pIncrementalCommand; }
    CIACommand* GetTwoStepCommand() const { return m_pTwoStepCommand; }
    // The buttons have something to continue: the last two-step run in this
    // workspace went through.
    bool CanContinueTwoStep() const;

    // Process-wide, like the factory's registration.
    static void RegisterTwoStepOperations(const TwoStepOperations& operations);

private:
    // Create, wire, (before) execute, keep in the history. Returns the
    // command, or null when the factory has none (nothing else happens then).
    CIACommand* RunCommand(int nID, float fRatio = 0.0f, int nMode = 0,
                           unsigned int nElementType = 0, void (*pfnBefore)(CWorkspace&) = nullptr);
    void ContinueTwoStep(void (*pfnOperation)(CIACommand*));

    CMANCommandManager* m_pCommandManager = nullptr;
    CGlint3DView* m_pView = nullptr;

public:
    CMANSceneManager m_SceneManager;
    CMANBrepElementManager m_ElementManager;

private:
    // Not owned: the history owns them.
    CIACommand* m_pIncrementalCommand = nullptr;
    CIACommand* m_pTwoStepCommand = nullptr;
    CMANToolsManager* m_pToolsManager = nullptr;
};
