#pragma once
// Base of every tool. A tool turns the view's mouse and key events into
// commands: it obtains its command from the command factory when it becomes
// current (Begin), feeds and executes it from the events, and gives it up
// when it stops being current (End). The tools manager owns the tools and
// calls these slots on the current tool.

class CGlint3DView;
class CMANCommandManager;
class CMANToolsManager;

class CIATool {
public:
    CIATool();
    explicit CIATool(int nUnused);
    virtual ~CIATool();
    CIATool(const CIATool&) = delete;
    CIATool& operator=(const CIATool&) = delete;

    virtual void Begin();
    virtual void End();
    // x, y: client pixels, origin top left, y downwards; nFlags: the
    // message's button and key state.
    virtual void OnLButtonDown(int x, int y, unsigned int nFlags);
    virtual void OnLButtonUp(int x, int y, unsigned int nFlags);
    virtual void OnRButtonDown(int x, int y, unsigned int nFlags);
    virtual void OnRButtonUp(int x, int y, unsigned int nFlags);
    virtual void OnMouseMove(int x, int y, unsigned int nFlags);
    virtual void OnKeyDown(unsigned int nChar, unsigned int nFlags);
    // An event hook that no window message raises.
    virtual void OnReservedEvent(int a, int b, int c);
    virtual void OnSetCursor();
    // The workspace's model was replaced (import, rebuild, new workspace):
    // drop whatever points into the old model and take the new scene from
    // the renderer. Called by the tools manager on every tool.
    virtual void OnModelReplaced();

    void SetID(int nID) { m_nID = nID; }
    int GetID() const { return m_nID; }
    void SetView(CGlint3DView* pView) { m_pView = pView; }
    CGlint3DView* GetView() const { return m_pView; }
    void SetCommandManager(CMANCommandManager* pManager) { m_pCommandManager = pManager; }
    void SetToolsManager(CMANToolsManager* pManager) { m_pToolsManager = pManager; }

    // Draws the whole frame now.
    void Redraw();
    // World units per pixel of dragging: |centre - eye| / (far * 6).
    double DragScale() const;

protected:
    int m_nID;
    CGlint3DView* m_pView;
    CMANCommandManager* m_pCommandManager;
    CMANToolsManager* m_pToolsManager;
};

// Tool IDs: group 4 camera tools, 5 select and splat drawing, 6 move tools.
namespace tool {
constexpr int kMoveView = 0x4000001;  // pan
constexpr int kZoom = 0x4000002;
constexpr int kOrbit = 0x4000003;
constexpr int kAround = 0x4000004;    // look around
constexpr int kSelect = 0x5000001;
constexpr int kDrawSplat = 0x5000006;
constexpr int kMoveVertex = 0x6000001;
constexpr int kMoveFace = 0x6000003;
constexpr int kMoveSolid = 0x6000004;
}  // namespace tool
