#pragma once
// The container of the model: the scene manager and the B-rep element
// manager, held by value, and the renderer and command manager it is bound
// to. The document owns one workspace at a time; the renderer walks the model
// through it.

#include "model/MANBrepElementManager.h"
#include "model/MANSceneManager.h"

class CGlint3DView;
class CMANCommandManager;
class CSceneGroup;

class CWorkspace {
public:
    CWorkspace();
    // Unbinds itself from a renderer that still draws it.
    ~CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    // Binds the renderer both ways, so that it draws this model.
    void SetView(CGlint3DView* view);
    CGlint3DView* GetView() const { return m_pView; }
    void SetCommandManager(CMANCommandManager* commandManager) { m_pCommandManager = commandManager; }
    CMANCommandManager* GetCommandManager() const { return m_pCommandManager; }

    // Empties the scene (lights and splats stay) and the element manager
    // (the material library stays). The renderer forgets what pointed into
    // the old model.
    void Clear();
    // The same before an OBJ import.
    void ClearForImport();

    CMANSceneManager* GetSceneManager() { return &m_SceneManager; }
    CSceneGroup* GetRoot() { return m_SceneManager.GetRoot(); }
    CMANBrepElementManager* GetElementManager() { return &m_ElementManager; }

    // One full frame through the bound renderer.
    void Redraw();

private:
    CMANCommandManager* m_pCommandManager = nullptr;
    CGlint3DView* m_pView = nullptr;

public:
    CMANSceneManager m_SceneManager;
    CMANBrepElementManager m_ElementManager;
};
