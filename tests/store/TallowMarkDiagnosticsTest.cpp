#include "store/LegacyProductMigration.h"
#include "store/LogVolumeCap.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using Level = TallowMarkDiagnosticsLevel;

class TallowMarkDiagnosticsLog : public testing::Test {
protected:
    TallowMarkDiagnosticsLog() { m_defaults.installAsStandard(); }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    Logger m_logger{QStringLiteral("Overlay")};
};

TEST_F(TallowMarkDiagnosticsLog, VerboseLinesAreDroppedWhileDeveloperModeIsOff)
{
    TallowMarkDiagnostics::log(QStringLiteral("open requested"), QStringLiteral("[TallowMarkOverlay]"), m_logger);
    EXPECT_TRUE(m_log.standardOutput().isEmpty());
    EXPECT_TRUE(m_log.systemLog().empty());
}

TEST_F(TallowMarkDiagnosticsLog, EitherDeveloperModeKeyLetsVerboseLinesThroughAtDebugType)
{
    for (const QString &key : {QStringLiteral("tallowmark.settings.developerModeEnabled"),
                               LegacyProductMigration::settingsDeveloperModeKey()}) {
        SCOPED_TRACE(key.toStdString());
        m_log.clear();
        m_defaults.setBool(key, true);
        EXPECT_TRUE(TallowMarkDiagnostics::isVerboseLoggingEnabled());

        TallowMarkDiagnostics::log(QStringLiteral("open requested"), QStringLiteral("[TallowMarkOverlay]"), m_logger);
        EXPECT_EQ(m_log.standardOutput(), QStringList{QStringLiteral("[TallowMarkOverlay] open requested")});
        ASSERT_EQ(m_log.systemLog().size(), 1u);
        EXPECT_EQ(m_log.systemLog()[0].type, SystemLog::Type::Debug);
        EXPECT_EQ(m_log.systemLog()[0].category, QStringLiteral("Overlay"));
        EXPECT_EQ(m_log.systemLog()[0].subsystem, QStringLiteral("com.tallowmark.app"));
        m_defaults.removeObject(key);
    }
    EXPECT_FALSE(TallowMarkDiagnostics::isVerboseLoggingEnabled());
}

TEST_F(TallowMarkDiagnosticsLog, WarningsAndErrorsAlwaysGoOutAtErrorType)
{
    TallowMarkDiagnostics::log(QStringLiteral("save failed"), QStringLiteral("[TallowMarkOverlay]"), m_logger, Level::error);
    TallowMarkDiagnostics::log(QStringLiteral("errors everywhere"), QString(), m_logger, Level::warning);
    EXPECT_EQ(m_log.standardOutput(),
              (QStringList{QStringLiteral("[TallowMarkOverlay] save failed"), QStringLiteral(" errors everywhere")}));
    for (const auto &entry : m_log.systemLog())
        EXPECT_EQ(entry.type, SystemLog::Type::Error);
}

