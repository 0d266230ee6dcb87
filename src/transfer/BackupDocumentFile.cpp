#include "transfer/BackupDocumentFile.h"

#include "platform/RegularFile.h"
#include "transfer/TallowMarkImportError.h"

namespace tallowmark::BackupDocumentFile {

QByteArray read(const QString &path)
{
    try {
        return RegularFile::read(path, maximumBytes);
    } catch (const NotARegularFileError &) {
        throw TallowMarkImportError::invalidBackupBundle();
    }
}

} // namespace tallowmark::BackupDocumentFile
