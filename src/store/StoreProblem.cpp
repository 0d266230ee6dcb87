#include "store/StoreProblem.h"

#include "platform/FileManager.h"
#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <cerrno>

namespace tallowmark {

StoreProblem storeProblemOf(const std::exception &error)
{
    if (const auto *store = dynamic_cast<const TallowMarkDatabaseError *>(&error))
        return store->problem();
    if (const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&error)) {
        switch (sqlite->getErrorCode() & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreProblem::busy;
        case SQLITE_FULL: return StoreProblem::diskFull;
        case SQLITE_READONLY:
            return sqlite->getExtendedErrorCode() == SQLITE_READONLY_DBMOVED || sqlite->getErrorCode() == SQLITE_READONLY_DBMOVED
                ? StoreProblem::missingFile
                : StoreProblem::readOnly;
        case SQLITE_NOTADB: return StoreProblem::notADatabase;
        case SQLITE_CORRUPT: return StoreProblem::damaged;
        default: return StoreProblem::other;
        }
    }
    if (const auto *file = dynamic_cast<const FileManagerError *>(&error)) {
        switch (file->errorCode()) {
        case ENOSPC:
        case EDQUOT: return StoreProblem::diskFull;
        case EROFS: return StoreProblem::readOnly;
        case ENOENT: return StoreProblem::missingFolder;
        default: return StoreProblem::other;
        }
    }
    return StoreProblem::other;
}

// Short enough for the card's one status line; in the user's language.
std::optional<QString> storeProblemSentence(StoreProblem problem)
{
    switch (problem) {
    case StoreProblem::busy:
        return QCoreApplication::translate("Store", "Another program has the database locked. Try again soon.");
    case StoreProblem::diskFull: return QCoreApplication::translate("Store", "The disk is full. Free some space, then try again.");
    case StoreProblem::readOnly:
        return QCoreApplication::translate("Store", "The data folder is read-only; nothing can be saved.");
    case StoreProblem::readOnlyFile:
        return QCoreApplication::translate("Store", "The database file is read-only; nothing can be saved.");
    case StoreProblem::newerVersion:
        return QCoreApplication::translate("Store", "A newer TallowMark made this database; opened read-only.");
    case StoreProblem::notADatabase:
        return QCoreApplication::translate("Store", "tallowmark.sqlite is no TallowMark database; left untouched.");
    case StoreProblem::damaged:
        return QCoreApplication::translate("Store", "The database is damaged and no longer written; Recover builds a new one from what reads.");
    case StoreProblem::missingFile:
        return QCoreApplication::translate("Store", "The database file was moved or deleted; put it back and restart TallowMark to save again.");
    case StoreProblem::missingFolder:
        return QCoreApplication::translate("Store", "The data folder was moved or deleted; put it back and restart TallowMark to save again.");
    case StoreProblem::linkedFile:
        return QCoreApplication::translate("Store", "tallowmark.sqlite is a link to another file and was left untouched; put the file itself in its place.");
    case StoreProblem::other: break;
    }
    return std::nullopt;
}

QString failureSentence(const QString &ownSentence, const std::exception &error)
{
    const std::optional<QString> reason = storeProblemSentence(storeProblemOf(error));
    if (!reason)
        return ownSentence;
    // "Couldn’t save this item." of "Couldn’t save this item. Try again."
    const qsizetype end = ownSentence.indexOf(QStringLiteral(". "));
    return (end < 0 ? ownSentence : ownSentence.left(end + 1)) + QLatin1Char(' ') + *reason;
}

} // namespace tallowmark