// A window title, a page's address or a search query may hold any word at all: the level is the
// calling code's, and a line without one is verbose however alarming its words.
TEST_F(TallowMarkDiagnosticsLog, TheLevelIsTheCallersNeverTheWordsOfTheMessage)
{
    const char *messages[] = {
        "title=Build failed - Jenkins",
        "query=password error",
        "ERROR while reading",
        "counts errors=0",
        "couldn't open",
        "permission denied",
        "row skipped",
    };
    for (const char *message : messages) {
        SCOPED_TRACE(message);
        m_log.clear();
        TallowMarkDiagnostics::log(QString::fromUtf8(message), QStringLiteral("[TallowMarkOverlay]"), m_logger);
        EXPECT_TRUE(m_log.standardOutput().isEmpty());
        EXPECT_TRUE(m_log.systemLog().empty());
    }

    m_defaults.setBool(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    m_log.clear();
    TallowMarkDiagnostics::log(QStringLiteral("title=Build failed"), QStringLiteral("[TallowMarkOverlay]"), m_logger);
    ASSERT_EQ(m_log.systemLog().size(), 1u);
    EXPECT_EQ(m_log.systemLog()[0].type, SystemLog::Type::Debug);
}

TEST_F(TallowMarkDiagnosticsLog, OutsideTextIsWrittenOnlyInDeveloperMode)
{
    const QString message = QStringLiteral("search failed query=") + TallowMarkDiagnostics::outside(QStringLiteral("password hunter2"))
        + QStringLiteral(" error=disk I/O error");

    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOverlay]"), m_logger, Level::error);
    m_defaults.setBool(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOverlay]"), m_logger, Level::error);

    EXPECT_EQ(m_log.standardOutput(),
              (QStringList{QStringLiteral("[TallowMarkOverlay] search failed query=<private> error=disk I/O error"),
                           QStringLiteral("[TallowMarkOverlay] search failed query=password hunter2 error=disk I/O error")}));
    ASSERT_EQ(m_log.systemLog().size(), 2u);
    EXPECT_EQ(m_log.systemLog()[0].message, m_log.standardOutput()[0]);
    EXPECT_EQ(m_log.systemLog()[1].message, m_log.standardOutput()[1]);
}

// Developer mode logs every window title: with the program's bound installed, an hour holds at most
// the budget of verbose lines, warnings and errors still pass, a title of any length is cut, and
// the next hour starts again saying how many lines were held back.
TEST_F(TallowMarkDiagnosticsLog, TheProgramsBoundHoldsVerboseLinesToABudgetAnHour)
{
    m_defaults.setBool(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    qint64 now = 0;
    LogVolumeCap cap([&] { return now; });
    TallowMarkDiagnostics::installVolumeCap(&cap);
    struct Uninstall {
        ~Uninstall() { TallowMarkDiagnostics::installVolumeCap(nullptr); }
    } uninstall;

    const QString title = TallowMarkDiagnostics::outside(QString(100000, QLatin1Char('t')));
    TallowMarkDiagnostics::log(QStringLiteral("title=") + title, QStringLiteral("[TallowMarkWindowTitle]"), m_logger);
    ASSERT_EQ(m_log.standardOutput().size(), 1);
    EXPECT_LT(m_log.standardOutput()[0].size(), LogVolumeCap::lineLimit + 40);
    EXPECT_TRUE(m_log.standardOutput()[0].endsWith(QStringLiteral("more characters)"))) << m_log.standardOutput()[0].right(40).toStdString();

    // An hour of titles: far more than the budget.
    const QString line = QStringLiteral("title=") + TallowMarkDiagnostics::outside(QString(200, QLatin1Char('x')));
    const int lines = int(3 * LogVolumeCap::budgetBytes / line.size());
    qint64 written = 0;
    for (int i = 0; i < lines; ++i) {
        now = i * (LogVolumeCap::periodMs / 2) / lines;
        TallowMarkDiagnostics::log(line, QStringLiteral("[TallowMarkWindowTitle]"), m_logger);
    }
    for (const QString &shown : m_log.standardOutput())
        written += shown.size();
    EXPECT_LE(written, LogVolumeCap::budgetBytes + 1000);
    EXPECT_EQ(m_log.standardOutput().filter(QStringLiteral("verbose lines are held back")).size(), 1);

    TallowMarkDiagnostics::log(QStringLiteral("save failed"), QStringLiteral("[TallowMarkOverlay]"), m_logger, Level::error);
    EXPECT_EQ(m_log.standardOutput().last(), QStringLiteral("[TallowMarkOverlay] save failed"));

    now = LogVolumeCap::periodMs + 1;
    m_log.clear();
    TallowMarkDiagnostics::log(QStringLiteral("open requested"), QStringLiteral("[TallowMarkOverlay]"), m_logger);
    ASSERT_EQ(m_log.standardOutput().size(), 2) << m_log.standardOutput().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_log.standardOutput()[0].contains(QStringLiteral("verbose lines were held back in the last hour")));
    EXPECT_EQ(m_log.standardOutput()[1], QStringLiteral("[TallowMarkOverlay] open requested"));
}
