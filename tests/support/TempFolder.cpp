/*
 * Makes a uniquely named scratch folder under the system temporary folder, builds paths inside it
 * for tests, and deletes the whole tree in the destructor without reporting removal errors.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>

namespace fixtures {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "gemsurf-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in the buffer itself; when it fails, m_Path stays empty and the
    // destructor removes nothing.
    if (mkdtemp(pattern.data()))
        m_Path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code error;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, error);
}

std::string TempFolder::File(const std::string& relative) const
{
    return (m_Path / relative).string();
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path file = m_Path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

void TempFolder::AddFolder(const std::string& relative) const
{
    std::filesystem::create_directories(m_Path / relative);
}

}  // namespace fixtures
