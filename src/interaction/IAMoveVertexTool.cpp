/*
 * Supplies the vertex-move command ID that the shared move tool's Begin creates.
 */
#include "interaction/IAMoveVertexTool.h"

#include "interaction/IACommand.h"

CIAMoveVertexTool::CIAMoveVertexTool() = default;

CIAMoveVertexTool::~CIAMoveVertexTool() = default;

int CIAMoveVertexTool::GetCommandID() const { return cmd::kMoveVertex; }
