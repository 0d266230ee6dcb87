#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using Level = TallowMarkDiagnosticsLevel;

TEST(TallowMarkDiagnosticsInferredLevel, FollowsTheWordsOfTheMessage)
{
    struct Case {
        const char *message;
        Level level;
    };
    const Case cases[] = {
        {"open requested source=hotCorner", Level::verbose},
        {"save failed id=1", Level::error},
        {"ERROR while reading", Level::error},
        {"Failed", Level::error},
        {"counts errors=0", Level::error},                 // substring of a longer word still counts
        {"store unavailable", Level::error},
        {"couldn't open", Level::error},
        {"couldn\u2019t open", Level::verbose},             // typographic apostrophe matches nothing
        {"unable to read", Level::error},
        {"permission denied", Level::warning},
        {"cache invalidated", Level::warning},
        {"row skipped", Level::warning},
        {"Warning: slow", Level::warning},
        {"denied and then failed", Level::error},          // an error word beats a warning word
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(TallowMarkDiagnostics::inferredLevel(QString::fromUtf8(c.message)), c.level);
    }
}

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
    TallowMarkDiagnostics::log(QStringLiteral("save failed"), QStringLiteral("[TallowMarkOverlay]"), m_logger);
    TallowMarkDiagnostics::log(QStringLiteral("errors everywhere"), QString(), m_logger, Level::warning);
    EXPECT_EQ(m_log.standardOutput(),
              (QStringList{QStringLiteral("[TallowMarkOverlay] save failed"), QStringLiteral(" errors everywhere")}));
    for (const auto &entry : m_log.systemLog())
        EXPECT_EQ(entry.type, SystemLog::Type::Error);
}
