#include "transfer/TallowMarkImportError.h"

#include "core/OutsideText.h"

#include <QCoreApplication>
#include <QLocale>

#include <sqlite3.h>

namespace tallowmark {

namespace {

struct Sentence;
const QString &inEnglish(const QString &text) { return text; }
const QString &inShown(const QString &text) { return text; }
const QString &inEnglish(const Sentence &text);
const QString &inShown(const Sentence &text);

// A sentence both in English, for the log, and in the user's language, for the window.
struct Sentence {
    QString english;
    QString shown;

    static Sentence of(const char *source)
    {
        return {QString::fromUtf8(source), QCoreApplication::translate("Transfer", source)};
    }

    // Every place filled at once: a filled text from outside may hold "%1" itself.
    template <typename... Texts>
    Sentence arg(const Texts &...texts) const
    {
        return {english.arg(inEnglish(texts)...), shown.arg(inShown(texts)...)};
    }
    Sentence operator+(const Sentence &more) const { return {english + more.english, shown + more.shown}; }
};

const QString &inEnglish(const Sentence &text) { return text.english; }
const QString &inShown(const Sentence &text) { return text.shown; }

const char *descriptionOf(TallowMarkImportError::Case errorCase)
{
    switch (errorCase) {
    case TallowMarkImportError::Case::invalidBackupBundle:
        return QT_TRANSLATE_NOOP("Transfer", "That backup could not be opened. Choose a valid TallowMark backup bundle.");
    case TallowMarkImportError::Case::unreadableBackupPayload:
        return QT_TRANSLATE_NOOP("Transfer", "TallowMark could not read the backup data.");
    case TallowMarkImportError::Case::notEnoughSpace:
        return QT_TRANSLATE_NOOP("Transfer", "There is not enough free disk space to import this backup.");
    case TallowMarkImportError::Case::packageChanged:
        return QT_TRANSLATE_NOOP("Transfer",
                                 "A file of the backup changed while it was being imported, so nothing was imported. "
                                 "Try again once nothing else is writing to the backup.");
    case TallowMarkImportError::Case::refusedRecord:
        return QT_TRANSLATE_NOOP("Transfer", "TallowMark could not import this backup.");
    case TallowMarkImportError::Case::dataFolderNotWritable:
        return QT_TRANSLATE_NOOP("Transfer", "TallowMark's data folder is read-only, so nothing was imported.");
    }
    return "";
}

// The kinds of record the import names ("item", "context", ...), in the user's words.
Sentence kindWord(const QString &kind)
{
    static const char *const kinds[] = {
        QT_TRANSLATE_NOOP("Transfer", "context"), QT_TRANSLATE_NOOP("Transfer", "item"),
        QT_TRANSLATE_NOOP("Transfer", "attachment"), QT_TRANSLATE_NOOP("Transfer", "project"),
        QT_TRANSLATE_NOOP("Transfer", "project link"),
    };
    for (const char *known : kinds) {
        if (kind == QLatin1String(known))
            return Sentence::of(known);
    }
    return {kind, kind};
}

} // namespace

TallowMarkImportError::TallowMarkImportError(Case errorCase)
    : std::runtime_error(descriptionOf(errorCase))
    , m_case(errorCase)
    , m_description(QCoreApplication::translate("Transfer", descriptionOf(errorCase)))
{
}

TallowMarkImportError::TallowMarkImportError(Case errorCase, const QString &englishDescription,
                                             const QString &shownDescription)
    : std::runtime_error(englishDescription.toStdString())
    , m_case(errorCase)
    , m_description(shownDescription)
{
}

TallowMarkImportError TallowMarkImportError::notEnoughSpace(qint64 neededBytes, qint64 availableBytes,
                                                           qint64 keptFreeBytes)
{
    const QLocale locale;
    const QString needed = locale.formattedDataSize(neededBytes);
    const QString available = locale.formattedDataSize(availableBytes);
    const Sentence need = keptFreeBytes > 0
        ? Sentence::of(QT_TRANSLATE_NOOP("Transfer", " Its images need %1, and %2 must stay free for everything else; %3 is free."))
              .arg(needed, locale.formattedDataSize(keptFreeBytes), available)
        : Sentence::of(QT_TRANSLATE_NOOP("Transfer", " Its images need %1; %2 is free.")).arg(needed, available);
    const Sentence whole = Sentence::of(descriptionOf(Case::notEnoughSpace)) + need;
    return TallowMarkImportError(Case::notEnoughSpace, whole.english, whole.shown);
}

TallowMarkImportError TallowMarkImportError::refusedRecord(const QString &kind, const QString &id,
                                                           int sqliteExtendedCode)
{
    // SQLite's own words name constraints and columns; these say what is wrong with the backup.
    const char *why = nullptr;
    switch (sqliteExtendedCode) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        why = QT_TRANSLATE_NOOP("Transfer", "refers to a record that is neither in the backup nor stored here");
        break;
    case SQLITE_CONSTRAINT_CHECK:
        why = QT_TRANSLATE_NOOP("Transfer", "has a type this version of TallowMark does not know");
        break;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        why = QT_TRANSLATE_NOOP("Transfer", "clashes with a record already stored");
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        why = QT_TRANSLATE_NOOP("Transfer", "lacks a value it needs");
        break;
    default:
        why = QT_TRANSLATE_NOOP("Transfer", "could not be stored");
        break;
    }
    // The id comes from the package: shown short, and in the order its characters were written.
    const QString shownId = OutsideText::cappedToLength(OutsideText::withoutBidiControls(id), 64);
    const Sentence whole = Sentence::of(descriptionOf(Case::refusedRecord))
        + Sentence::of(QT_TRANSLATE_NOOP("Transfer", " Its %1 “%2” %3. Nothing was imported."))
              .arg(kindWord(kind), shownId, Sentence::of(why));
    return TallowMarkImportError(Case::refusedRecord, whole.english, whole.shown);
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
    const Sentence record = shownId.isEmpty()
        ? Sentence::of(QT_TRANSLATE_NOOP("Transfer", "%1 number %2")).arg(kindWord(kind), QString::number(position))
        : Sentence::of(QT_TRANSLATE_NOOP("Transfer", "%1 “%2”")).arg(kindWord(kind), shownId);
    // The decoder's own words name what is wrong; they stay as the decoder wrote them.
    if (what.startsWith(QLatin1String("unknown")))
        what.prepend(QStringLiteral("an "));
    const Sentence problem = field.isEmpty()
        ? Sentence{what, what}
        : Sentence::of(QT_TRANSLATE_NOOP("Transfer", "its “%1” is %2")).arg(field, what);
    const Sentence whole = Sentence::of(descriptionOf(Case::unreadableBackupPayload))
        + Sentence::of(QT_TRANSLATE_NOOP("Transfer", " Its %1 cannot be read: %2. Nothing was imported."))
              .arg(record, problem);
    return TallowMarkImportError(Case::unreadableBackupPayload, whole.english, whole.shown);
}

} // namespace tallowmark
