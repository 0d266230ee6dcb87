#include "transfer/TallowMarkImportError.h"

#include "core/OutsideText.h"

#include <QLocale>

#include <sqlite3.h>

namespace tallowmark {

namespace {

const char *descriptionOf(TallowMarkImportError::Case errorCase)
{
    switch (errorCase) {
    case TallowMarkImportError::Case::invalidBackupBundle:
        return "That backup could not be opened. Choose a valid TallowMark backup bundle.";
    case TallowMarkImportError::Case::unreadableBackupPayload:
        return "TallowMark could not read the backup data.";
    case TallowMarkImportError::Case::notEnoughSpace:
        return "There is not enough free disk space to import this backup.";
    case TallowMarkImportError::Case::packageChanged:
        return "A file of the backup changed while it was being imported, so nothing was imported. Try again once "
               "nothing else is writing to the backup.";
    case TallowMarkImportError::Case::refusedRecord:
        return "TallowMark could not import this backup.";
    case TallowMarkImportError::Case::dataFolderNotWritable:
        return "TallowMark's data folder is read-only, so nothing was imported.";
    }
    return "";
}

} // namespace

TallowMarkImportError::TallowMarkImportError(Case errorCase)
    : std::runtime_error(descriptionOf(errorCase))
    , m_case(errorCase)
{
}

TallowMarkImportError::TallowMarkImportError(Case errorCase, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_case(errorCase)
{
}

TallowMarkImportError TallowMarkImportError::notEnoughSpace(qint64 neededBytes, qint64 availableBytes,
                                                           qint64 keptFreeBytes)
{
    const QLocale locale;
    const QString need = keptFreeBytes > 0
        ? QStringLiteral(" Its images need %1, and %2 must stay free for everything else;")
              .arg(locale.formattedDataSize(neededBytes), locale.formattedDataSize(keptFreeBytes))
        : QStringLiteral(" Its images need %1;").arg(locale.formattedDataSize(neededBytes));
    return TallowMarkImportError(Case::notEnoughSpace, QString::fromUtf8(descriptionOf(Case::notEnoughSpace)) + need
                                                           + QStringLiteral(" %1 is free.")
                                                                 .arg(locale.formattedDataSize(availableBytes)));
}

TallowMarkImportError TallowMarkImportError::refusedRecord(const QString &kind, const QString &id,
                                                           int sqliteExtendedCode)
{
    // SQLite's own words name constraints and columns; these say what is wrong with the backup.
    QString why;
    switch (sqliteExtendedCode) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        why = QStringLiteral("refers to a record that is neither in the backup nor stored here");
        break;
    case SQLITE_CONSTRAINT_CHECK:
        why = QStringLiteral("has a type this version of TallowMark does not know");
        break;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        why = QStringLiteral("clashes with a record already stored");
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        why = QStringLiteral("lacks a value it needs");
        break;
    default:
        why = QStringLiteral("could not be stored");
        break;
    }
    // The id comes from the package: shown short, and in the order its characters were written.
    const QString shownId = OutsideText::cappedToLength(OutsideText::withoutBidiControls(id), 64);
    return TallowMarkImportError(Case::refusedRecord, QString::fromUtf8(descriptionOf(Case::refusedRecord))
                                                          + QStringLiteral(" Its %1 “%2” %3. Nothing was imported.")
                                                                .arg(kind, shownId, why));
}

TallowMarkImportError TallowMarkImportError::unreadableRecord(const QString &kind, const QString &id,
                                                              qsizetype position, const QString &decodingError)
{
    // "key createdAt: not a date"
    QString field;
    QString what = decodingError;
    static const QString keyPrefix = QStringLiteral("key ");
    if (const qsizetype colon = decodingError.indexOf(QStringLiteral(": ")); decodingError.startsWith(keyPrefix) && colon > 0) {
        field = decodingError.mid(keyPrefix.size(), colon - keyPrefix.size());
        what = decodingError.mid(colon + 2);
    }
    const QString shownId = OutsideText::cappedToLength(OutsideText::withoutBidiControls(id), 64);
    const QString record = shownId.isEmpty() ? QStringLiteral("%1 number %2").arg(kind).arg(position)
                                             : QStringLiteral("%1 “%2”").arg(kind, shownId);
    if (what.startsWith(QLatin1String("unknown")))
        what.prepend(QStringLiteral("an "));
    const QString problem = field.isEmpty() ? what : QStringLiteral("its “%1” is %2").arg(field, what);
    return TallowMarkImportError(Case::unreadableBackupPayload, QString::fromUtf8(descriptionOf(Case::unreadableBackupPayload))
                                                             + QStringLiteral(" Its %1 cannot be read: %2. Nothing was imported.")
                                                                   .arg(record, problem));
}

} // namespace tallowmark
