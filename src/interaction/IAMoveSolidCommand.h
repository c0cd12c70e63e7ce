#pragma once
// Moves every vertex of the selected solids along the direction; (1, 1, 1)
// is taken as it stands, solids have no normal to move along.

#include "interaction/IAMoveCommand.h"

class CIAMoveSolidCommand : public CIAMoveCommand {
public:
    CIAMoveSolidCommand();
    ~CIAMoveSolidCommand() override;

protected:
    void CollectWalk(std::vector<Step>& walk) override;
};
