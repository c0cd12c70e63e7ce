#pragma once
// Camera command: pan along the screen's right and up directions; eye and centre move together.

#include "interaction/IAViewCommand.h"

class CIAMoveViewCommand : public CIAViewCommand {
public:
    CIAMoveViewCommand();
    ~CIAMoveViewCommand() override;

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
