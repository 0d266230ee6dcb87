#include "overlay/GlobalShortcutService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeHotKeyCenter.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "support/ScopedDesktopSession.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString unavailable = QStringLiteral("Shortcut unavailable. Choose another shortcut.");
const GlobalShortcut ctrlAltK{40, 0x900, QStringLiteral("k"), QStringLiteral("K")};

class GlobalShortcutServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    QStringList lines() const { return m_log.standardOutput().filter(QStringLiteral("[TallowMarkShortcut]")); }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeHotKeyCenter m_center;
};

} // namespace

TEST_F(GlobalShortcutServiceTest, StartRegistersTheStoredShortcutOnce)
{
    ctrlAltK.store(m_defaults);
    GlobalShortcutService service(m_defaults, m_center);
    EXPECT_EQ(service.shortcut(), ctrlAltK);
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Shortcut not registered yet."));
    EXPECT_TRUE(m_center.registrations.isEmpty());

    service.start();
    service.start();
    EXPECT_EQ(m_center.handlerInstalls, 1);
    EXPECT_EQ(m_center.registrations, (QList<std::pair<quint32, quint32>>{{40, 0x900}}));
    EXPECT_TRUE(service.isRegistered());
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Registered Ctrl+Alt+K"));
    EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Alt+K keyCode=40 modifiers=2304"));

    service.stop();
    EXPECT_FALSE(m_center.registered.has_value());
    EXPECT_FALSE(m_center.hasEventHandler());
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Shortcut not registered."));
}

TEST_F(GlobalShortcutServiceTest, AShortcutTakenElsewhereReadsUnavailableAndTheNextOneRegisters)
{
    GlobalShortcutService service(m_defaults, m_center);
    QStringList texts;
    QObject::connect(&service, &GlobalShortcutService::registrationStatusTextChanged, &service,
                     [&] { texts.append(service.registrationStatusText()); });

    m_center.registrationStatus = 10; // the desktop's "access denied": another program holds it
    service.start();
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkShortcut] shortcut failed display=Ctrl+Shift+Space status=10"));
    EXPECT_EQ(m_log.systemLog().back().type, SystemLog::Type::Error);

    m_center.registrationStatus = HotKeyCenter::noError;
    service.updateShortcut(ctrlAltK);
    EXPECT_TRUE(service.isRegistered());
    EXPECT_EQ(texts, (QStringList{unavailable, QStringLiteral("Registered Ctrl+Alt+K")}));
    EXPECT_EQ(m_defaults.data(GlobalShortcut::storageKey()), ctrlAltK.toJson());

    // A refused change leaves the former combination released, the new one stored and shown.
    m_center.registrationStatus = 10;
    service.updateShortcut(GlobalShortcut{});
    EXPECT_FALSE(m_center.registered.has_value());
    EXPECT_EQ(service.shortcut(), GlobalShortcut{});
    EXPECT_EQ(texts.last(), unavailable);
}

// A stored key without Ctrl, Alt or Super (a hand-edited setting, the former product's) stays the
// user's: shown as stored, never taken from the other apps, and the reason said where it is shown.
TEST_F(GlobalShortcutServiceTest, AStoredKeyWithoutCtrlAltOrSuperIsKeptButNeverTaken)
{
    for (const GlobalShortcut &bare : {GlobalShortcut{96, 0, QString(), QStringLiteral("F5")},
                                       GlobalShortcut{40, 0x200, QStringLiteral("k"), QStringLiteral("K")}}) {
        SCOPED_TRACE(qPrintable(bare.displayString()));
        m_center.registrations.clear();
        bare.store(m_defaults);
        GlobalShortcutService service(m_defaults, m_center);
        EXPECT_EQ(service.shortcut(), bare);
        service.start();
        EXPECT_TRUE(m_center.registrations.isEmpty());
        EXPECT_FALSE(service.isRegistered());
        EXPECT_EQ(service.registrationStatusText(),
                  bare.displayString()
                      + QStringLiteral(" is not used: without Ctrl, Alt or Super it would take that key from every app. "
                                       "Choose another shortcut."));
        EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkShortcut] shortcut skipped; no Ctrl, Alt or Super display=")
                                      + bare.displayString() + QStringLiteral(" keyCode=%1 modifiers=%2")
                                                                   .arg(bare.keyCode)
                                                                   .arg(bare.carbonModifiers));
        EXPECT_EQ(m_defaults.data(GlobalShortcut::storageKey()), bare.toJson());

        // A usable one chosen after it is taken as usual.
        service.updateShortcut(ctrlAltK);
        EXPECT_TRUE(service.isRegistered());
        EXPECT_EQ(m_center.registrations, (QList<std::pair<quint32, quint32>>{{40, 0x900}}));
    }
}

