/*
 * Runs a modal QFileDialog for an open or save request and returns the chosen absolute path, or
 * nothing when the dialog is cancelled. NameFilters turns the pipe-separated description and
 * pattern pairs into Qt name filters. WithDefaultExtension adds the request's extension to a save
 * name that still has none after Qt's own default suffix was applied.
 */
#include "platform/qt/QtFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/CurrentDirectory.h"
#include "platform/qt/QtServices.h"

namespace platform {

QStringList QtFileDialogProvider::NameFilters(const std::string& filter)
{
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Reads description and pattern pairs, and stops at an empty description, which the closing
    // "||" produces; a last part with no pattern after it is dropped. For example, "Obj
    // Files(*.obj)|*.obj||" splits into "Obj Files(*.obj)", "*.obj", "", "" and gives the single
    // filter "Obj Files(*.obj)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, while the filter string uses semicolons.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the text's closing parentheses; a text
        // that already shows them there ("Wavefront OBJ(*.obj)") stays as is.
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        if (parts[i].trimmed().endsWith(shown))
            filters << parts[i].trimmed();
        else
            filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters;
}

std::string QtFileDialogProvider::WithDefaultExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty() || path.empty())
        return path;
    QFileInfo info(ToQString(path));
    // Only the file name is looked at, so a dot in a folder name does not count; any dot in the
    // name does, so "model.v2" stays as it is.
    if (info.fileName().contains(QLatin1Char('.')))
        return path;
    // The extension is taken with or without its dot: "obj" and ".obj" both turn "/tmp/cube" into
    // "/tmp/cube.obj".
    std::string dotted = extension[0] == '.' ? extension : "." + extension;
    return path + dotted;
}

std::optional<std::string> QtFileDialogProvider::Run(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Overwrite is confirmed only when the request's flags ask for it.
    if (save && !(request.flags & kOfnOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) {
        std::string suffix = request.defaultExtension;
        if (suffix[0] == '.')
            suffix.erase(0, 1);
        dialog.setDefaultSuffix(ToQString(suffix));
    }
    // The directory only sets where the dialog starts; the process's current directory is not
    // changed here.
    dialog.setDirectory(ToQString(GetCurrentDirectory()));
    if (!request.initialName.empty())
        dialog.selectFile(ToQString(request.initialName));
    // Lives until the function returns, so the arrow shows during exec and the cursor before it
    // comes back on every way out.
    ArrowWhileModal arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Made absolute, so the caller gets a full path.
    std::string path = FromQString(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
    if (save)
        path = WithDefaultExtension(path, request.defaultExtension);
    return path;
}

}  // namespace platform
