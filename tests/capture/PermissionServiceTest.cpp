#include "capture/PermissionService.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString trustRequestedKey = PermissionService::accessibilityRequestedKey.name();

class PermissionServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    std::unique_ptr<PermissionService> make()
    {
        auto service = std::make_unique<PermissionService>(m_defaults, m_trust, m_opener);
        service->setPollingInterval(std::chrono::milliseconds(5));
        return service;
    }

    QStringList lines() const
    {
        QStringList result;
        for (const QString &line : m_log.standardOutput()) {
            if (line.startsWith(QLatin1String("[TallowMarkPermissions]")))
                result.append(line.mid(int(qstrlen("[TallowMarkPermissions] "))));
        }
        return result;
    }

    InMemoryUserDefaults m_defaults;
    FakeAccessibilityTrust m_trust;
    FakeSystemSettingsOpener m_opener;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(PermissionServiceTest, StatusTextsFollowTheTwoFlags)
{
    auto service = make();
    EXPECT_EQ(service->accessibilityStatusText(), QStringLiteral("Not enabled"));
    EXPECT_FALSE(service->accessibilityRecoveryText().has_value());

    m_defaults.setBool(trustRequestedKey, true);
    auto requested = make();
    EXPECT_EQ(requested->accessibilityStatusText(), QStringLiteral("Finish in System Settings"));
    EXPECT_EQ(requested->accessibilityRecoveryText(),
              QStringLiteral("If this still says disabled, remove TallowMark from Accessibility and add it again."));

    m_trust.trusted = true;
    EXPECT_TRUE(requested->checkAccessibilityPermission(false));
    EXPECT_EQ(requested->accessibilityStatusText(), QStringLiteral("Enabled"));
    EXPECT_FALSE(requested->accessibilityRecoveryText().has_value());
}

TEST_F(PermissionServiceTest, StoredFlagOfAnotherTypeReadsAsFalseAndFormerKeyIsTakenOver)
{
    m_defaults.setString(trustRequestedKey, QStringLiteral("true"));
    EXPECT_FALSE(make()->hasRequestedAccessibilityPermission());

    m_defaults.removeObject(trustRequestedKey);
    m_defaults.setBool(LegacyProductMigration::accessibilityRequestedKey(), true);
    EXPECT_TRUE(make()->hasRequestedAccessibilityPermission());
    EXPECT_TRUE(m_defaults.boolValue(trustRequestedKey));
}

TEST_F(PermissionServiceTest, FreshInstallAlreadyTrustedMarksTheRequestOnFirstCheck)
{
    m_trust.trusted = true;
    auto service = make();
    EXPECT_FALSE(service->hasRequestedAccessibilityPermission());
    QSignalSpy granted(service.get(), &PermissionService::accessibilityGrantedChanged);
    EXPECT_TRUE(service->checkAccessibilityPermission(false));
    EXPECT_TRUE(service->hasRequestedAccessibilityPermission());
    EXPECT_EQ(m_defaults.object(trustRequestedKey), QVariant(true));
    // Observers hear of every check, changed or not.
    service->checkAccessibilityPermission(false);
    EXPECT_EQ(granted.count(), 2);
}

TEST_F(PermissionServiceTest, ChecksLogOnlyWhenAskedOrChanged)
{
    auto service = make();
    m_log.clear();
    service->checkAccessibilityPermission(false);
    service->checkAccessibilityPermission(false);
    EXPECT_TRUE(lines().isEmpty());
    service->checkAccessibilityPermission(true);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("permission checked; accessibility=Not enabled")});
    m_trust.trusted = true;
    service->checkAccessibilityPermission(false);
    EXPECT_EQ(lines().last(), QStringLiteral("permission checked; accessibility=Enabled"));
}

