#pragma once
// The view: the one OpenGL window of the main frame. It owns the renderer,
// the tools manager and the command manager; it shows the renderer's frames
// on a QWindow with its own OpenGL context (embedded in the frame through a
// window container), forwards mouse, key and cursor events of its client
// area to the current tool, and handles the display switches, the tool and
// selection buttons, the lighting dialog and the context-menu moves.

#include <QWidget>

#include "gui/CmdTarget.h"
#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "interaction/MANToolsManager.h"
#include "platform/qt/QtGLWindow.h"

class CGemsurfDoc;
class CMANSceneManager;

class CGemsurfView : public QWidget, public CCmdTarget {
public:
    explicit CGemsurfView(CGemsurfDoc* document, QWidget* parent = nullptr);
    ~CGemsurfView() override;

    // Window creation: the OpenGL context and the first workspace; 0, or -1
    // when there is no context.
    int OnCreate();
    // After every File New and File Open.
    void OnInitialUpdate();
    // Before the window goes: releases the OpenGL context.
    void OnDestroy();
    // Draws a frame now.
    void OnDraw();

    // Binds the document's workspace to the renderer and the command
    // manager and clears it; the tools drop what pointed into the old model.
    void BindWorkspace();
    // Hands the select tool the scene it picks in.
    void BindSceneToSelectTool(CMANSceneManager* sceneManager);

    CGemsurfDoc* GetDocument() const { return m_pDocument; }
    platform::QtGLWindow* GLWindow() const { return m_pWindow; }
    CGlint3DView& GetGLView() { return m_GLView; }
    CMANCommandManager& GetCommandManager() { return m_CommandManager; }
    CMANToolsManager& GetToolsManager() { return m_ToolsManager; }

    // Frames drawn so far.
    int FrameCount() const { return m_nFrames; }

    // Display switches.
    void OnShowPoints() { m_GLView.TogglePoints(); }
    void OnShowWireframe() { m_GLView.ToggleWireframe(); }
    void OnFaceNormalMode() { m_GLView.ToggleFaceNormalMode(); }
    void OnVertexNormalMode() { m_GLView.ToggleVertexNormalMode(); }
    void OnShowTexture() { m_GLView.ShowTexture(); }
    void OnShowOctree() { m_GLView.ToggleOctree(); }
    void OnShowCloudNormals() { m_GLView.TogglePointNormals(); }
    void OnShowPointCloud() { m_GLView.TogglePointCloud(); }
    void OnShowProjectedPoints() { m_GLView.ToggleProjectedPoints(); }
    void OnShowProjectionLines() { m_GLView.ToggleProjectionLines(); }
    void OnShowNewMesh() { m_GLView.ToggleNewMesh(); }
    void OnShowOriginalModel() { m_GLView.ToggleOriginalModel(); }
    void OnShowSplats() { m_GLView.ToggleSplats(); }
    void OnShowGrid() { m_GLView.ToggleGrid(); }
    void OnShowAxes() { m_GLView.ToggleAxes(); }

    // Selection modes (empty the selection when the mode changes).
    void OnSelectMode(uint32_t mode);
    // A new modeless lighting dialog on the workspace's lights.
    void OnSetLighting();
    // Camera tools and the select tool (toolbar buttons).
    void OnActivateTool(int toolId);
    // A context-menu move: the move tool with its direction over the
    // current tool; (1, 1, 1) means along each element's normal.
    void OnMove(int toolId, double x, double y, double z);
    // The splat-drawing tool over the current tool (no entry carries it).
    void OnAddSplatsInModel();

protected:
    void OnSize(int cx, int cy);
    void OnMouse(platform::MouseEventKind kind, int x, int y, unsigned flags);
    void OnKey(bool down, unsigned nChar, unsigned flags);
    void OnSetCursor();

private:
    void MapCommands();
    void FlagSwitch(int id, void (CGemsurfView::*handler)(), uint32_t bit);

    CGemsurfDoc* m_pDocument;
    platform::QtGLWindow* m_pWindow;
    QWidget* m_pContainer;
    int m_nFrames = 0;
    bool m_bContext = false;
    bool m_bDestroyed = false;

    // Destroyed in reverse order: the history's commands, then the tools,
    // then the renderer.
    CGlint3DView m_GLView;
    CMANToolsManager m_ToolsManager;
    CMANCommandManager m_CommandManager;
};
