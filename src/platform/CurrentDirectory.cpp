#include "platform/CurrentDirectory.h"

#include <filesystem>
#include <system_error>

#include "platform/Debug.h"

namespace platform {

std::string GetCurrentDirectory()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool SetCurrentDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

CurrentDirectoryGuard::CurrentDirectoryGuard() : m_Saved(GetCurrentDirectory()) {}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    // Nothing to go back to when the directory could not be read at the start.
    if (!m_Saved.empty() && !SetCurrentDirectory(m_Saved))
        Trace("Cannot restore the current directory %s\n", m_Saved.c_str());
}

}  // namespace platform
