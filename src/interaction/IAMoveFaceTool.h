#pragma once
// Move tool for the selected faces.

#include "interaction/IAMoveTool.h"

class CIAMoveFaceTool : public CIAMoveTool {
public:
    CIAMoveFaceTool();
    ~CIAMoveFaceTool() override;

    int GetCommandID() const override;
};
