#include "processing/ProcessingCommands.h"

#include "interaction/IACommand.h"
#include "interaction/MANCommandManager.h"
#include "processing/IARefineMeshCommand.h"
#include "processing/IASimplifyCommand.h"
#include "processing/IASubAdaptiveCommand.h"
#include "processing/IASubLOOPCommand.h"

namespace {

// Both subdivision commands take the element manager, then the scene manager.
void WireSubdivision(CIACommand* command, const CommandInputs& inputs) {
    auto* sub = static_cast<CIASubCommand*>(command);
    sub->SetElementManager(inputs.pElementManager);
    sub->SetSceneManager(inputs.pSceneManager);
}

// The optimisation takes the element manager, the scene manager, then the mode.
void WireRefineMesh(CIACommand* command, const CommandInputs& inputs) {
    auto* refine = static_cast<CIARefineMeshCommand*>(command);
    refine->SetElementManager(inputs.pElementManager);
    refine->SetSceneManager(inputs.pSceneManager);
    refine->SetMode(inputs.nMode);
}

// The simplification takes the element manager, the scene manager, then the
// share of faces to remove.
void WireSimplify(CIACommand* command, const CommandInputs& inputs) {
    auto* simplify = static_cast<CIASimplifyCommand*>(command);
    simplify->SetElementManager(inputs.pElementManager);
    simplify->SetSceneManager(inputs.pSceneManager);
    simplify->SetRatio(inputs.fRatio);
}

}  // namespace

void RegisterProcessingCommands() {
    CMANCommandManager::Register<CIASubLOOPCommand>(cmd::kSubLoop, WireSubdivision);
    CMANCommandManager::Register<CIASubAdaptiveCommand>(cmd::kSubAdaptive, WireSubdivision);
    CMANCommandManager::Register<CIARefineMeshCommand>(cmd::kRefineMesh, WireRefineMesh);
    CMANCommandManager::Register<CIASimplifyCommand>(cmd::kSimplify, WireSimplify);
}
