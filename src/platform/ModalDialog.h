#pragma once
// Modal dialogs, standing in for the framework's CDialog::DoModal.
//
// A dialog class of the program derives from ModalDialog, holds its fields
// (the values the dialog exchanges) and names its dialog resource ID. The
// installed provider runs it: the Qt backend maps the ID to a real dialog
// that reads and writes those fields; the headless provider runs what a test
// scripted. Either way the result is the original platform's code: kIdOk (1)
// or kIdCancel (2), from platform/DialogResult.h.

#include <cstdio>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/DialogResult.h"

namespace platform {

class ModalDialog {
public:
    explicit ModalDialog(int dialogId) : m_nDialogId(dialogId) {}
    virtual ~ModalDialog() = default;

    int DialogId() const { return m_nDialogId; }

    // Runs the dialog modally through the installed provider (RunModal).
    int DoModal();

private:
    int m_nDialogId;
};

class ModalDialogProvider {
public:
    virtual ~ModalDialogProvider() = default;
    // Shows dialog, returns when it closes, with the code that ended it.
    virtual int Run(ModalDialog& dialog) = 0;
};

// The provider used by RunModal; null restores the headless one. The caller
// keeps ownership. Returns the previous provider.
ModalDialogProvider* SetModalDialogProvider(ModalDialogProvider* provider);

int RunModal(ModalDialog& dialog);

// The headless provider: each run takes the next scripted handler, which may
// set the dialog's fields and returns the result. With nothing scripted the
// dialog is cancelled (kIdCancel). Every run prints
// "[ModalDialog] <id>: <result>" to stdout and is recorded.
class HeadlessModalDialogs : public ModalDialogProvider {
public:
    using Handler = std::function<int(ModalDialog&)>;

    struct Shown {
        int dialogId;
        int result;
    };

    int Run(ModalDialog& dialog) override;

    void Script(Handler handler) { m_Handlers.push_back(std::move(handler)); }
    void ScriptResult(int result)
    {
        Script([result](ModalDialog&) { return result; });
    }
    // A handler for one dialog class: a run of another class is cancelled
    // (with a line saying so), so a test scripted for the wrong dialog fails
    // visibly instead of writing into the wrong fields.
    template <class Dialog>
    void ScriptAs(std::function<int(Dialog&)> handler)
    {
        Script([handler = std::move(handler)](ModalDialog& dialog) {
            if (auto* typed = dynamic_cast<Dialog*>(&dialog))
                return handler(*typed);
            std::printf("[ModalDialog] %d: scripted for another dialog class\n", dialog.DialogId());
            return kIdCancel;
        });
    }

    std::size_t PendingScripts() const { return m_Handlers.size(); }
    const std::vector<Shown>& History() const { return m_History; }
    // Forgets the script and the history.
    void Reset();

private:
    std::deque<Handler> m_Handlers;
    std::vector<Shown> m_History;
};

// The process's headless provider, active while no other is installed.
HeadlessModalDialogs& HeadlessDialogs();

}  // namespace platform