TEST_F(GlobalShortcutServiceTest, WithoutAKeyboardToListenToNothingIsRegistered)
{
    m_center.handlerStatus = HotKeyCenter::keyboardUnavailable;
    GlobalShortcutService service(m_defaults, m_center);
    service.start();
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.registrationStatusText(), unavailable);
    EXPECT_TRUE(m_center.registrations.isEmpty());
    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("[TallowMarkShortcut] shortcut event handler failed status=-1"),
                           QStringLiteral("[TallowMarkShortcut] shortcut event handler failed status=-1"),
                           QStringLiteral("[TallowMarkShortcut] shortcut failed because event handler is unavailable "
                                          "display=Ctrl+Shift+Space"),
                       }));
}

TEST_F(GlobalShortcutServiceTest, AWaylandDesktopThatLendsNoShortcutSaysSoInsteadOfAskingForAnother)
{
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland);
    m_center.handlerStatus = HotKeyCenter::keyboardUnavailable;
    GlobalShortcutService service(m_defaults, m_center);
    service.start();
    EXPECT_FALSE(service.isRegistered());
    EXPECT_TRUE(service.desktopLendsNoShortcut());
    EXPECT_TRUE(service.registrationStatusText().startsWith(QStringLiteral("Unavailable on Wayland")))
        << service.registrationStatusText().toStdString();
    EXPECT_TRUE(service.registrationStatusText().contains(QStringLiteral("tallowmark --toggle-card")));

    // A combination the desktop refuses is still the Part's "choose another".
    m_center.handlerStatus = HotKeyCenter::noError;
    m_center.registrationStatus = 1;
    GlobalShortcutService refusing(m_defaults, m_center);
    refusing.start();
    EXPECT_FALSE(refusing.desktopLendsNoShortcut());
    EXPECT_EQ(refusing.registrationStatusText(), unavailable);
}

// A desktop that confirms in a dialog of its own: nothing reads as registered until it says so, and
// a word that comes after the service stopped changes nothing.
TEST_F(GlobalShortcutServiceTest, ADesktopThatAnswersLaterIsWaitedFor)
{
    using Confirmation = GlobalShortcutService::DesktopConfirmation;
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland);
    m_center.answersLater = true;
    GlobalShortcutService service(m_defaults, m_center);
    service.start();
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::awaiting);
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Waiting for the desktop to confirm Ctrl+Shift+Space."));

    m_center.answer(HotKeyCenter::declinedByUser);
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::declined);
    EXPECT_TRUE(service.registrationStatusText().startsWith(QStringLiteral("Declined on Wayland")));
    EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkShortcut] shortcut not bound by the desktop display=Ctrl+Shift+Space status=-4"));
    // A second word on the same request is not taken.
    m_center.answer(HotKeyCenter::noError);
    EXPECT_FALSE(service.isRegistered());

    service.updateShortcut(ctrlAltK);
    m_center.answer(HotKeyCenter::noError);
    EXPECT_TRUE(service.isRegistered());
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::none);
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Registered Ctrl+Alt+K"));

    service.updateShortcut(GlobalShortcut{});
    service.stop();
    m_center.answer(HotKeyCenter::noError);
    EXPECT_FALSE(service.isRegistered());
    EXPECT_EQ(service.desktopConfirmation(), Confirmation::none);
    EXPECT_EQ(service.registrationStatusText(), QStringLiteral("Shortcut not registered."));
}

TEST_F(GlobalShortcutServiceTest, UpdatesBeforeStartAreOnlyStored)
{
    GlobalShortcutService service(m_defaults, m_center);
    QSignalSpy changed(&service, &GlobalShortcutService::shortcutChanged);
    service.updateShortcut(ctrlAltK);
    service.updateShortcut(ctrlAltK);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(m_center.registrations.isEmpty());
    EXPECT_EQ(lines().last(), QStringLiteral("[TallowMarkShortcut] shortcut updated display=Ctrl+Alt+K keyCode=40 modifiers=2304"));
    service.start();
    EXPECT_EQ(m_center.registered, (std::pair<quint32, quint32>{40, 0x900}));
}

TEST_F(GlobalShortcutServiceTest, EachPressCallsBackOneTurnOfTheLoopLater)
{
    GlobalShortcutService service(m_defaults, m_center);
    service.start();
    int calls = 0;
    service.onShortcutPressed = [&] { ++calls; };
    m_center.press(4242);
    m_center.press(4243);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 10000));
    EXPECT_EQ(service.lastPressTimestamp(), 4243u);
    EXPECT_EQ(lines().filter(QStringLiteral("shortcut fired display=Ctrl+Shift+Space")).size(), 2);
}
