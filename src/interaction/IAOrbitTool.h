#pragma once
// Orbit tool: dragging moves the eye about the point looked at.

#include "interaction/IACommand.h"
#include "interaction/IAViewTool.h"

class CIAOrbitTool : public CIAViewTool {
public:
    CIAOrbitTool();
    explicit CIAOrbitTool(int nUnused);
    ~CIAOrbitTool() override;

    int GetCommandID() const override { return cmd::kOrbit; }

protected:
    void SetDeltas(int x, int y) override;
    const char* GetCursorFile() const override { return "res\\Orbit.CUR"; }
    platform::StandardCursor GetFallbackCursor() const override {
        return platform::StandardCursor::SizeAll;
    }
};
