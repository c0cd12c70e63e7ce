#pragma once
// Camera command: turns the eye about the point looked at; the deltas are scaled by 0.1 per step.

#include "interaction/IAViewDragCommand.h"

class CIAOrbitCommand : public CIAViewDragCommand {
public:
    CIAOrbitCommand();
    ~CIAOrbitCommand() override;

    void Execute() override;
    void Undo() override;
    void Reserved1() override;
    void Reserved2() override;
};
