#pragma once
// Camera command: turns the viewing direction about the fixed eye; deltas are azimuth and elevation in degrees.

#include "interaction/IAViewDragCommand.h"

class CIAAroundCommand : public CIAViewDragCommand {
public:
    CIAAroundCommand();
    ~CIAAroundCommand() override;

    void Execute() override;
    void Undo() override;
    void Reserved1() override;
    void Reserved2() override;
};
