#pragma once
// Pan tool: dragging moves eye and centre so that the model follows the cursor.

#include "interaction/IACommand.h"
#include "interaction/IAViewTool.h"

class CIAMoveViewTool : public CIAViewTool {
public:
    CIAMoveViewTool();
    explicit CIAMoveViewTool(int nUnused);
    ~CIAMoveViewTool() override;

    int GetCommandID() const override { return cmd::kMoveView; }

protected:
    void SetDeltas(int x, int y) override;
    const char* GetCursorFile() const override { return "res\\Move.CUR"; }
    platform::StandardCursor GetFallbackCursor() const override {
        return platform::StandardCursor::Hand;
    }
};