TEST_F(PermissionServiceTest, UnansweredPromptPollsFifteenTimesThenGivesUp)
{
    auto service = make();
    service->requestAccessibilityPermission();
    EXPECT_EQ(m_trust.prompts, 1);
    EXPECT_TRUE(service->hasRequestedAccessibilityPermission());
    EXPECT_TRUE(service->isPolling());
    EXPECT_EQ(service->remainingPollingAttempts(), 15);

    const int checksBefore = m_trust.checks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service->isPolling(); }, 2000));
    EXPECT_EQ(m_trust.checks - checksBefore, 15);
    const QStringList logged = lines();
    EXPECT_TRUE(logged.contains(QStringLiteral("permission polling started; reason=prompt")));
    EXPECT_TRUE(logged.contains(QStringLiteral("permission prompt requested; accessibility=Finish in System Settings")));
    EXPECT_EQ(logged.last(), QStringLiteral("permission polling finished; accessibility=Finish in System Settings"));
}

TEST_F(PermissionServiceTest, TrustGrantedWhilePollingResolvesThePoll)
{
    auto service = make();
    service->setPollingInterval(std::chrono::milliseconds(50));
    service->requestAccessibilityPermission();
    // A second request restarts the count with one timer.
    service->requestAccessibilityPermission();
    EXPECT_EQ(service->remainingPollingAttempts(), 15);
    m_trust.trusted = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service->isPolling(); }, 2000));
    const QStringList logged = lines();
    ASSERT_GE(logged.size(), 2);
    EXPECT_EQ(logged.at(logged.size() - 2), QStringLiteral("permission checked; accessibility=Enabled"));
    EXPECT_EQ(logged.last(), QStringLiteral("permission polling resolved; accessibility=Enabled"));
    EXPECT_EQ(service->remainingPollingAttempts(), 0);
}

TEST_F(PermissionServiceTest, PromptThatGrantsAtOnceDoesNotPoll)
{
    m_trust.promptGrants = true;
    auto service = make();
    service->requestAccessibilityPermission();
    EXPECT_TRUE(service->accessibilityGranted());
    EXPECT_FALSE(service->isPolling());
}

TEST_F(PermissionServiceTest, SettingsPaneThatCannotOpenChangesNothing)
{
    auto service = make();
    service->openAccessibilitySettings();
    ASSERT_EQ(m_opener.requested.size(), 2);
    EXPECT_EQ(m_opener.requested.at(0).toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
    EXPECT_EQ(m_opener.requested.at(1).toString(), QStringLiteral("x-apple.systempreferences:com.apple.preference.security"));
    EXPECT_FALSE(service->isPolling());
    EXPECT_FALSE(service->hasRequestedAccessibilityPermission());
    EXPECT_EQ(lines().last(), QStringLiteral("settings open failed; target=Accessibility"));

    m_opener.openable.insert(QStringLiteral("x-apple.systempreferences:com.apple.preference.security"));
    service->openAccessibilitySettings();
    EXPECT_TRUE(service->isPolling());
    EXPECT_TRUE(service->hasRequestedAccessibilityPermission());
    EXPECT_EQ(lines().last(), QStringLiteral("settings opened; target=Accessibility"));
}

TEST_F(PermissionServiceTest, RefreshPollsOnlyWhileRequestedAndNotTrusted)
{
    auto service = make();
    service->refreshAccessibilityPermission();
    EXPECT_FALSE(service->isPolling());
    m_defaults.setBool(trustRequestedKey, true);
    auto requested = make();
    requested->refreshAccessibilityPermission();
    EXPECT_TRUE(requested->isPolling());
    EXPECT_EQ(lines().last(), QStringLiteral("permission polling started; reason=ui-refresh"));
}

TEST_F(PermissionServiceTest, TheProgramComingToTheFrontAsksAgainOnlyATrustThatDoesNotTellItsChanges)
{
    m_defaults.setBool(trustRequestedKey, true);
    for (const bool tells : {false, true}) {
        SCOPED_TRACE(tells ? "tells its changes" : "tells nothing");
        m_trust.tellsChanges = tells;
        auto service = make();
        const int checks = m_trust.checks;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(m_trust.checks - checks, tells ? 0 : 1);
        EXPECT_EQ(service->isPolling(), !tells);
    }
}
