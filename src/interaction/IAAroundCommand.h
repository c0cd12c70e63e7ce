#pragma once
// Camera command: turns the viewing direction about the fixed eye; deltas are azimuth and elevation in degrees.

#include "interaction/IAViewCommand.h"

class CIAAroundCommand : public CIAViewCommand {
public:
    CIAAroundCommand();
    ~CIAAroundCommand() override;

    void SetDeltaX(double dDelta) { m_dDeltaX = dDelta; }
    void SetDeltaY(double dDelta) { m_dDeltaY = dDelta; }

    void Execute() override;
    void Undo() override;
    void Reserved1() override;
    void Reserved2() override;

private:
    double m_dDeltaX;
    double m_dDeltaY;
};
