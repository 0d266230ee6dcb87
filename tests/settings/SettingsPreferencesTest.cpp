#include "SettingsFixture.h"

#include "settings/SettingsKeys.h"
#include "store/LegacyProductMigration.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "support/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tallowmark;
using namespace tallowmark::settingstest;

namespace {

class SettingsPreferencesTest : public SettingsFixture {
protected:
    // The user-defaults file as stored on disk.
    QJsonObject storedFile() const
    {
        return QJsonDocument::fromJson(readFile(defaults.filePath())).object();
    }
    QStringList settingsLines() const
    {
        QStringList lines;
        for (const QString &line : log.standardOutput()) {
            if (line.startsWith(QLatin1String("[TallowMarkSettings] ")))
                lines.append(line.mid(int(qstrlen("[TallowMarkSettings] "))));
        }
        return lines;
    }

    RecordingSystemLog log;
};

} // namespace

TEST_F(SettingsPreferencesTest, EachPreferenceIsStoredUnderItsKeyAndReadBackByTheNextStore)
{
    struct Case {
        const char *key;
        std::function<void(SettingsService &)> change;
        QJsonValue stored;
        std::function<bool(const SettingsService &)> readBack;
        const char *logLine;
    };
    const std::vector<Case> cases{
        {"tallowmark.settings.themePreference", [](SettingsService &s) { s.setThemePreference(ThemePreference::dark); },
         QJsonValue(QStringLiteral("dark")),
         [](const SettingsService &s) { return s.themePreference() == ThemePreference::dark; },
         "theme updated value=dark"},
        {"tallowmark.settings.cardStylePreference",
         [](SettingsService &s) { s.setCardStylePreference(CardStylePreference::solid); },
         QJsonValue(QStringLiteral("solid")),
         [](const SettingsService &s) { return s.cardStylePreference() == CardStylePreference::solid; },
         "card style updated value=solid"},
        {"tallowmark.settings.reduceTransparency", [](SettingsService &s) { s.setReduceTransparency(true); },
         QJsonValue(true), [](const SettingsService &s) { return s.reduceTransparency(); },
         "reduce transparency updated value=true"},
        {"tallowmark.settings.reduceMotion", [](SettingsService &s) { s.setReduceMotion(true); }, QJsonValue(true),
         [](const SettingsService &s) { return s.reduceMotion(); }, "reduce motion updated value=true"},
        {"tallowmark.settings.showContextInspector", [](SettingsService &s) { s.setShowContextInspector(true); },
         QJsonValue(true), [](const SettingsService &s) { return s.showContextInspector(); },
         "context inspector updated value=true"},
        {"tallowmark.settings.showLogs", [](SettingsService &s) { s.setShowLogs(true); }, QJsonValue(true),
         [](const SettingsService &s) { return s.showLogs(); }, "show logs updated value=true"},
        {"tallowmark.settings.developerModeEnabled", [](SettingsService &s) { s.setDeveloperModeEnabled(true); },
         QJsonValue(true), [](const SettingsService &s) { return s.developerModeEnabled(); },
         "developer mode updated value=true"},
    };
    // Verbose lines are written while developer mode is on.
    defaults.setBool(QStringLiteral("tallowmark.settings.developerModeEnabled"), false);
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.key);
        defaults.setBool(SettingsKeys::developerModeEnabled.name(), true);
        defaults.removeObject(QString::fromLatin1(testCase.key));
        {
            SettingsService first(SettingsService::Collaborators{*store.manager, hotCorner, onboarding, handDriven,
                                                                 defaults, store.fileManager, loginItem, appearance,
                                                                 store.changes, pool, workspace});
            EXPECT_FALSE(testCase.readBack(first));
            log.clear();
            testCase.change(first);
            EXPECT_EQ(storedFile().value(QString::fromLatin1(testCase.key)), testCase.stored);
            EXPECT_EQ(settingsLines(), QStringList{QString::fromLatin1(testCase.logLine)});

            // The same value again writes and logs nothing.
            const QByteArray before = readFile(defaults.filePath());
            log.clear();
            testCase.change(first);
            EXPECT_EQ(readFile(defaults.filePath()), before);
            EXPECT_TRUE(settingsLines().isEmpty());
        }
        SettingsService second(SettingsService::Collaborators{*store.manager, hotCorner, onboarding, handDriven,
                                                              defaults, store.fileManager, loginItem, appearance,
                                                              store.changes, pool, workspace});
        EXPECT_TRUE(testCase.readBack(second));
    }
}

