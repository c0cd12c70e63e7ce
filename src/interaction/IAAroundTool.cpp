/*
 * Turns mouse motion into the look-around command's angle deltas by scaling the pixel offsets from
 * the tool's last cursor position into degrees.
 */
#include "interaction/IAAroundTool.h"

#include "interaction/IAAroundCommand.h"

CIAAroundTool::CIAAroundTool() = default;

CIAAroundTool::CIAAroundTool(int nUnused) : CIAViewTool(nUnused) {}

CIAAroundTool::~CIAAroundTool() = default;

// At 0.4 degrees per pixel, 10 pixels right of m_nLastX gives an azimuth delta of 4; the y
// difference is reversed, so a smaller y raises the elevation.
void CIAAroundTool::SetDeltas(int x, int y) {
    auto* pCommand = static_cast<CIAAroundCommand*>(m_pCommand);
    pCommand->SetDeltaX(static_cast<double>(x - m_nLastX) * 0.4);
    pCommand->SetDeltaY(static_cast<double>(m_nLastY - y) * 0.4);
}
