// The shortcut recorder: which key presses make a shortcut, which are refused with a beep, and that
// nothing happens while it is not recording.
#include "platform/KeyCodeTable.h"
#include "settings/ShortcutRecorder.h"
#include "settings/ShortcutRecorderChip.h"
#include "settings/HotCornerPicker.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsStatusBadge.h"
#include "settings/TriggerSettingsView.h"
#include "views/ToggleSwitch.h"
#include "views/ViewEnvironment.h"

#include "support/QtPrinters.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

// A press of the key at the given place on the keyboard (a stored key code), as the X server
// delivers it.
QKeyEvent press(quint32 macKeyCode, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    const quint32 scanCode = KeyCodeTable::xKeyCode(macKeyCode).value_or(0);
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
}

QKeyEvent pressWithoutPlace(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, 0, 0, 0);
}

constexpr quint32 keyK = 40;
constexpr quint32 keyF5 = 96;
constexpr quint32 keyEscape = 53;
constexpr quint32 keySpace = 49;

TEST(ShortcutRecorderTest, KeyPressesWhileRecordingAndNot)
{
    using Outcome = ShortcutRecorder::Outcome;
    struct Case {
        const char *name;
        QKeyEvent event;
        bool recording;
        Outcome outcome;
        std::optional<GlobalShortcut> shortcut;
        bool beeps;
    };
    const Case cases[] = {
        {"Ctrl+Shift+K is recorded", press(keyK, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), true,
         Outcome::recorded, GlobalShortcut{keyK, 0x300, QStringLiteral("k"), QStringLiteral("K")}, false},
        {"Alt+Super+F5 is recorded", press(keyF5, Qt::Key_F5, Qt::AltModifier | Qt::MetaModifier), true,
         Outcome::recorded, GlobalShortcut{keyF5, 6144, QString(), QStringLiteral("F5")}, false},
        {"Ctrl+Space is recorded", press(keySpace, Qt::Key_Space, Qt::ControlModifier), true, Outcome::recorded,
         GlobalShortcut{keySpace, 0x100, QStringLiteral(" "), QStringLiteral("Space")}, false},
        {"Shift and K only beep", press(keyK, Qt::Key_K, Qt::ShiftModifier), true, Outcome::refused, std::nullopt, true},
        {"a bare key beeps", press(keyK, Qt::Key_K, Qt::NoModifier), true, Outcome::refused, std::nullopt, true},
        {"a key the stored form cannot name beeps", pressWithoutPlace(Qt::Key_K, Qt::ControlModifier), true,
         Outcome::refused, std::nullopt, true},
        {"Escape ends the recording without a beep", press(keyEscape, Qt::Key_Escape, Qt::NoModifier), true,
         Outcome::cancelled, std::nullopt, false},
        {"Ctrl+Escape ends it too", press(keyEscape, Qt::Key_Escape, Qt::ControlModifier), true, Outcome::cancelled,
         std::nullopt, false},
        {"a modifier on its own waits for the key", pressWithoutPlace(Qt::Key_Control, Qt::ControlModifier), true,
         Outcome::ignored, std::nullopt, false},
        {"a held key's repeats do nothing", press(keyK, Qt::Key_K, Qt::NoModifier, true), true, Outcome::ignored,
         std::nullopt, false},
        {"not recording, a combination changes nothing", press(keyK, Qt::Key_K, Qt::ControlModifier), false,
         Outcome::ignored, std::nullopt, false},
        {"not recording, a bare key does not beep", press(keyK, Qt::Key_K, Qt::NoModifier), false, Outcome::ignored,
         std::nullopt, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        int beeps = 0;
        const ShortcutRecorder::Result result = ShortcutRecorder::handle(testCase.event, testCase.recording, [&] { ++beeps; });
        EXPECT_EQ(result.outcome, testCase.outcome);
        EXPECT_EQ(result.shortcut, testCase.shortcut);
        EXPECT_EQ(beeps, testCase.beeps ? 1 : 0);
    }
}

TEST(ShortcutRecorderTest, RecordedShortcutReadsInLinuxWords)
{
    const auto result = ShortcutRecorder::handle(press(keyF5, Qt::Key_F5, Qt::AltModifier | Qt::MetaModifier), true, {});
    ASSERT_TRUE(result.shortcut);
    EXPECT_EQ(result.shortcut->displayString(), QStringLiteral("Alt+Super+F5"));
}

// The Triggers page around the recorder: what the chip reads, and what a press changes.
class TriggerPageRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ViewEnvironment::setMotionEnabled(false);
        TriggerSettingsView::Props props;
        props.shortcutRegistered = true;
        props.registrationStatusText = QStringLiteral("Registered Ctrl+Shift+Space");
        page = std::make_unique<TriggerSettingsView>(
            props, TriggerSettingsView::Callbacks{{}, [this](const GlobalShortcut &s) { updates.append(s); }, [this] { ++beeps; }});
    }

    void send(QKeyEvent event) { QCoreApplication::sendEvent(&page->recorder(), &event); }

    std::unique_ptr<TriggerSettingsView> page;
    QList<GlobalShortcut> updates;
    int beeps = 0;
};

