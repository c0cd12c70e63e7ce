/*
 * Registers each reconstruction command class with the command manager under its command ID. Each
 * registration pairs the class with a wiring function that hands the new command the element
 * manager, the scene manager and the renderer taken from the inputs.
 */
#include "reconstruction/ReconstructionCommands.h"

#include "interaction/IACommand.h"
#include "interaction/MANCommandManager.h"
#include "reconstruction/IAProjectionCommand.h"
#include "reconstruction/IAReconstructionSmoothCommand.h"
#include "reconstruction/IAReconstructionCommand.h"
#include "reconstruction/IAReconstructionSmoothEnergyFunctionCommand.h"
#include "reconstruction/IAReconstructionSmoothTwoStepCommand.h"
#include "reconstruction/IASmoothCommand.h"

namespace {

// Every reconstruction command takes the element manager, the scene manager,
// then the renderer.
template <class T>
void WireWithView(CIACommand* command, const CommandInputs& inputs) {
    // The cast is valid because each registration pairs type T with WireWithView<T>, so the
    // manager only passes commands created as T.
    auto* c = static_cast<T*>(command);
    c->SetElementManager(inputs.pElementManager);
    c->SetSceneManager(inputs.pSceneManager);
    c->SetView(inputs.pView);
}

template <class T>
void RegisterWithView(int nID) {
    CMANCommandManager::Register<T>(nID, WireWithView<T>);
}

}  // namespace

void RegisterReconstructionCommands() {
    RegisterWithView<CIAProjectionCommand>(cmd::kProjection);
    RegisterWithView<CIAReconstructionSmoothCommand>(cmd::kIncremental);
    RegisterWithView<CIAReconstructionSmoothEnergyFunctionCommand>(cmd::kEnergyFunction);
    RegisterWithView<CIASmoothCommand>(cmd::kSmooth);
    RegisterWithView<CIAReconstructionSmoothTwoStepCommand>(cmd::kTwoStep);
    // The two-step command's continuation is registered through its own static call, directly
    // after the command itself.
    CIAReconstructionSmoothTwoStepCommand::RegisterContinuation();
    RegisterWithView<CIAReconstructionCommand>(cmd::kReconstruction);
}
