/*
 * Runs modal dialogs through one process-wide provider pointer: DoModal goes to RunModal, which
 * uses the installed provider or, while it is null, the headless one. The headless provider takes
 * scripted handlers first in, first out, and cancels when none is left.
 */
#include "platform/ModalDialog.h"

namespace platform {
namespace {

ModalDialogProvider*& CurrentProvider()
{
    static ModalDialogProvider* provider = nullptr;
    return provider;
}

}  // namespace

int ModalDialog::DoModal() { return RunModal(*this); }

ModalDialogProvider* SetModalDialogProvider(ModalDialogProvider* provider)
{
    ModalDialogProvider* previous = CurrentProvider();
    CurrentProvider() = provider;
    return previous;
}

int RunModal(ModalDialog& dialog)
{
    ModalDialogProvider* provider = CurrentProvider();
    return provider ? provider->Run(dialog) : HeadlessDialogs().Run(dialog);
}

int HeadlessModalDialogs::Run(ModalDialog& dialog)
{
    int result = kIdCancel;
    if (!m_Handlers.empty()) {
        // The handler is moved out and popped before it runs, so a nested dialog opened from
        // inside it takes the next scripted handler, not this one.
        Handler handler = std::move(m_Handlers.front());
        m_Handlers.pop_front();
        result = handler(dialog);
    }
    std::printf("[ModalDialog] %d: %d\n", dialog.DialogId(), result);
    std::fflush(stdout);
    m_History.push_back({dialog.DialogId(), result});
    return result;
}

void HeadlessModalDialogs::Reset()
{
    m_Handlers.clear();
    m_History.clear();
}

HeadlessModalDialogs& HeadlessDialogs()
{
    static HeadlessModalDialogs headless;
    return headless;
}

}  // namespace platform
