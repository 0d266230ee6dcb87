#include "platform/linux/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace tallowmark {

namespace {

// The home folder: the one folder every account has (a Documents folder often does not exist).
QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

QString QtFileDialogs::withRequiredExtension(const QString &path, const QString &extension)
{
    if (extension.isEmpty() || path.endsWith(QLatin1Char('.') + extension))
        return path;
    return path + QLatin1Char('.') + extension;
}

std::optional<QString> QtFileDialogs::chooseSaveLocation(const SaveRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, startFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    if (!request.requiredExtension.isEmpty()) {
        const QString description =
            request.typeDescription.isEmpty() ? request.requiredExtension : request.typeDescription;
        dialog.setNameFilter(QStringLiteral("%1 (*.%2)").arg(description, request.requiredExtension));
        dialog.setDefaultSuffix(request.requiredExtension);
    }
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    return withRequiredExtension(chosen, request.requiredExtension);
}

std::optional<QString> QtFileDialogs::chooseItemToOpen(const OpenRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, startFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.canChooseDirectories) {
        // A chooser of folders cannot also pick files; folders are what we read.
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, !request.canChooseFiles);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.allowedExtensions.isEmpty()) {
            QStringList patterns;
            for (const QString &extension : request.allowedExtensions)
                patterns.append(QStringLiteral("*.") + extension);
            dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}

} // namespace tallowmark
