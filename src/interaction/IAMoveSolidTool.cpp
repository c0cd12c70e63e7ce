/*
 * Supplies the solid-move command ID that the shared move tool's Begin creates.
 */
#include "interaction/IAMoveSolidTool.h"

#include "interaction/IACommand.h"

CIAMoveSolidTool::CIAMoveSolidTool() = default;

CIAMoveSolidTool::~CIAMoveSolidTool() = default;

int CIAMoveSolidTool::GetCommandID() const { return cmd::kMoveSolid; }
