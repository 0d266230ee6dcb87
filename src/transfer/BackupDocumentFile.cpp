#include "transfer/BackupDocumentFile.h"

#include "platform/RegularFile.h"
#include "transfer/TallowMarkImportError.h"

namespace tallowmark::BackupDocumentFile {

QByteArray read(const QString &path, const std::function<void(qint64, qint64)> &reading)
{
    try {
        return RegularFile::read(path, maximumBytes, reading);
    } catch (const NotARegularFileError &) {
        throw TallowMarkImportError::invalidBackupBundle();
    }
}

} // namespace tallowmark::BackupDocumentFile
