/*
 * Sends file dialog calls to the installed provider or, when none is installed, to the process's
 * single headless provider. The Open and Save shorthands build a request and pass it through
 * RunFileDialog. The headless provider records each request, takes the next scripted answer, makes
 * it absolute and prints the outcome to stdout.
 */
#include "platform/FileDialog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

FileDialogProvider*& CurrentProvider()
{
    // Not owned; a reference to the pointer is returned so that SetFileDialogProvider can assign
    // through it.
    static FileDialogProvider* provider = nullptr;
    return provider;
}

FileDialogProvider& Active()
{
    FileDialogProvider* provider = CurrentProvider();
    // The null check runs on every call, so setting null brings the headless provider back at
    // once.
    return provider ? *provider : HeadlessFileDialog();
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // On error the path is returned unchanged; the result is not normalised, so "a/../b" keeps its
    // dots.
    return error ? path : full.string();
}

}  // namespace

FileDialogProvider* SetFileDialogProvider(FileDialogProvider* provider)
{
    FileDialogProvider* previous = CurrentProvider();
    CurrentProvider() = provider;
    return previous;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request)
{
    return Active().Run(request);
}

std::optional<std::string> OpenFileDialog(const std::string& defaultExtension,
                                          const std::string& filter, const std::string& title,
                                          unsigned flags, const std::string& initialName)
{
    // The braces follow the member order (mode, defaultExtension, filter, initialName, title,
    // flags), not the order of the parameters.
    return RunFileDialog({FileDialogMode::Open, defaultExtension, filter, initialName, title, flags});
}

std::optional<std::string> SaveFileDialog(const std::string& defaultExtension,
                                          const std::string& filter, const std::string& title,
                                          unsigned flags, const std::string& initialName)
{
    return RunFileDialog({FileDialogMode::Save, defaultExtension, filter, initialName, title, flags});
}

std::optional<std::string> HeadlessFileDialogs::Run(const FileDialogRequest& request)
{
    // Every request is recorded, including ones that end cancelled because the script is empty.
    m_History.push_back(request);
    std::optional<std::string> answer;
    if (!m_Answers.empty()) {
        answer = m_Answers.front();
        m_Answers.pop_front();
    }
    // A scripted cancel and an empty scripted path both give nullopt, so ScriptPath("") reads as a
    // cancel.
    if (answer && !answer->empty())
        answer = Absolute(*answer);
    else
        answer.reset();  // an empty name is no choice
    std::fprintf(stdout, "[FileDialog] %s: %s\n", request.title.c_str(),
                 answer ? answer->c_str() : "cancelled");
    // Flushing keeps the line in order with other output when stdout is a pipe or a file.
    std::fflush(stdout);
    return answer;
}

HeadlessFileDialogs& HeadlessFileDialog()
{
    static HeadlessFileDialogs headless;
    return headless;
}

}  // namespace platform