TEST_F(SettingsPreferencesTest, NothingStoredReadsTheDefaults)
{
    SettingsService &settings = service();
    EXPECT_EQ(settings.themePreference(), ThemePreference::system);
    EXPECT_EQ(settings.cardStylePreference(), CardStylePreference::frosted);
    EXPECT_FALSE(settings.reduceTransparency());
    EXPECT_FALSE(settings.reduceMotion());
    EXPECT_FALSE(settings.developerModeEnabled());
    EXPECT_FALSE(settings.showContextInspector());
    EXPECT_FALSE(settings.showLogs());
    EXPECT_TRUE(settings.usesFrostedCards());
    EXPECT_FALSE(settings.lastActionMessage());
    EXPECT_FALSE(settings.lastActionFailed());
    EXPECT_FALSE(settings.isDataTransferInProgress());
    EXPECT_FALSE(settings.dataTransferProgress());
    // Reading wrote nothing.
    EXPECT_FALSE(defaults.hasValue(SettingsKeys::themePreference.name()));
}

TEST_F(SettingsPreferencesTest, AnUnknownStoredChoiceReadsTheDefaultAndStaysUntilTheUserReallyChanges)
{
    defaults.setString(SettingsKeys::themePreference.name(), QStringLiteral("purple"));
    defaults.setString(SettingsKeys::cardStylePreference.name(), QStringLiteral("Solid"));
    SettingsService &settings = service();
    EXPECT_EQ(settings.themePreference(), ThemePreference::system);
    EXPECT_EQ(settings.cardStylePreference(), CardStylePreference::frosted);

    settings.setThemePreference(ThemePreference::system);
    settings.setCardStylePreference(CardStylePreference::frosted);
    EXPECT_EQ(defaults.string(SettingsKeys::themePreference.name()), QStringLiteral("purple"));
    EXPECT_EQ(defaults.string(SettingsKeys::cardStylePreference.name()), QStringLiteral("Solid"));

    settings.setThemePreference(ThemePreference::dark);
    settings.setCardStylePreference(CardStylePreference::solid);
    EXPECT_EQ(defaults.string(SettingsKeys::themePreference.name()), QStringLiteral("dark"));
    EXPECT_EQ(defaults.string(SettingsKeys::cardStylePreference.name()), QStringLiteral("solid"));
}

TEST_F(SettingsPreferencesTest, TheFormerProductsValuesFillOnlyKeysThatHoldNothing)
{
    defaults.setString(LegacyProductMigration::settingsThemeKey(), QStringLiteral("dark"));
    defaults.setBool(LegacyProductMigration::settingsReduceMotionKey(), true);
    defaults.setBool(LegacyProductMigration::settingsShowLogsKey(), true);
    // Ours holds false: it stays false.
    defaults.setBool(SettingsKeys::showLogs.name(), false);

    SettingsService &settings = service();
    EXPECT_EQ(settings.themePreference(), ThemePreference::dark);
    EXPECT_TRUE(settings.reduceMotion());
    EXPECT_FALSE(settings.showLogs());
    EXPECT_EQ(storedFile().value(SettingsKeys::themePreference.name()), QJsonValue(QStringLiteral("dark")));
    EXPECT_EQ(storedFile().value(SettingsKeys::showLogs.name()), QJsonValue(false));
    // The former keys stay as they were.
    EXPECT_EQ(defaults.string(LegacyProductMigration::settingsThemeKey()), QStringLiteral("dark"));
}

TEST_F(SettingsPreferencesTest, TheThemeIsAppliedAtStartAndOnEachRealChange)
{
    using Appearance = ApplicationAppearance::Appearance;
    SettingsService &settings = service();
    EXPECT_EQ(appearance.applied, std::vector<Appearance>{Appearance::system});
    settings.setThemePreference(ThemePreference::dark);
    settings.setThemePreference(ThemePreference::dark);
    settings.setThemePreference(ThemePreference::system);
    EXPECT_EQ(appearance.applied, (std::vector<Appearance>{Appearance::system, Appearance::dark, Appearance::system}));
}

TEST_F(SettingsPreferencesTest, FrostedCardsNeedTheFrostedStyleAndTransparency)
{
    SettingsService &settings = service();
    QSignalSpy frostedChanged(&settings, &SettingsService::usesFrostedCardsChanged);
    settings.setReduceTransparency(true);
    EXPECT_FALSE(settings.usesFrostedCards());
    settings.setCardStylePreference(CardStylePreference::solid);
    settings.setReduceTransparency(false);
    EXPECT_FALSE(settings.usesFrostedCards());
    settings.setCardStylePreference(CardStylePreference::frosted);
    EXPECT_TRUE(settings.usesFrostedCards());
    EXPECT_EQ(frostedChanged.count(), 2);
}

