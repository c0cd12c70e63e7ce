#pragma once
// The process's current directory. The fixed relative data paths resolve
// against it, and the import and export file dialogs may change it, so the
// callers save it before and restore it after (CurrentDirectoryGuard).
// Paths of any length are kept whole.

#include <string>

namespace platform {

// The current directory as an absolute path; empty when it cannot be read
// (for example when it has been removed).
std::string GetCurrentDirectory();

// Makes path the current directory; false (nothing changed) when it cannot.
bool SetCurrentDirectory(const std::string& path);

// Saves the current directory on construction and sets it back when the
// scope ends, however the scope is left.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

    const std::string& Saved() const { return m_Saved; }

private:
    std::string m_Saved;
};

}  // namespace platform
