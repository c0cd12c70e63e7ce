#pragma once
// Open and save dialogs as QFileDialog. The framework's filter form
// ("Obj Files(*.obj)|*.obj||") becomes Qt's name filters; the result is the
// full path, with the default extension added to a typed save name that has
// none. The dialog opens in the current directory and, like the headless
// provider, leaves it as it was.

#include "platform/FileDialog.h"

#include <QString>
#include <QStringList>

namespace platform {

class QtFileDialogProvider : public FileDialogProvider {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override;

    // "Desc(*.a)|*.a;*.b|Other|*.c||" -> {"Desc(*.a) (*.a *.b)", "Other (*.c)"}
    static QStringList NameFilters(const std::string& filter);
    // path with the default extension (".obj" or "obj") appended when its
    // file name has no extension.
    static std::string WithDefaultExtension(const std::string& path, const std::string& extension);
};

}  // namespace platform