TEST_F(SettingsPreferencesTest, LaunchAtLoginStatesReadAsTheSettingsShowThem)
{
    struct Case {
        LoginItem::Status status;
        bool enabled;
        LaunchAtLoginStatus shown;
        const char *text;
        std::optional<QString> helper;
    };
    const Case cases[] = {
        {LoginItem::Status::enabled, true, LaunchAtLoginStatus::enabled, "Enabled",
         QStringLiteral("TallowMark will open when you log in.")},
        {LoginItem::Status::notRegistered, false, LaunchAtLoginStatus::disabled, "Off",
         QStringLiteral("TallowMark launches only when you open it.")},
        {LoginItem::Status::notFound, false, LaunchAtLoginStatus::disabled, "Off",
         QStringLiteral("TallowMark launches only when you open it.")},
        {LoginItem::Status::requiresApproval, false, LaunchAtLoginStatus::requiresApproval, "Needs approval",
         QStringLiteral("Finish enabling this in your desktop’s startup applications if it asks.")},
        {LoginItem::Status::unknown, false, LaunchAtLoginStatus::unknown, "Unknown", std::nullopt},
    };
    SettingsService &settings = service();
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        loginItem.currentStatus = testCase.status;
        settings.refreshLaunchAtLoginStatus();
        EXPECT_EQ(settings.launchAtLoginEnabled(), testCase.enabled);
        EXPECT_EQ(settings.launchAtLoginStatus(), testCase.shown);
        EXPECT_EQ(settings.launchAtLoginStatusText(), QString::fromUtf8(testCase.text));
        EXPECT_EQ(settings.launchAtLoginHelperText(), testCase.helper);
    }
}

TEST_F(SettingsPreferencesTest, TurningLaunchAtLoginOnAndOffReportsEachChange)
{
    SettingsService &settings = service();
    EXPECT_EQ(settings.launchAtLoginStatusText(), QStringLiteral("Off"));

    settings.setLaunchAtLoginEnabled(true);
    EXPECT_TRUE(settings.launchAtLoginEnabled());
    EXPECT_EQ(settings.launchAtLoginStatus(), LaunchAtLoginStatus::enabled);
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Launch at login enabled."));
    EXPECT_FALSE(settings.lastActionFailed());

    settings.setLaunchAtLoginEnabled(false);
    EXPECT_FALSE(settings.launchAtLoginEnabled());
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Launch at login disabled."));

    loginItem.failure = "read-only file system";
    settings.setLaunchAtLoginEnabled(true);
    EXPECT_FALSE(settings.launchAtLoginEnabled());
    EXPECT_EQ(settings.lastActionMessage(),
              QStringLiteral("Couldn’t update launch at login. Check your desktop’s startup applications and try again."));
    EXPECT_TRUE(settings.lastActionFailed());
    EXPECT_TRUE(log.standardOutput().contains(
        QStringLiteral("[TallowMarkSettings] launch at login failed enabled=true error=read-only file system")));
}

TEST_F(SettingsPreferencesTest, WithoutAProgramFileLaunchAtLoginIsUnavailableAndNeverTouched)
{
    loginItem.available = false;
    loginItem.currentStatus = LoginItem::Status::enabled;
    SettingsService &settings = service();
    EXPECT_FALSE(settings.launchAtLoginEnabled());
    EXPECT_EQ(settings.launchAtLoginStatus(), LaunchAtLoginStatus::unavailable);
    EXPECT_EQ(settings.launchAtLoginStatusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(settings.launchAtLoginHelperText(),
              QStringLiteral("Launch at login needs TallowMark to run from its program file."));

    settings.setLaunchAtLoginEnabled(true);
    EXPECT_EQ(settings.lastActionMessage(), QStringLiteral("Launch at login is not available in this environment."));
    EXPECT_TRUE(settings.lastActionFailed());
    EXPECT_EQ(loginItem.registrations, 0);
    EXPECT_TRUE(log.standardOutput().contains(
        QStringLiteral("[TallowMarkSettings] launch at login unavailable bundleURL=/opt/tallowmark/bin/tallowmark")));
}

TEST_F(SettingsPreferencesTest, TheDatabasePathIsShownEvenWhenTheStoreCouldNotOpen)
{
    UnavailableStore broken;
    database = broken.manager.get();
    ASSERT_FALSE(broken.manager->queue());
    EXPECT_EQ(service().databasePath(), broken.applicationSupportBase() + QStringLiteral("/TallowMark/tallowmark.sqlite"));
    EXPECT_EQ(service().codeSigningStatusDescription(), QStringLiteral("Unavailable"));
}
