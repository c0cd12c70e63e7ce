/*
 * Ties the generic move tool to the face-move command ID.
 */
#include "interaction/IAMoveFaceTool.h"

#include "interaction/IACommand.h"

CIAMoveFaceTool::CIAMoveFaceTool() = default;

CIAMoveFaceTool::~CIAMoveFaceTool() = default;

int CIAMoveFaceTool::GetCommandID() const { return cmd::kMoveFace; }
