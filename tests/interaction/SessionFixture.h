#pragma once
// The view's side of the interaction without its window: a renderer drawing on
// a headless surface, the command manager, the tools manager with the select
// tool current, and a workspace bound to all three, as the view binds them.
// Mouse events go to the tools manager as the view forwards them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InteractionFixture.h"
#include "support/TempFolder.h"
#include "interaction/Glint3DView.h"
#include "interaction/MANCommandManager.h"
#include "interaction/MANToolsManager.h"
#include "interaction/Workspace.h"
#include "platform/CurrentDirectory.h"
#include "platform/EGLOffscreenSurface.h"
#include "platform/FileDialog.h"
#include "platform/HeadlessServices.h"
#include "platform/MessageBox.h"

namespace interaction_test {

// The unit cube with outward faces, as an OBJ file; an import normalises it
// to the cube from (-1, -1, -1) to (1, 1, 1).
inline const char* CubeObj() {
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n"
           "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

class SessionTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override {
        platform::ResetHeadlessServices();
        platform::Headless().ClearHistory();
        platform::HeadlessFileDialog().ClearScript();
        platform::HeadlessFileDialog().ClearHistory();
        std::string error;
        m_pSurface = platform::EGLOffscreenSurface::Create(kWidth, kHeight, &error);
        ASSERT_NE(m_pSurface, nullptr) << error;
        ASSERT_EQ(m_View.CreateContext(m_pSurface.get()), 0);
        m_View.InitGL();
        m_View.Resize(0, 0, kWidth, kHeight);
        m_Tools.SetView(&m_View);
        m_Tools.SetCommandManager(&m_Commands);
        Bind(std::make_unique<CWorkspace>());
        m_Tools.PushTool(m_Tools.FindTool(tool::kSelect));
    }

    void TearDown() override {
        m_pWorkspace.reset();
        m_View.DestroyContext();
    }

    // Binds a new workspace as the view does after File New.
    void Bind(std::unique_ptr<CWorkspace> workspace) {
        m_pWorkspace = std::move(workspace);
        m_pWorkspace->SetView(&m_View);
        m_pWorkspace->SetCommandManager(&m_Commands);
        m_pWorkspace->SetToolsManager(&m_Tools);
        m_pWorkspace->Clear();
    }

    // Writes an OBJ file into the scratch folder and imports it through the
    // scripted open dialog.
    void Import(const std::string& name, const std::string& text) {
        const std::string path = m_Dir.Name() + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
        platform::HeadlessFileDialog().ScriptPath(path);
        m_pWorkspace->ImportObj();
    }

    CBrepSolid* Model() {
        CDSList<CSceneNode*>& children = m_pWorkspace->GetRoot()->GetChildren();
        if (children.Size() == 0) return nullptr;
        return static_cast<CSceneLeaf*>(children.GetAt(0))->GetSolid();
    }

    CMANBrepElementManager& Elements() { return m_pWorkspace->m_ElementManager; }
    CCamera& Camera() { return *m_View.GetCamera(); }
    CIATool* Current() { return m_Tools.GetCurrentTool(); }

    // Mouse events as the view forwards them.
    void Move(int x, int y) { m_Tools.OnMouseMove(x, y, 0); }
    void Move(std::pair<int, int> p) { Move(p.first, p.second); }
    void LeftClick(int x, int y) {
        m_Tools.OnLButtonDown(x, y, 0);
        m_Tools.OnLButtonUp(x, y, 0);
    }
    void RightClick(int x, int y) {
        m_Tools.OnRButtonDown(x, y, 0);
        m_Tools.OnRButtonUp(x, y, 0);
    }
    // Drags with the left button from (x0, y0) to (x1, y1) in steps pixels.
    void Drag(int x0, int y0, int x1, int y1, int steps) {
        m_Tools.OnLButtonDown(x0, y0, 0);
        for (int i = 1; i <= steps; ++i)
            Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        m_Tools.OnLButtonUp(x1, y1, 0);
    }

    fixtures::TempFolder m_Dir;
    platform::CurrentDirectoryGuard m_Guard;
    std::unique_ptr<platform::EGLOffscreenSurface> m_pSurface;
    CGlint3DView m_View;
    CMANCommandManager m_Commands;
    CMANToolsManager m_Tools;
    std::unique_ptr<CWorkspace> m_pWorkspace;
};

}  // namespace interaction_test
