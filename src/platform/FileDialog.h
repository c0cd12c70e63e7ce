#pragma once
// Modal open and save file dialogs, standing in for the framework's file
// dialog. A request carries what the caller passes to the dialog; the result
// is the full path the user chose, or nothing when the dialog was cancelled.
//
// The GUI installs a provider that shows a real dialog; without one the
// headless provider answers from a script that the test fills (paths and
// cancels, in order) and cancels once the script is empty, so a test never
// blocks. Neither changes the current directory; callers that want the
// chosen folder as the current directory set it themselves.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class FileDialogMode { Open, Save };

// Option flags, with the original platform's values.
constexpr unsigned kOfnOverwritePrompt = 0x2;  // ask before replacing an existing file (save)
constexpr unsigned kOfnHideReadOnly = 0x4;     // no read-only check box

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    // Appended when the user types a name without an extension, e.g. ".mtx".
    std::string defaultExtension;
    // Pairs of description and patterns in the framework's form:
    // "Matrix File (*.mtx)|*.mtx||" (patterns of one entry separated by ';').
    std::string filter;
    std::string initialName;
    std::string title;
    unsigned flags = 0;
};

class FileDialogProvider {
public:
    virtual ~FileDialogProvider() = default;
    // The full path chosen, or nullopt when the dialog was cancelled.
    virtual std::optional<std::string> Run(const FileDialogRequest& request) = 0;
};

// The provider used by the calls below; null restores the headless one.
// The caller keeps ownership. Returns the previous provider.
FileDialogProvider* SetFileDialogProvider(FileDialogProvider* provider);

// Shows the dialog through the active provider.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request);

// Shorthands for the two modes.
std::optional<std::string> OpenFileDialog(const std::string& defaultExtension,
                                          const std::string& filter, const std::string& title,
                                          unsigned flags = kOfnHideReadOnly,
                                          const std::string& initialName = "");
std::optional<std::string> SaveFileDialog(const std::string& defaultExtension,
                                          const std::string& filter, const std::string& title,
                                          unsigned flags = kOfnHideReadOnly | kOfnOverwritePrompt,
                                          const std::string& initialName = "");

// The headless provider: prints "[FileDialog] <title>: <path>" or
// "[FileDialog] <title>: cancelled" to stdout, records the request and
// answers with the next scripted answer. A scripted path is returned as an
// absolute path (relative ones against the current directory), like the
// full path a real dialog gives.
class HeadlessFileDialogs : public FileDialogProvider {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override;

    void ScriptPath(const std::string& path) { m_Answers.push_back(path); }
    void ScriptCancel() { m_Answers.push_back(std::nullopt); }
    void ClearScript() { m_Answers.clear(); }
    std::size_t PendingAnswers() const { return m_Answers.size(); }

    const std::vector<FileDialogRequest>& History() const { return m_History; }
    void ClearHistory() { m_History.clear(); }

private:
    std::deque<std::optional<std::string>> m_Answers;
    std::vector<FileDialogRequest> m_History;
};

// The process's headless provider, active while no other is installed.
HeadlessFileDialogs& HeadlessFileDialog();

}  // namespace platform
