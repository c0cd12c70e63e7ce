#pragma once
// Zoom tool: vertical dragging changes the eye's distance; moving up moves away.

#include "interaction/IACommand.h"
#include "interaction/IAViewTool.h"

class CIAZoomTool : public CIAViewTool {
public:
    CIAZoomTool();
    explicit CIAZoomTool(int nUnused);
    ~CIAZoomTool() override;

    int GetCommandID() const override { return cmd::kZoom; }

protected:
    void SetDeltas(int x, int y) override;
    const char* GetCursorFile() const override { return "res\\Zoom.CUR"; }
    platform::StandardCursor GetFallbackCursor() const override {
        return platform::StandardCursor::SizeNS;
    }
};
