#pragma once
// Moves the selected vertices, in selection order; (1, 1, 1) means along
// each vertex's normal, recomputed from the stored face normals.

#include "interaction/IAMoveCommand.h"

class CIAMoveVertexCommand : public CIAMoveCommand {
public:
    CIAMoveVertexCommand();
    ~CIAMoveVertexCommand() override;

protected:
    void CollectWalk(std::vector<Step>& walk) override;
};
