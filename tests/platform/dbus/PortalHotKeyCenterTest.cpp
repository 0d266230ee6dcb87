#include "overlay/GlobalShortcutService.h"
#include "platform/linux/wayland/PortalHotKeyCenter.h"
#include "support/FakeGlobalShortcutsPortal.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ScopedDesktopSession.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tallowmark;

namespace {

constexpr quint32 space = 49;
constexpr quint32 commandShift = 0x300;

// Each test runs on a private session bus of its own (dbus-run-session), where only the test's
// fake portal answers.
class PortalHotKeyCenterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }
};

} // namespace

TEST_F(PortalHotKeyCenterTest, WithoutThePortalTheKeyboardIsUnavailable)
{
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    EXPECT_EQ(center.installEventHandler(), HotKeyCenter::keyboardUnavailable);
    EXPECT_FALSE(center.hasEventHandler());
    EXPECT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noEventHandler);
}

TEST_F(PortalHotKeyCenterTest, PreferredTriggerNamesTheStoredCombinationAsTheDesktopWritesIt)
{
    const struct {
        quint32 keyCode;
        quint32 modifiers;
        const char *trigger;
    } cases[] = {
        {space, commandShift, "CTRL+SHIFT+space"},
        {40, 0x900, "CTRL+ALT+k"},
        {96, 0x1000, "LOGO+F5"},
        {0xFFFF, commandShift, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trigger);
        EXPECT_EQ(PortalHotKeyCenter::preferredTrigger(c.keyCode, c.modifiers), QString::fromLatin1(c.trigger));
    }
}

TEST_F(PortalHotKeyCenterTest, BindsTheCardsShortcutThroughThePortalAndFollowsItsPresses)
{
    FakeGlobalShortcutsPortal portal;
    ASSERT_TRUE(portal.isValid());
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    QSignalSpy pressed(&center, &HotKeyCenter::hotKeyPressed);
    QSignalSpy answered(&center, &HotKeyCenter::registrationAnswered);

    ASSERT_EQ(center.installEventHandler(), HotKeyCenter::noError);
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    EXPECT_TRUE(center.hasHotKey());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 5000));
    EXPECT_EQ(answered.first().value(0).toInt(), HotKeyCenter::noError);
    EXPECT_TRUE(center.isBound());
    const QList<PortalShortcut> bound = portal.boundShortcuts();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound.first().id, QStringLiteral("toggle-card"));
    EXPECT_EQ(bound.first().properties.value(QStringLiteral("preferred_trigger")).toString(),
              QStringLiteral("CTRL+SHIFT+space"));
    EXPECT_FALSE(bound.first().properties.value(QStringLiteral("description")).toString().isEmpty());

    // A press of ours counts; another id or another program's session does not.
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 5000));
    portal.press(QStringLiteral("something-else"));
    portal.press(QStringLiteral("toggle-card"), QStringLiteral("/org/freedesktop/portal/desktop/session/other/s1"));
    portal.press(QStringLiteral("toggle-card"));
    // Signals from one sender arrive in order: once the last press is in, the two before it are too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() >= 2; }, 5000));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(center.lastPressTimestamp(), 0u);

    // A new combination is bound in the same session; given back, presses are dropped.
    ASSERT_EQ(center.registerHotKey(40, 0x900), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 2; }, 5000));
    EXPECT_EQ(portal.bindCount(), 2);
    EXPECT_EQ(portal.boundShortcuts().value(0).properties.value(QStringLiteral("preferred_trigger")).toString(),
              QStringLiteral("CTRL+ALT+k"));
    center.unregisterHotKey();
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 3; }, 5000));
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() >= 3; }, 5000));
    EXPECT_EQ(pressed.count(), 3);
}

TEST_F(PortalHotKeyCenterTest, ABindingTheUserCancelsIsAnswered)
{
    FakeGlobalShortcutsPortal portal(1);
    ASSERT_TRUE(portal.isValid());
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    QSignalSpy answered(&center, &HotKeyCenter::registrationAnswered);
    ASSERT_EQ(center.installEventHandler(), HotKeyCenter::noError);
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 5000));
    EXPECT_EQ(answered.first().value(0).toInt(), HotKeyCenter::declinedByUser);
    EXPECT_FALSE(center.isBound());
}

// Settings show what the portal said: waiting while its dialog is open, then bound, declined or
// failed with the toggle command to fall back on; an answer to a combination changed since is dropped.
TEST_F(PortalHotKeyCenterTest, TheShortcutsStatusFollowsThePortalsAnswer)
{
    using Confirmation = GlobalShortcutService::DesktopConfirmation;
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland);
    InMemoryUserDefaults defaults;
    defaults.installAsStandard();
    const GlobalShortcut ctrlAltK{40, 0x900, QStringLiteral("k"), QStringLiteral("K")};
    std::optional<FakeGlobalShortcutsPortal> portal(std::in_place, 1);
    ASSERT_TRUE(portal->isValid());
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    GlobalShortcutService service(defaults, center);
    QSignalSpy answered(&center, &HotKeyCenter::registrationAnswered);

    // No answer yet: the dialog is open.
    portal->holdBindAnswers();
    service.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->bindCount() == 1; }, 5000));
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::awaiting);
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Waiting for the desktop to confirm Ctrl+Shift+Space."));

    // The first request is turned down, but another combination was asked for meanwhile and bound.
    portal->setBindResponse(0);
    service.updateShortcut(ctrlAltK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->bindCount() == 2; }, 5000));
    portal->releaseBindAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 5000));
    EXPECT_TRUE(service.isRegistered());
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::none);
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Registered Ctrl+Alt+K"));

    const struct {
        const char *name;
        uint response;
        Confirmation confirmation;
        const char *opening;
    } refusals[] = {
        {"cancelled in the dialog", 1, Confirmation::declined, "Declined on Wayland: "},
        {"ended otherwise", 2, Confirmation::refused, "Unavailable on Wayland: "},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        portal->setBindResponse(refusal.response);
        const qsizetype before = answered.count();
        service.updateShortcut(GlobalShortcut{});
        EXPECT_EQ(service.desktopConfirmation(), Confirmation::awaiting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == before + 1; }, 5000));
        EXPECT_FALSE(service.isRegistered());
        EXPECT_EQ(service.desktopConfirmation(), refusal.confirmation);
        EXPECT_TRUE(service.registrationStatusText().startsWith(QString::fromLatin1(refusal.opening)))
            << service.registrationStatusText().toStdString();
        EXPECT_TRUE(service.registrationStatusText().contains(QStringLiteral("tallowmark --toggle-card")));
    }

    // The portal gone: the request fails, and says so.
    portal.reset();
    const qsizetype before = answered.count();
    service.updateShortcut(ctrlAltK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == before + 1; }, 5000));
    EXPECT_EQ(answered.last().value(0).toInt(), HotKeyCenter::refusedByDesktop);
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::refused);
    EXPECT_FALSE(service.isRegistered());
}
