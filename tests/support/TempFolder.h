#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes: the one scratch folder every test uses for
// files it makes on the spot.

#include <filesystem>
#include <string>

namespace fixtures {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // The folder's full name, as a string.
    std::string Name() const { return m_Path.string(); }
    // The full name of relative inside the folder, as a string.
    std::string File(const std::string& relative) const;
    // Writes bytes to relative (creating its folders); returns the full name.
    std::string Write(const std::string& relative, const std::string& bytes = "x") const;
    // Creates the folder relative (and the folders above it).
    void AddFolder(const std::string& relative) const;

private:
    std::filesystem::path m_Path;
};

}  // namespace fixtures
