#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDefaultsMigration.h"
#include "support/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {
const QString kMarker = QStringLiteral("tallowmark.defaults.legacyDomainMigrated");
}

TEST(LegacyProductMigration, DerivesEveryFormerNameFromTheDisplayName)
{
    EXPECT_EQ(LegacyProductMigration::displayName(), QStringLiteral("Frimbo"));
    EXPECT_EQ(LegacyProductMigration::bundleIdentifier(), QStringLiteral("com.frimbo.app"));
    EXPECT_EQ(LegacyProductMigration::databaseFileName(), QStringLiteral("frimbo.sqlite"));
    EXPECT_EQ(LegacyProductMigration::backupPackageTypeIdentifier(), QStringLiteral("com.frimbo.backup"));
    EXPECT_EQ(LegacyProductMigration::accessibilityRequestedKey(), QStringLiteral("frimbo.permissions.accessibility.requested"));
    EXPECT_EQ(LegacyProductMigration::hotCornerSettingsKey(), QStringLiteral("Frimbo.HotCornerSettings"));
    EXPECT_EQ(LegacyProductMigration::onboardingCompletionScopeKey(), QStringLiteral("frimbo.onboarding.completedScope"));
    EXPECT_EQ(LegacyProductMigration::settingsDeveloperModeKey(), QStringLiteral("Frimbo.Settings.DeveloperModeEnabled"));
    EXPECT_EQ(LegacyProductMigration::onboardingCompletedMarkers().size(), 2);
    EXPECT_EQ(LegacyProductMigration::appNameFragments(), QStringList{QStringLiteral("frimbo")});
}

TEST(TallowMarkDefaultsMigration, DomainCopyFillsOnlyMissingKeysAndSetsTheMarker)
{
    InMemoryUserDefaults defaults;
    defaults.setPersistentDomain(QStringLiteral("com.frimbo.app"),
                                 {{QStringLiteral("Frimbo.HotCornerSettings"), QByteArray("{}")},
                                  {QStringLiteral("shared"), QStringLiteral("former")}});
    defaults.setString(QStringLiteral("shared"), QStringLiteral("current"));

    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(defaults);

    EXPECT_EQ(defaults.data(QStringLiteral("Frimbo.HotCornerSettings")), QByteArray("{}"));
    EXPECT_EQ(defaults.string(QStringLiteral("shared")), QStringLiteral("current"));
    EXPECT_EQ(defaults.object(kMarker), QVariant(true));
}

TEST(TallowMarkDefaultsMigration, AnyMarkerValueMeansDone)
{
    InMemoryUserDefaults defaults;
    defaults.setPersistentDomain(QStringLiteral("com.frimbo.app"), {{QStringLiteral("a"), true}});
    defaults.setBool(kMarker, false);
    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(defaults);
    EXPECT_FALSE(defaults.hasValue(QStringLiteral("a")));
}

TEST(TallowMarkDefaultsMigration, NoFormerDomainStillSetsTheMarkerSoItIsTriedOnce)
{
    InMemoryUserDefaults defaults;
    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(defaults);
    EXPECT_TRUE(defaults.hasValue(kMarker));

    defaults.setPersistentDomain(QStringLiteral("com.frimbo.app"), {{QStringLiteral("late"), true}});
    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(defaults);
    EXPECT_FALSE(defaults.hasValue(QStringLiteral("late")));
}

TEST(TallowMarkDefaultsMigration, PerKeyCopyNeverReplacesACurrentValue)
{
    struct Case {
        const char *name;
        QVariant legacy;
        QVariant current;
        QVariant expected;
    };
    const Case cases[] = {
        {"legacy only", QVariant(true), QVariant(), QVariant(true)},
        {"current false kept", QVariant(true), QVariant(false), QVariant(false)},
        {"current empty text kept", QVariant(QStringLiteral("x")), QVariant(QString("")), QVariant(QString(""))},
        {"neither", QVariant(), QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryUserDefaults defaults;
        defaults.setObject(QStringLiteral("old"), c.legacy);
        defaults.setObject(QStringLiteral("new"), c.current);
        TallowMarkDefaultsMigration::migrateValue(QStringLiteral("old"), QStringLiteral("new"), defaults);
        EXPECT_EQ(defaults.object(QStringLiteral("new")), c.expected);
        EXPECT_EQ(defaults.object(QStringLiteral("old")), c.legacy) << "the former key keeps its value";
    }
}
