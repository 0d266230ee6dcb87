// The program itself, started as a user starts it, while Orca listens: what the review of the card
// reads, and the words Orca says in the user's language.
#include "support/AnsweringWait.h"
#include "support/ProgramTest.h"
#include "support/ScreenReaderSession.h"
#include "support/XdoTool.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class ProgramSpokenTest : public ProgramTest {
protected:
    ProgramSpokenTest()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 30000)
    {
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepareHome(true)); }

    void TearDown() override
    {
        ProgramTest::TearDown();
        ScreenReaderSession::stop();
        language.clear();
    }

    // Orca in the language of the test (English unless a test sets it first).
    static ScreenReaderSession &session() { return ScreenReaderSession::shared(language); }

    static inline QString language;

    QProcessEnvironment environment(const QString &language = {}) const
    {
        QProcessEnvironment environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!language.isEmpty()) {
            environment.insert(QStringLiteral("LANGUAGE"), language);
            environment.insert(QStringLiteral("LANG"), language + QLatin1Char('_') + language.toUpper() + QStringLiteral(".UTF-8"));
        }
        return environment;
    }

    // Started, with the card open on the desktop's context (its file manager's, with no other window).
    QProcess &startWithCard(const QProcessEnvironment &environment)
    {
        QProcess &program = start(environment);
        EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkShortcut] shortcut registered"))) << logOf(program).toStdString();
        EXPECT_EQ(toggleCard(environment), 0);
        EXPECT_TRUE(waitForLine(program, QStringLiteral("opened context="))) << logOf(program).toStdString();
        // The reader takes the window in first: keys before it has are not read against it.
        session().waitForQuiet(3000, 30000);
        return program;
    }

    // The window reviewed line by line from its top (the reader's flat review) until it says nothing
    // more; what was said, in order.
    static QString review()
    {
        QStringList lines;
        for (int presses = 0; presses < 16; ++presses) {
            session().waitForQuiet();
            session().mark();
            // Under load the reader may take seconds to speak; past the last line it says nothing.
            if (!session().holdKeysUntilSaid(presses == 0 ? QStringLiteral("Insert+KP_Home") : QStringLiteral("KP_Page_Up"), 8000))
                break;
            session().waitForQuiet();
            lines += session().said();
        }
        return lines.join(QStringLiteral(" | "));
    }
};

} // namespace

// The card opened on a context with nothing in it hides its list; notes typed then show it. The
// review reads the rows shown, then and at the next opening, and not the sentences said before.
TEST_F(ProgramSpokenTest, TheReviewReadsTheRowsShownOnceTheEmptyListFilled)
{
    ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
    const QProcessEnvironment started = environment();
    QProcess &program = startWithCard(started);
    const QStringList notes{QStringLiteral("Measure the door frame"), QStringLiteral("Order the hinges"),
                            QStringLiteral("Sand the shelf")};
    for (qsizetype typed = 0; typed < notes.size(); ++typed)
        ASSERT_TRUE(typeNote(program, notes[typed], int(typed) + 1)) << logOf(program).toStdString();
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "as typed");
        if (reopened) {
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
            ASSERT_EQ(toggleCard(started), 0);
            ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context="), 2)) << logOf(program).toStdString();
            session().waitForQuiet(3000, 30000);
        }
        const QString heard = review();
        for (const QString &note : notes)
            EXPECT_TRUE(heard.contains(note)) << note.toStdString() << " in: " << heard.toStdString();
        EXPECT_LT(heard.indexOf(notes.last()), heard.indexOf(QStringLiteral("Saving to"))) << heard.toStdString();
        // The sentences said as the notes were saved are not met again in the card opened anew.
        if (reopened) {
            EXPECT_FALSE(heard.contains(QStringLiteral("Note saved"))) << heard.toStdString();
        }
    }
}

// A German user's Orca says the roles of the card's controls in German.
TEST_F(ProgramSpokenTest, RolesAreSaidInTheUsersLanguage)
{
    language = QStringLiteral("de");
    ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
    startWithCard(environment(language));
    // Tab to the card's buttons: each is said with its role.
    QStringList heard;
    for (int presses = 0; presses < 4; ++presses) {
        session().waitForQuiet();
        session().mark();
        ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Tab")}));
        (void)waitAnswering([] { return !session().said().isEmpty(); }, 15000);
        session().waitForQuiet();
        heard += session().said();
    }
    const QString lines = heard.join(QStringLiteral(" | "));
    // A button's role in German: the accessibility toolkit's word ("Druckknopf" in at-spi2-core 2.46,
    // "Knopf" in 2.62) or the program's own (Qt's "Schaltfläche", which newer readers may ask for).
    EXPECT_TRUE(lines.contains(QStringLiteral("knopf"), Qt::CaseInsensitive) || lines.contains(QStringLiteral("Schaltfläche")))
        << lines.toStdString();
    for (const char *english : {"push button", "page tab", "label"})
        EXPECT_FALSE(lines.contains(QString::fromUtf8(english))) << english << " in: " << lines.toStdString();
}
