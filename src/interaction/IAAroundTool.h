/*
 * Gives the generic view tool the look-around command ID and its cursor: a resource cursor file,
 * with a standard cross cursor returned as the fallback.
 */
#pragma once
// Look-around tool: dragging turns the view about the fixed eye.

#include "interaction/IACommand.h"
#include "interaction/IAViewTool.h"

class CIAAroundTool : public CIAViewTool {
public:
    CIAAroundTool();
    explicit CIAAroundTool(int nUnused);
    ~CIAAroundTool() override;

    int GetCommandID() const override { return cmd::kAround; }

protected:
    void SetDeltas(int x, int y) override;
    const char* GetCursorFile() const override { return "res\\Around.CUR"; }
    platform::StandardCursor GetFallbackCursor() const override {
        return platform::StandardCursor::Cross;
    }
};
