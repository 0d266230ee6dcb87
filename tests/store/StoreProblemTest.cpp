// What failed, and the one sentence the windows say for it.
#include "platform/FileManager.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <set>

using namespace tallowmark;

TEST(StoreProblemTest, EachFailureHasItsKindAndOneSentence)
{
    struct Case {
        const char *failure;
        std::function<void()> fail;
        StoreProblem problem;
        const char *sentence; // nothing: the caller's own words
    };

    const Case cases[] = {
        {"locked by another program", [] { throw SQLite::Exception("locked", SQLITE_BUSY); }, StoreProblem::busy,
         "Another program has the database locked. Try again soon."},
        {"locked table", [] { throw SQLite::Exception("locked", SQLITE_LOCKED); }, StoreProblem::busy,
         "Another program has the database locked. Try again soon."},
        {"full disk (SQLite)", [] { throw SQLite::Exception("full", SQLITE_FULL); }, StoreProblem::diskFull,
         "The disk is full. Free some space, then try again."},
        {"full disk (file)", [] { throw FileManagerError("no space", ENOSPC); }, StoreProblem::diskFull,
         "The disk is full. Free some space, then try again."},
        {"quota", [] { throw FileManagerError("quota", EDQUOT); }, StoreProblem::diskFull,
         "The disk is full. Free some space, then try again."},
        {"read-only folder (SQLite)", [] { throw SQLite::Exception("read-only", SQLITE_READONLY); }, StoreProblem::readOnly,
         "The data folder is read-only; nothing can be saved."},
        {"read-only disk (file)", [] { throw FileManagerError("read-only", EROFS); }, StoreProblem::readOnly,
         "The data folder is read-only; nothing can be saved."},
        {"read-only file", [] { throw TallowMarkDatabaseError::unavailable(std::nullopt, StoreProblem::readOnlyFile); },
         StoreProblem::readOnlyFile, "The database file is read-only; nothing can be saved."},
        {"database file moved or deleted", [] { throw SQLite::Exception("moved", SQLITE_READONLY_DBMOVED); },
         StoreProblem::missingFile, "The database file was moved or deleted; put it back and restart TallowMark to save again."},
        {"data folder gone under a file write", [] { throw FileManagerError("no folder", ENOENT); }, StoreProblem::missingFolder,
         "The data folder was moved or deleted; put it back and restart TallowMark to save again."},
        {"damaged", [] { throw SQLite::Exception("malformed", SQLITE_CORRUPT); }, StoreProblem::damaged,
         "The database is damaged and no longer written; Recover builds a new one from what reads."},
        {"damaged index", [] { throw SQLite::Exception("malformed", SQLITE_CORRUPT_INDEX); }, StoreProblem::damaged,
         "The database is damaged and no longer written; Recover builds a new one from what reads."},
        {"not a database", [] { throw SQLite::Exception("not a database", SQLITE_NOTADB); }, StoreProblem::notADatabase,
         "tallowmark.sqlite is no TallowMark database; left untouched."},
        {"newer build", [] { throw TallowMarkDatabaseError::unavailable(std::nullopt, StoreProblem::newerVersion); },
         StoreProblem::newerVersion, "A newer TallowMark made this database; opened read-only."},
        {"anything else", [] { throw SQLite::Exception("i/o", SQLITE_IOERR); }, StoreProblem::other, nullptr},
        {"a file error of no known kind", [] { throw FileManagerError("odd", EIO); }, StoreProblem::other, nullptr},
    };

    std::set<QString> sentences;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure);
        try {
            c.fail();
            FAIL() << "nothing was thrown";
        } catch (const std::exception &error) {
            EXPECT_EQ(storeProblemOf(error), c.problem);
            const std::optional<QString> sentence = storeProblemSentence(c.problem);
            if (!c.sentence) {
                EXPECT_FALSE(sentence);
                EXPECT_EQ(failureSentence(QStringLiteral("Couldn’t save this item. Try again."), error),
                          QStringLiteral("Couldn’t save this item. Try again."));
                continue;
            }
            ASSERT_TRUE(sentence);
            EXPECT_EQ(*sentence, QString::fromUtf8(c.sentence));
            sentences.insert(*sentence);
            // One sentence: the caller's own failure with the reason in place of its advice.
            EXPECT_EQ(sentence->count(QStringLiteral(". ")), c.problem == StoreProblem::busy || c.problem == StoreProblem::diskFull ? 1 : 0);
            EXPECT_EQ(failureSentence(QStringLiteral("Couldn’t save this item. Try again."), error),
                      QStringLiteral("Couldn’t save this item. ") + *sentence);
        }
    }
    // Every kind a user can act on says something of its own.
    EXPECT_EQ(sentences.size(), 9u);
}
