#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/ScopedLanguage.h"
#include "transfer/TallowMarkImportError.h"

#include <QLocale>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

// The window shows an import's failure in the user's language; the log keeps the English words.
// A record's id from the package stands as written, "%1" in it included.
TEST(TransferLanguageTest, AnImportErrorIsShownInGermanAndLoggedInEnglish)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const TallowMarkImportError refused =
        TallowMarkImportError::refusedRecord(QStringLiteral("item"), QStringLiteral("a%1b"), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(refused.errorDescription(),
              QStringLiteral("TallowMark konnte diese Sicherung nicht importieren. Eintrag „a%1b“ darin kollidiert mit "
                             "einem bereits gespeicherten Datensatz. Es wurde nichts importiert."));
    EXPECT_EQ(QString::fromUtf8(refused.what()),
              QStringLiteral("TallowMark could not import this backup. Its item “a%1b” clashes with a record already "
                             "stored. Nothing was imported."));

    const TallowMarkImportError unreadable = TallowMarkImportError::unreadableRecord(
        QStringLiteral("context"), QString(), 3, QStringLiteral("key createdAt: not a date"));
    EXPECT_EQ(unreadable.errorDescription(),
              QStringLiteral("TallowMark konnte die Sicherungsdaten nicht lesen. Kontext Nr. 3 darin ist nicht lesbar: "
                             "Feld „createdAt“: not a date. Es wurde nichts importiert."));
    EXPECT_EQ(QString::fromUtf8(unreadable.what()),
              QStringLiteral("TallowMark could not read the backup data. Its context number 3 cannot be read: its "
                             "“createdAt” is not a date. Nothing was imported."));

    EXPECT_EQ(TallowMarkImportError::invalidBackupBundle().errorDescription(),
              QStringLiteral("Diese Sicherung konnte nicht geöffnet werden. Wählen Sie ein gültiges "
                             "TallowMark-Sicherungspaket."));
    EXPECT_TRUE(TallowMarkImportError::notEnoughSpace(1536000, 1024).errorDescription().endsWith(
        QStringLiteral("; frei sind 1,00 KiB.")))
        << TallowMarkImportError::notEnoughSpace(1536000, 1024).errorDescription().toStdString();
}

TEST(TransferLanguageTest, AStoreErrorIsShownInGerman)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const TallowMarkDatabaseError error = TallowMarkDatabaseError::unavailable(
        storeProblemSentence(StoreProblem::diskFull), StoreProblem::diskFull);
    EXPECT_EQ(error.errorDescription(),
              QStringLiteral("Lokaler Speicher nicht verfügbar. Der Datenträger ist voll. Geben Sie Platz frei und "
                             "versuchen Sie es dann erneut."));
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Local storage unavailable. ")));
    EXPECT_EQ(TallowMarkDatabaseError::unavailable().errorDescription(), QStringLiteral("Lokaler Speicher nicht verfügbar."));
}

} // namespace
} // namespace tallowmark
