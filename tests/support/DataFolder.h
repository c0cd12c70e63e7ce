#pragma once
// A fresh temporary folder that is the current directory while the object
// lives, with the demo data sets a test names generated into its data/
// folder, so a reconstruction command finds its fixed relative paths there:
//
//   fixtures::DataFolder folder({"dragon.txta"});   // data/dragon.txta
//   folder.Write("data/box.txta", "3\n0 0 0\n...");  // or a file of its own
//
// The previous current directory comes back, and the folder goes, at the end.

#include <initializer_list>
#include <string>

#include "platform/CurrentDirectory.h"
#include "support/TempFolder.h"

namespace fixtures {

class DataFolder {
public:
    explicit DataFolder(std::initializer_list<const char*> dataSets = {});
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Generates one demo data set (a writer's name) under data/.
    bool Generate(const std::string& dataSet) const;
    const TempFolder& Folder() const { return m_Folder; }
    std::string Name() const { return m_Folder.Name(); }
    std::string File(const std::string& relative) const { return m_Folder.File(relative); }
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return m_Folder.Write(relative, bytes);
    }

private:
    TempFolder m_Folder;                     // made first, removed last
    platform::CurrentDirectoryGuard m_Guard; // restores the directory before that
};

}  // namespace fixtures
