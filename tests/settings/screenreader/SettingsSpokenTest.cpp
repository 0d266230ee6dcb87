// Settings walked by keyboard while Orca listens: a choice says its state, a switch its change.
#include "settings/AppearanceSettingsView.h"
#include "settings/DataSettingsView.h"
#include "settings/SettingsChoiceButton.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsWindowFixture.h"
#include "settings/TriggerSettingsView.h"
#include "support/AnsweringWait.h"
#include "support/ScreenReaderSession.h"
#include "views/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace tallowmark {
namespace {

class SettingsSpokenTest : public settingstest::SettingsWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
        KeyboardNavigation::install();
    }

    void TearDown() override { ScreenReaderSession::stop(); }

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    // The keyboard arrives at the control as Tab brings it; once the reader has named it, what it
    // said is forgotten.
    static void reach(QWidget &control, const QString &name)
    {
        session().mark();
        KeyboardNavigation::focusByKeyboard(&control);
        ASSERT_TRUE(waitAnswering([&] { return control.hasFocus(); }));
        // A page switched in brings many events: the reader may take long to reach the control.
        ASSERT_TRUE(session().waitFor(name, 45000)) << name.toStdString() << " in " << said();
        session().waitForQuiet();
        session().mark();
    }

    static int linesSaying(const QString &text, const QString &without = {})
    {
        int found = 0;
        for (const QString &line : session().said())
            found += line.contains(text) && (without.isEmpty() || !line.contains(without));
        return found;
    }

    void showWindow(SettingsSection section)
    {
        session().mark();
        controller().show(section);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller().window()));
        controller().window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&controller().window()));
        // The reader takes the window in first: events of a window it has not taken in are not read.
        ASSERT_TRUE(session().waitFor(QStringLiteral("TallowMark Settings"), 20000)) << said();
        session().waitForQuiet();
    }
};

SettingsChoiceButton *choiceTitled(QWidget &page, const QString &title)
{
    for (SettingsChoiceButton *choice : page.findChildren<SettingsChoiceButton *>()) {
        if (choice->choiceProps().title == title)
            return choice;
    }
    return nullptr;
}

TEST_F(SettingsSpokenTest, AChoiceSaysItsStateAndASwitchSaysItsChangeOnce)
{
    showWindow(SettingsSection::appearance);
    auto &appearance = pageAt<AppearanceSettingsView>(SettingsSection::appearance);

    // A theme reached by the keyboard is a radio button that says whether it is the one chosen.
    SettingsChoiceButton *other = nullptr;
    for (const QString &title : {QStringLiteral("Dark"), QStringLiteral("System")}) {
        SettingsChoiceButton *choice = choiceTitled(appearance, title);
        ASSERT_NE(choice, nullptr);
        if (!choice->choiceProps().isSelected)
            other = choice;
    }
    ASSERT_NE(other, nullptr);
    session().mark();
    KeyboardNavigation::focusByKeyboard(other);
    EXPECT_TRUE(session().waitFor(QStringLiteral("not selected radio button"), 20000)) << said();

    // Space on a switch: "checked" or "not checked", once.
    ToggleSwitch &motion = switchOf(appearance, QStringLiteral("Reduce motion"));
    const bool wasOn = motion.props().isOn;
    reach(motion, QStringLiteral("Reduce motion"));
    QTest::keyClick(&motion, Qt::Key_Space);
    // The bridge holds each key until the reader has seen it: what it does comes later.
    ASSERT_TRUE(waitAnswering([&] { return motion.props().isOn != wasOn; }));
    const auto told = [&] {
        return wasOn ? linesSaying(QStringLiteral("not checked")) : linesSaying(QStringLiteral("checked"), QStringLiteral("not checked"));
    };
    EXPECT_TRUE(waitAnswering([&] { return told() > 0; }, 20000)) << said();
    session().waitForQuiet();
    EXPECT_EQ(told(), 1) << said();
}

