#pragma once
// Camera command: changes the eye's distance from the saved centre, kept
// between the camera's near and far distances.

#include "interaction/IAViewCommand.h"

class CIAZoomCommand : public CIAViewCommand {
public:
    CIAZoomCommand();
    ~CIAZoomCommand() override;

    void SetDelta(double dDelta) { m_dDelta = dDelta; }

    void Execute() override;
    void Undo() override;
    void Reserved1() override;
    void Reserved2() override;

private:
    double m_dDelta;
};
