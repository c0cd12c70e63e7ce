#pragma once
// Camera command: pan along the screen's right and up directions; eye and centre move together.

#include "interaction/IAViewDragCommand.h"

class CIAMoveViewCommand : public CIAViewDragCommand {
public:
    CIAMoveViewCommand();
    ~CIAMoveViewCommand() override;

    void Execute() override;
    void Undo() override;
    void Reserved1() override;
    void Reserved2() override;
};
