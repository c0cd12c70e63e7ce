#pragma once
// Moves every corner of the selected faces: for each face in selection order,
// each loop, the start vertex of each half-edge. A vertex shared by several
// selected faces moves once per occurrence. (1, 1, 1) means along the face's
// stored normal.

#include "interaction/IAMoveCommand.h"

class CIAMoveFaceCommand : public CIAMoveCommand {
public:
    CIAMoveFaceCommand();
    ~CIAMoveFaceCommand() override;

protected:
    void CollectWalk(std::vector<Step>& walk) override;
};