TEST_F(SettingsSpokenTest, SpaceOnAThemeSaysItIsSelectedAndASliderSaysItsNewValue)
{
    showWindow(SettingsSection::appearance);
    auto &appearance = pageAt<AppearanceSettingsView>(SettingsSection::appearance);

    // Space on the theme not chosen chooses it: "selected", once. (Whichever of the two it is: the
    // one left is told first.)
    SettingsChoiceButton *other = nullptr;
    for (const QString &title : {QStringLiteral("Dark"), QStringLiteral("System")}) {
        SettingsChoiceButton *choice = choiceTitled(appearance, title);
        ASSERT_NE(choice, nullptr);
        if (!choice->choiceProps().isSelected)
            other = choice;
    }
    ASSERT_NE(other, nullptr);
    reach(*other, QStringLiteral("not selected radio button"));
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("space")}));
    ASSERT_TRUE(waitAnswering([&] { return other->choiceProps().isSelected; }, 10000));
    EXPECT_TRUE(waitAnswering([&] { return linesSaying(QStringLiteral("selected"), QStringLiteral("not selected")) > 0; }, 30000))
        << said();
    session().waitForQuiet();
    EXPECT_EQ(linesSaying(QStringLiteral("selected"), QStringLiteral("not selected")), 1) << said();

    // A slider reached by the keyboard says its value; Right moves it a step, and the new value is said.
    auto &triggers = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    SettingsSlider *slider = nullptr;
    for (SettingsSlider *each : triggers.findChildren<SettingsSlider *>()) {
        if (!slider && each->isEnabled() && each->props().value < each->props().maximum)
            slider = each;
    }
    ASSERT_NE(slider, nullptr);
    const auto spoken = [](double value) { return QString::number(value, 'f', 0); };
    const double before = slider->props().value;
    reach(*slider, QStringLiteral("slider"));
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Right")}));
    ASSERT_TRUE(waitAnswering([&] { return slider->props().value != before; }, 10000));
    const QString now = spoken(slider->props().value);
    EXPECT_TRUE(session().waitFor(now, 30000)) << now.toStdString() << " in " << said();
    session().waitForQuiet();
    EXPECT_EQ(session().count(now), 1) << said();
}

// Export JSON by Space: the keyboard stays on the button through the transfer, and the result is
// said once, where the keyboard is. The corner picker is a radio group; the corner moved by the
// arrows is said.
TEST_F(SettingsSpokenTest, ATransfersResultAndTheCornerChosenAreSaidOnce)
{
    showWindow(SettingsSection::data);
    auto &data = pageAt<DataSettingsView>(SettingsSection::data);
    QAbstractButton &exportJSON = button(data, QStringLiteral("Export JSON"));
    reach(exportJSON, QStringLiteral("Export JSON"));
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("space")}));
    ASSERT_TRUE(waitAnswering([&] { return handDriven.calls.size() == 1; }, 10000));
    handDriven.calls[0].exportCompletion(std::optional<TallowMarkExportResult>(
        TallowMarkExportResult{QStringLiteral("/tmp/b.tallowmarkbackup"), 1, 2, 3}));
    EXPECT_TRUE(session().waitFor(QStringLiteral("Exported JSON backup"), 30000)) << said();
    session().waitForQuiet(2500, 20000);
    EXPECT_EQ(linesSaying(QStringLiteral("Exported JSON backup")), 1) << said();
    EXPECT_EQ(QApplication::focusWidget(), &exportJSON);
    EXPECT_EQ(linesSaying(QStringLiteral("Clear")), 0) << said();

    // The corner picker is a group of four radio buttons, the corner chosen the one selected: the
    // group is said by its name (with its role, "panel", by Orca 43; Orca 51 says no role for it).
    auto &triggers = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    HotCornerPicker &picker = triggers.cornerPicker();
    session().mark();
    KeyboardNavigation::focusByKeyboard(&picker);
    EXPECT_TRUE(session().waitFor(QStringLiteral("Corner"), 45000)) << said();
    EXPECT_TRUE(session().waitFor(QStringLiteral("Bottom Right"), 30000)) << said();
    EXPECT_TRUE(session().waitFor(QStringLiteral("selected radio button"), 30000)) << said();
    session().waitForQuiet();
    session().mark();
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Up")}));
    ASSERT_TRUE(waitAnswering([&] { return picker.props().selection == HotCorner::topRight; }, 10000));
    EXPECT_TRUE(session().waitFor(QStringLiteral("Top Right"), 30000)) << said();
    session().waitForQuiet(2500, 20000);
    EXPECT_EQ(linesSaying(QStringLiteral("Top Right")), 1) << said();
    EXPECT_EQ(linesSaying(QStringLiteral("Bottom Right")), 0) << said();
}

} // namespace
} // namespace tallowmark
