#pragma once
// The tool that is current after start-up: every mouse move picks the element
// under the cursor in the current selection mode and highlights it; a left
// click toggles that element in the selection; a right click opens the
// context menu of the mode.

#include "interaction/IATool.h"

class CIASelectCommand;
class CMANSceneManager;

class CIASelectTool : public CIATool {
public:
    // Context menu resource and its sub-menus by selection mode.
    static constexpr int kContextMenu = 139;
    static constexpr int kVertexMenu = 0;
    static constexpr int kFaceMenu = 2;
    static constexpr int kSolidMenu = 3;

    CIASelectTool();
    explicit CIASelectTool(int nUnused);
    ~CIASelectTool() override;

    void Begin() override;
    void End() override;
    void OnLButtonDown(int x, int y, unsigned int nFlags) override;
    void OnLButtonUp(int x, int y, unsigned int nFlags) override;
    void OnRButtonDown(int x, int y, unsigned int nFlags) override;
    void OnMouseMove(int x, int y, unsigned int nFlags) override;
    void OnKeyDown(unsigned int nChar, unsigned int nFlags) override;
    void OnModelReplaced() override;

    // Hands a new scene to the select command (after a new workspace).
    void SetSceneManager(CMANSceneManager* pSceneManager);

    int GetState() const { return m_nState; }
    CIASelectCommand* GetCommand() const { return m_pCommand; }

    // Pick type for a selection mode, and the context sub-menu (-1: none).
    static unsigned int PickTypeForMode(unsigned int nMode);
    static int ContextMenuForMode(unsigned int nMode);

private:
    int m_nState;
    CIASelectCommand* m_pCommand;
};
