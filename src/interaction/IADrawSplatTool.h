#pragma once
// Draws splats with the mouse: a left-button drag shows a rubber band from
// the press to the cursor, and the release appends the splat. The tool stays
// current, so several splats can be drawn one after another.
//
// States: 1 ready, 2 dragging.

#include "interaction/IATool.h"

class CIADrawSplatCommand;

class CIADrawSplatTool : public CIATool {
public:
    CIADrawSplatTool();
    ~CIADrawSplatTool() override;

    void Begin() override;
    void End() override;
    void OnLButtonDown(int x, int y, unsigned int nFlags) override;
    void OnLButtonUp(int x, int y, unsigned int nFlags) override;
    void OnMouseMove(int x, int y, unsigned int nFlags) override;
    void OnModelReplaced() override;

    int GetState() const { return m_nState; }

private:
    CIADrawSplatCommand* m_pCommand;
    int m_nState;
    int m_nStartX;
    int m_nStartY;
};
