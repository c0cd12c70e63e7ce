/*
 * Turns vertical mouse motion into a zoom delta and ignores horizontal motion.
 */
#include "interaction/IAZoomTool.h"

#include "interaction/IAZoomCommand.h"

CIAZoomTool::CIAZoomTool() = default;

CIAZoomTool::CIAZoomTool(int nUnused) : CIAViewTool(nUnused) {}

CIAZoomTool::~CIAZoomTool() = default;

void CIAZoomTool::SetDeltas(int x, int y) {
    auto* pCommand = static_cast<CIAZoomCommand*>(m_pCommand);
    (void)x;
    // 30 pixels make one unit: last y 100 and new y 70 give +1.0, which moves the eye away.
    pCommand->SetDelta(static_cast<double>(m_nLastY - y) * (1.0 / 30.0));
}