TEST_F(TriggerPageRecorderTest, PressingTheChipRecordsTheNextCombination)
{
    EXPECT_EQ(page->recorder().label(), QStringLiteral("Ctrl+Shift+Space"));
    QTest::mouseClick(&page->recorder(), Qt::LeftButton);
    EXPECT_TRUE(page->isRecordingShortcut());
    EXPECT_EQ(page->recorder().label(), QStringLiteral("Press new shortcut…"));

    send(press(keyK, Qt::Key_K, Qt::ShiftModifier));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(page->isRecordingShortcut());
    EXPECT_EQ(page->recorder().label(), QStringLiteral("Press new shortcut…"));

    send(press(keyK, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.front().displayString(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_FALSE(page->isRecordingShortcut());
}

TEST_F(TriggerPageRecorderTest, EscapeEndsRecordingAndChangesNothing)
{
    QTest::mouseClick(&page->recorder(), Qt::LeftButton);
    send(press(keyEscape, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(page->isRecordingShortcut());
    EXPECT_TRUE(updates.isEmpty());
    EXPECT_EQ(beeps, 0);
}

// The recorder keeps the keyboard after a recording; what reaches it then is not a new shortcut.
TEST_F(TriggerPageRecorderTest, KeyPressesWhileNotRecordingChangeNothing)
{
    QTest::mouseClick(&page->recorder(), Qt::LeftButton);
    send(press(keyK, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier));
    ASSERT_EQ(updates.size(), 1);

    send(press(keyF5, Qt::Key_F5, Qt::AltModifier | Qt::MetaModifier));
    send(press(keyK, Qt::Key_K, Qt::NoModifier));
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(page->isRecordingShortcut());
}

TEST_F(TriggerPageRecorderTest, ResetEndsRecordingAndAsksForTheDefaultEvenWhenCurrent)
{
    QTest::mouseClick(&page->recorder(), Qt::LeftButton);
    QAbstractButton *reset = nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("Reset to default"))
            reset = button;
    }
    ASSERT_TRUE(reset);
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_FALSE(page->isRecordingShortcut());
    EXPECT_EQ(updates, QList<GlobalShortcut>{GlobalShortcut{}});
}

// In a Wayland session the page says what the session does not allow, and how to bind the card.
TEST(TriggerPageSessionTest, AWaylandSessionShowsTheCornerUnavailableAndHowToBindTheToggleCommand)
{
    ViewEnvironment::setMotionEnabled(false);
    TriggerSettingsView::Props props;
    props.hotCorner.enabled = true;
    props.registrationStatusText = QStringLiteral("Registered Ctrl+Shift+Space");
    props.shortcutRegistered = true;
    TriggerSettingsView page(props, {});
    const auto toggleCommandRow = [&page]() -> SettingsRow * {
        for (SettingsRow *row : page.findChildren<SettingsRow *>()) {
            if (row->props().title == QStringLiteral("Desktop shortcut"))
                return row;
        }
        return nullptr;
    };
    ToggleSwitch *enable = page.findChildren<ToggleSwitch *>().value(0);
    SettingsGroupTitle *cornerTitle = page.findChildren<SettingsGroupTitle *>().value(0);
    ASSERT_TRUE(enable && cornerTitle && toggleCommandRow());

    // X11: as it always was.
    EXPECT_TRUE(enable->props().isOn);
    EXPECT_TRUE(enable->props().enabled);
    EXPECT_EQ(cornerTitle->props().detail, QStringLiteral("Open TallowMark by resting your cursor in a chosen screen corner."));
    EXPECT_TRUE(toggleCommandRow()->isHidden());

    // Wayland without the shortcuts portal: the corner is off and says why, the command is shown.
    props.hotCornerAvailable = false;
    props.showsToggleCommand = true;
    props.desktopLendsNoShortcut = true;
    props.shortcutRegistered = false;
    page.apply(props);
    EXPECT_FALSE(enable->props().isOn);
    EXPECT_FALSE(enable->props().enabled);
    EXPECT_FALSE(page.cornerPicker().props().isEnabled);
    EXPECT_TRUE(cornerTitle->props().detail->startsWith(QStringLiteral("Unavailable on Wayland")));
    EXPECT_FALSE(toggleCommandRow()->isHidden());
    EXPECT_TRUE(toggleCommandRow()->props().detail.contains(QStringLiteral("bindsym Ctrl+Shift+space exec tallowmark --toggle-card")));
    EXPECT_TRUE(toggleCommandRow()->props().detail.contains(QStringLiteral("GNOME")));
    EXPECT_TRUE(toggleCommandRow()->props().detail.contains(QStringLiteral("KDE")));
}

// A desktop that confirms the shortcut in its own dialog: the badge says what it answered.
TEST(TriggerPageSessionTest, TheShortcutBadgeSaysWhatTheDesktopAnswered)
{
    using Confirmation = GlobalShortcutService::DesktopConfirmation;
    ViewEnvironment::setMotionEnabled(false);
    const struct {
        const char *name;
        bool registered;
        Confirmation confirmation;
        SettingsStatusBadge::Props badge;
    } cases[] = {
        {"waiting", false, Confirmation::awaiting, {QStringLiteral("Waiting for the desktop"), SettingsStatusTone::neutral}},
        {"bound", true, Confirmation::none, {QStringLiteral("Ready"), SettingsStatusTone::enabled}},
        {"declined", false, Confirmation::declined, {QStringLiteral("Declined"), SettingsStatusTone::attention}},
        {"failed", false, Confirmation::refused, {QStringLiteral("Unavailable on Wayland"), SettingsStatusTone::attention}},
    };
    TriggerSettingsView::Props props;
    props.showsToggleCommand = true;
    TriggerSettingsView page(props, {});
    SettingsStatusBadge *badge = page.findChildren<SettingsStatusBadge *>().value(0);
    ASSERT_TRUE(badge);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        props.shortcutRegistered = c.registered;
        props.desktopConfirmation = c.confirmation;
        page.apply(props);
        EXPECT_EQ(badge->badgeProps(), c.badge);
    }
}

} // namespace
} // namespace tallowmark
