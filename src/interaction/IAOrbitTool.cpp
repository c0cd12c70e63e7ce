/*
 * Orbit tool: turns each drag step into the orbit command's deltas, 0.5 per pixel.
 */
#include "interaction/IAOrbitTool.h"

#include "interaction/IAOrbitCommand.h"

CIAOrbitTool::CIAOrbitTool() = default;

CIAOrbitTool::CIAOrbitTool(int nUnused) : CIAViewTool(nUnused) {}

CIAOrbitTool::~CIAOrbitTool() = default;

void CIAOrbitTool::SetDeltas(int x, int y) {
    auto* pCommand = static_cast<CIAOrbitCommand*>(m_pCommand);
    // A 10-pixel drag to the right gives DeltaX 5; an upward drag gives a positive DeltaY.
    pCommand->SetDeltaX(static_cast<double>(x - m_nLastX) * 0.5);
    pCommand->SetDeltaY(static_cast<double>(m_nLastY - y) * 0.5);
}
