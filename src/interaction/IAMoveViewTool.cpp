/*
 * Pan tool: turns each drag step into the move-view command's deltas, 0.0125 per pixel.
 */
#include "interaction/IAMoveViewTool.h"

#include "interaction/IAMoveViewCommand.h"

CIAMoveViewTool::CIAMoveViewTool() = default;

CIAMoveViewTool::CIAMoveViewTool(int nUnused) : CIAViewTool(nUnused) {}

CIAMoveViewTool::~CIAMoveViewTool() = default;

void CIAMoveViewTool::SetDeltas(int x, int y) {
    auto* pCommand = static_cast<CIAMoveViewCommand*>(m_pCommand);
    // The signs make the model follow the cursor: an 80-pixel drag to the right gives DeltaX -1.
    pCommand->SetDeltaX(static_cast<double>(m_nLastX - x) * 0.0125);
    pCommand->SetDeltaY(static_cast<double>(y - m_nLastY) * 0.0125);
}
