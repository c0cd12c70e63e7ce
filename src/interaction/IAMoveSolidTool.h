#pragma once
// Move tool for the selected solids.

#include "interaction/IAMoveTool.h"

class CIAMoveSolidTool : public CIAMoveTool {
public:
    CIAMoveSolidTool();
    ~CIAMoveSolidTool() override;

    int GetCommandID() const override;
};
