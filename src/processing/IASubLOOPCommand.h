#pragma once
// One step of Loop subdivision of the model, in place: every edge is split at
// its edge point, every vertex moves to its vertex point and every face is cut
// into its corner triangles and a middle face. The model as it was before
// stays behind as a hidden copy in a new leaf at the end of the root's
// children.

#include "processing/IASubCommand.h"

class CIASubLOOPCommand : public CIASubCommand {
public:
    CIASubLOOPCommand();
    ~CIASubLOOPCommand() override;

    void Execute() override;
    void Undo() override;

private:
    void KeepHiddenCopy(CBrepSolid* model);
};
