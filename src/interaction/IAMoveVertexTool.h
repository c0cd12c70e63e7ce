#pragma once
// Move tool for the selected vertexs.

#include "interaction/IAMoveTool.h"

class CIAMoveVertexTool : public CIAMoveTool {
public:
    CIAMoveVertexTool();
    ~CIAMoveVertexTool() override;

    int GetCommandID() const override;
};
