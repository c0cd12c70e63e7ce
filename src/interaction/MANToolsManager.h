#pragma once
// Creates the nine tools once, owns them, and keeps the stack of pushed tools
// whose top is the current tool. The view hands every mouse, key and cursor
// event to the forwarders, which pass it on to the current tool.

#include "interaction/IATool.h"
#include "math/DSList.h"

class CGlint3DView;
class CMANCommandManager;

class CMANToolsManager {
public:
    CMANToolsManager();
    explicit CMANToolsManager(CGlint3DView* pView);
    ~CMANToolsManager();
    CMANToolsManager(const CMANToolsManager&) = delete;
    CMANToolsManager& operator=(const CMANToolsManager&) = delete;

    void SetView(CGlint3DView* pView) { m_pView = pView; }
    void SetCommandManager(CMANCommandManager* pManager) { m_pCommandManager = pManager; }

    void CreateAllTools();
    CIATool* CreateTool(int nID);
    CIATool* FindTool(int nID);
    void PushTool(CIATool* pTool);
    CIATool* PopTool();
    void ActivateTool(int nID);
    CIATool* GetCurrentTool() const { return m_pCurrentTool; }
    const CDSList<CIATool*>& GetToolStack() const { return m_ToolStack; }

    void OnLButtonDown(int x, int y, unsigned int nFlags);
    void OnLButtonUp(int x, int y, unsigned int nFlags);
    void OnRButtonDown(int x, int y, unsigned int nFlags);
    void OnRButtonUp(int x, int y, unsigned int nFlags);
    void OnMouseMove(int x, int y, unsigned int nFlags);
    void OnKeyDown(unsigned int nChar, unsigned int nFlags);
    void OnKeyUp(unsigned int nChar, unsigned int nFlags);
    void OnReservedEvent(int a, int b, int c);
    void OnSetCursor();

    // The bound workspace's model was replaced or a new workspace was bound:
    // every tool drops what points into the old model (a move in progress is
    // dropped and its tool popped, the select tool forgets its last pick and
    // picks in the new scene).
    void OnModelReplaced();

private:
    CIATool* m_pCurrentTool;
    CDSList<CIATool*> m_ToolStack;
    CDSList<CIATool*> m_ToolList;
    CGlint3DView* m_pView;
    CMANCommandManager* m_pCommandManager;
};
