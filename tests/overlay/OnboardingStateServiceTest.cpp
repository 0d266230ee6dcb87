#include "overlay/OnboardingStateService.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString bundleIdentifier = QStringLiteral("com.tallowmark.app");
const QString installedPath = QStringLiteral("/usr/bin/tallowmark");
const QString buildPath = QStringLiteral("/home/ada/src/tallowmark/build/src/app/tallowmark");
const QString installedScope = QStringLiteral("com.tallowmark.app.applications");
const QString developmentScope = QStringLiteral("com.tallowmark.app.development");

const QString completedKey = QStringLiteral("tallowmark.onboarding.completed");
const QString versionKey = QStringLiteral("tallowmark.onboarding.completedVersion");
const QString scopeKey = QStringLiteral("tallowmark.onboarding.completedScope");

std::unique_ptr<OnboardingStateService> serviceAt(UserDefaults &defaults, const QString &path)
{
    return std::make_unique<OnboardingStateService>(defaults, bundleIdentifier, QStringLiteral("1.2.0"), path);
}

} // namespace

TEST(OnboardingStateServiceTest, ScopeNamesTheKindOfInstallation)
{
    struct Case {
        const char *path;
        const char *suffix;
    };
    const Case cases[] = {
        {"/usr/bin/tallowmark", ".applications"},
        {"/usr/local/bin/tallowmark", ".applications"},
        {"/opt/TallowMark/tallowmark", ".applications"},
        {"/usr/bin/../../home/ada/tallowmark", ".development"},
        {"/home/ada/usr/bin/tallowmark", ".development"},
        {"/usrlocal/tallowmark", ".development"},
        {"/tmp/build/tallowmark", ".development"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(OnboardingStateService::installationScope(bundleIdentifier, QString::fromLatin1(testCase.path)),
                  bundleIdentifier + QString::fromLatin1(testCase.suffix));
    }

    EXPECT_EQ(OnboardingStateService::migratedScope(std::nullopt, installedScope), installedScope);
    EXPECT_EQ(OnboardingStateService::migratedScope(QStringLiteral("com.old.app.applications"), installedScope), installedScope);
    EXPECT_EQ(OnboardingStateService::migratedScope(QStringLiteral("com.old.app.development"), installedScope),
              QStringLiteral("com.old.app.development"));
    EXPECT_EQ(OnboardingStateService::migratedScope(QStringLiteral("something"), installedScope), installedScope);
}

TEST(OnboardingStateServiceTest, CompletionCountsOnlyForTheSameKindOfInstallation)
{
    InMemoryUserDefaults defaults;
    auto installed = serviceAt(defaults, installedPath);
    EXPECT_FALSE(installed->hasCompletedOnboarding());
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty()); // the first launch writes nothing

    installed->markCompleted();
    EXPECT_TRUE(installed->hasCompletedOnboarding());
    EXPECT_EQ(installed->completedVersion(), QStringLiteral("1.2.0"));
    EXPECT_EQ(defaults.string(scopeKey), installedScope);

    auto development = serviceAt(defaults, buildPath);
    EXPECT_FALSE(development->hasCompletedOnboarding());
    development->markCompleted();
    EXPECT_FALSE(serviceAt(defaults, installedPath)->hasCompletedOnboarding());

    defaults.removeObject(scopeKey);
    EXPECT_FALSE(serviceAt(defaults, buildPath)->hasCompletedOnboarding());
}

TEST(OnboardingStateServiceTest, TakesOverTheFormerProductsCompletion)
{
    const QString formerCompleted = LegacyProductMigration::onboardingCompletionKey();
    const QString formerScope = LegacyProductMigration::onboardingCompletionScopeKey();
    const QString formerVersion = LegacyProductMigration::onboardingCompletionVersionKey();
    const QStringList markers = LegacyProductMigration::onboardingCompletedMarkers();

    struct Case {
        const char *name;
        QVariantMap former;
        bool completed;
        std::optional<QString> storedScope;
    };
    const Case cases[] = {
        {"completed in the other kind of installation", {{formerCompleted, true}, {formerScope, QStringLiteral("com.old.development")}},
         false, QStringLiteral("com.old.development")},
        {"completed without a scope", {{formerCompleted, true}}, true, installedScope},
        {"completed in the same kind", {{formerCompleted, true}, {formerScope, QStringLiteral("com.old.applications")}},
         true, installedScope},
        {"recorded as not completed", {{formerCompleted, false}, {markers.first(), true}}, false, std::nullopt},
        {"only the second marker", {{markers.last(), true}}, true, installedScope},
        {"a marker that is false", {{markers.first(), false}}, false, std::nullopt},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        InMemoryUserDefaults defaults;
        for (auto it = testCase.former.cbegin(); it != testCase.former.cend(); ++it)
            defaults.setObject(it.key(), it.value());
        defaults.setString(formerVersion, QStringLiteral("0.9"));
        auto service = serviceAt(defaults, installedPath);
        EXPECT_EQ(service->hasCompletedOnboarding(), testCase.completed);
        EXPECT_EQ(service->completedVersion(), QStringLiteral("0.9"));
        EXPECT_EQ(defaults.hasValue(scopeKey) ? std::optional<QString>(defaults.string(scopeKey)) : std::nullopt,
                  testCase.storedScope);
    }
}

TEST(OnboardingStateServiceTest, ResetStoresFalseSoTheFormerCompletionIsNotTakenOverAgain)
{
    RecordingSystemLog log;
    InMemoryUserDefaults defaults;
    defaults.installAsStandard();
    TallowMarkDiagnostics::developerModeEnabledKey.write(defaults, true);
    defaults.setBool(LegacyProductMigration::onboardingCompletionKey(), true);
    defaults.setBool(LegacyProductMigration::onboardingCompletedMarkers().first(), true);
    auto service = serviceAt(defaults, installedPath);
    ASSERT_TRUE(service->hasCompletedOnboarding());
    service->setCurrentVisibleStep(OnboardingStateService::Step::permissions);

    QSignalSpy completedChanged(service.get(), &OnboardingStateService::hasCompletedOnboardingChanged);
    service->resetCompletion();
    EXPECT_EQ(completedChanged.count(), 1);
    EXPECT_FALSE(service->hasCompletedOnboarding());
    EXPECT_FALSE(service->currentVisibleStep().has_value());
    EXPECT_FALSE(service->completedVersion().has_value());
    EXPECT_EQ(defaults.object(completedKey), QVariant(false));
    EXPECT_FALSE(defaults.hasValue(versionKey));
    EXPECT_FALSE(defaults.hasValue(scopeKey));
    EXPECT_FALSE(defaults.hasValue(LegacyProductMigration::onboardingCompletedMarkers().first()));
    EXPECT_TRUE(log.standardOutput().contains(QStringLiteral("[TallowMarkOnboarding] onboarding reset")));

    EXPECT_FALSE(serviceAt(defaults, installedPath)->hasCompletedOnboarding());
}

TEST(OnboardingStateServiceTest, StepsLogByTheirNames)
{
    InMemoryUserDefaults defaults;
    defaults.installAsStandard();
    TallowMarkDiagnostics::developerModeEnabledKey.write(defaults, true);
    RecordingSystemLog log;
    auto service = serviceAt(defaults, installedPath);
    for (const OnboardingStateService::Step step : allOnboardingSteps)
        service->logStepCompleted(step);
    EXPECT_EQ(log.standardOutput().size(), 6);
    EXPECT_EQ(log.standardOutput().at(1), QStringLiteral("[TallowMarkOnboarding] step completed; step=howItWorks"));
}
