#pragma once
// Camera command: turns the eye about the point looked at; the deltas are scaled by 0.1 per step.

#include "interaction/IAViewCommand.h"

class CIAOrbitCommand : public CIAViewCommand {
public:
    CIAOrbitCommand();
    ~CIAOrbitCommand() override;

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
