#include "capture/PermissionService.h"
#include "capture/WindowTitleService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWindowList.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

constexpr qint32 pid = 4711;

WindowListEntry entry(std::optional<QString> name, std::optional<int> layer = 0, qint32 owner = pid,
                      std::optional<quint64> number = 77)
{
    return {number, std::move(name), QStringLiteral("Owner As Stored "), owner, layer, std::nullopt};
}

class WindowTitleServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        m_app.appName = QStringLiteral("Editor");
        m_app.bundleIdentifier = QStringLiteral("org.example.Editor");
        m_app.processIdentifier = pid;
    }

    QStringList titleLines() const
    {
        QStringList result;
        for (const QString &line : m_log.standardOutput()) {
            if (line.contains(QLatin1String("[TallowMarkWindowTitle]")))
                result.append(line.trimmed());
        }
        return result;
    }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeAccessibilityTrust m_trust;
    FakeSystemSettingsOpener m_opener;
    FakeWindowList m_windows;
    PermissionService m_permissions{m_defaults, m_trust, m_opener};
    ManualClock m_clock;
    WindowTitleService m_service{m_permissions, m_windows, m_clock};
    ActiveAppContext m_app;
};

} // namespace

TEST_F(WindowTitleServiceTest, SourcesAreTriedInOrder)
{
    struct Case {
        const char *label;
        bool trusted;
        std::optional<WindowListEntry> focused;
        QList<WindowListEntry> applicationWindows;
        std::optional<QList<WindowListEntry>> onScreen;
        ActiveWindowContext expected;
        const char *method;
    };
    const QList<WindowListEntry> screen{entry(QStringLiteral("Menu"), 101), entry(QStringLiteral(" Listed \n"), 0, pid, 42)};
    const Case cases[] = {
        {"focused window title, trimmed", true, entry(QStringLiteral("  main.cpp - app  ")), {}, screen,
         {QStringLiteral("main.cpp - app"), QStringLiteral("Editor"), pid, std::nullopt, {}}, "accessibility"},
        {"bidirectional controls are dropped", true, entry(QStringLiteral("\u202Eevil\u202C.txt \u2066- app")), {}, screen,
         {QStringLiteral("evil.txt - app"), QStringLiteral("Editor"), pid, std::nullopt, {}}, "accessibility"},
        {"blank focused title: no title, list not asked", true, entry(QStringLiteral("   ")), {}, screen,
         {std::nullopt, QStringLiteral("Editor"), pid, std::nullopt, {}}, "accessibility"},
        {"no focused window: first of the application's windows", true, std::nullopt,
         {entry(QStringLiteral("First")), entry(QStringLiteral("Second"))}, screen,
         {QStringLiteral("First"), QStringLiteral("Editor"), pid, std::nullopt, {}}, "accessibility"},
        {"not trusted: the window list, layer 0 only", false, entry(QStringLiteral("Hidden")), {}, screen,
         {QStringLiteral("Listed"), QStringLiteral("Owner As Stored "), pid, 42, {}}, "CGWindowList fallback"},
        {"window list entry without a name", false, std::nullopt, {}, QList<WindowListEntry>{entry(std::nullopt)},
         {std::nullopt, QStringLiteral("Owner As Stored "), pid, 77, {}}, "CGWindowList fallback"},
        {"only raised windows and another owner's", true, std::nullopt, {},
         QList<WindowListEntry>{entry(QStringLiteral("Panel"), 3), entry(QStringLiteral("Other"), 0, pid + 1),
                                entry(QStringLiteral("No layer"), std::nullopt)},
         {std::nullopt, QStringLiteral("Editor"), pid, std::nullopt, {}}, "none"},
        {"no list at all", false, std::nullopt, {}, std::nullopt,
         {std::nullopt, QStringLiteral("Editor"), pid, std::nullopt, {}}, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_trust.trusted = c.trusted;
        m_windows.focused.clear();
        if (c.focused)
            m_windows.focused.insert(pid, *c.focused);
        m_windows.applicationWindows = {{pid, c.applicationWindows}};
        m_windows.onScreen = c.onScreen;
        const int focusedCalls = m_windows.focusedWindowCalls;
        const int onScreenCalls = m_windows.onScreenCalls;

        const auto window = m_service.getActiveWindowTitle(m_app);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(*window, c.expected);
        EXPECT_TRUE(window->detectedAt.isValid());
        EXPECT_EQ(m_service.permissionStatus(),
                  c.trusted ? WindowTitlePermissionStatus::granted : WindowTitlePermissionStatus::missing);
        // Untrusted: the title side is never asked.
        EXPECT_EQ(m_windows.focusedWindowCalls > focusedCalls, c.trusted);
        if (QLatin1String(c.method) == QLatin1String("accessibility")) {
            EXPECT_EQ(m_windows.onScreenCalls, onScreenCalls);
        }
        EXPECT_TRUE(titleLines().last().endsWith(QStringLiteral("method=") + QLatin1String(c.method)
                                                 + QStringLiteral(" permission=")
                                                 + (c.trusted ? QStringLiteral("granted") : QStringLiteral("missing"))));
    }
}

TEST_F(WindowTitleServiceTest, LogsOnlyChangesAndKeepsAddressesOutOfLines)
{
    m_trust.trusted = true;
    QSignalSpy status(&m_service, &WindowTitleService::permissionStatusChanged);
    m_windows.focused.insert(pid, entry(QStringLiteral("Build failed")));
    m_service.getActiveWindowTitle(m_app);
    m_service.getActiveWindowTitle(m_app);
    ASSERT_EQ(titleLines().size(), 1);
    EXPECT_EQ(titleLines().first(), QStringLiteral("[TallowMarkWindowTitle] app=Editor bundleIdentifier=org.example.Editor "
                                                   "title=Build failed method=accessibility permission=granted"));
    // A window's title never sets the line's level: "failed" in it leaves the line a debug line.
    EXPECT_EQ(m_log.systemLog().back().type, SystemLog::Type::Debug);
    EXPECT_EQ(status.count(), 2);

    m_trust.trusted = false;
    m_windows.onScreen = QList<WindowListEntry>{entry(QStringLiteral("Build failed"))};
    m_service.getActiveWindowTitle(m_app);
    EXPECT_EQ(titleLines().size(), 2);

    m_windows.onScreen = QList<WindowListEntry>{
        entry(QStringLiteral("Inbox https://user:pw@mail.example.com/inbox?token=secret#msg - Browser"))};
    m_service.getActiveWindowTitle(m_app);
    EXPECT_TRUE(titleLines().last().contains(QStringLiteral("title=Inbox https://mail.example.com/\u2026 - Browser ")));
    EXPECT_FALSE(titleLines().last().contains(QLatin1String("secret")));
}

TEST_F(WindowTitleServiceTest, InitialStatusIsTheStoredGrant)
{
    m_trust.trusted = true;
    PermissionService granted(m_defaults, m_trust, m_opener);
    const int checks = m_trust.checks;
    WindowTitleService service(granted, m_windows, m_clock);
    EXPECT_EQ(service.permissionStatus(), WindowTitlePermissionStatus::granted);
    EXPECT_EQ(m_trust.checks, checks);
}
