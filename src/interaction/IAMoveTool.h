#pragma once
// Common behaviour of the three move tools. Pushed over the select tool by a
// context-menu entry with a direction; horizontal mouse motion then moves the
// selection step by step; a left click confirms the move into the history, a
// right click undoes it; either pops the tool, and so does a left click
// before any step.
//
// States: 0 idle, 1 armed (current, no step yet), 3 dragging.

#include "interaction/IATool.h"
#include "math/kzVec3d.h"

class CIAMoveCommand;

class CIAMoveTool : public CIATool {
public:
    CIAMoveTool();
    ~CIAMoveTool() override;

    void SetDirection(kzVec3d direction) { m_Direction = direction; }

    void Begin() override;
    void End() override;
    void OnLButtonDown(int x, int y, unsigned int nFlags) override;
    void OnRButtonDown(int x, int y, unsigned int nFlags) override;
    void OnMouseMove(int x, int y, unsigned int nFlags) override;
    void OnModelReplaced() override;

    int GetState() const { return m_nState; }
    CIAMoveCommand* GetCommand() const { return m_pCommand; }
    virtual int GetCommandID() const = 0;

private:
    void DropCommand();

    int m_nState;
    kzVec3d m_Direction;
    int m_nLastX;
    CIAMoveCommand* m_pCommand;
};
