#include "transfer/BackupPackageType.h"

#include "platform/InfoDictionary.h"
#include "store/LegacyProductMigration.h"
#include "transfer/BackupPackagePaths.h"

#include <QCoreApplication>

namespace tallowmark {

const BackupPackageType &BackupPackageType::tallowmarkBackupPackage()
{
    static const BackupPackageType type = [] {
        QString prefix = InfoDictionary::main().bundleIdentifier();
        const qsizetype lastDot = prefix.lastIndexOf(QLatin1Char('.'));
        prefix = lastDot > 0 ? prefix.left(lastDot) : QStringLiteral("com.tallowmark");
        return BackupPackageType{prefix + QStringLiteral(".backup"),
                                 QString::fromLatin1(BackupPackagePaths::packageExtension),
                                 QString::fromLatin1(QT_TRANSLATE_NOOP("Transfer", "TallowMark Backup"))};
    }();
    return type;
}

const BackupPackageType &BackupPackageType::preRenameBackupPackage()
{
    static const BackupPackageType type{LegacyProductMigration::backupPackageTypeIdentifier(), QString(),
                                        LegacyProductMigration::displayName() + QStringLiteral(" Backup")};
    return type;
}

} // namespace tallowmark
