// Settings walked by keyboard while Orca listens: a choice, a switch and a slider say their change.
#include "settings/AppearanceSettingsView.h"
#include "settings/SettingsChoiceButton.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsWindowFixture.h"
#include "settings/TriggerSettingsView.h"
#include "support/ScreenReaderSession.h"
#include "views/KeyboardNavigation.h"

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

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    // The keyboard arrives at the control as Tab brings it, and what that said is forgotten.
    static void reach(QWidget &control)
    {
        KeyboardNavigation::focusByKeyboard(&control);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control.hasFocus(); }));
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
        controller().show(section);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller().window()));
        controller().window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&controller().window()));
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

TEST_F(SettingsSpokenTest, AChoiceASwitchAndASliderSayTheirChangeOnce)
{
    showWindow(SettingsSection::appearance);
    auto &appearance = pageAt<AppearanceSettingsView>(SettingsSection::appearance);

    // Space on a theme: it is said to be checked now.
    SettingsChoiceButton *other = nullptr;
    for (const QString &title : {QStringLiteral("Dark"), QStringLiteral("System")}) {
        SettingsChoiceButton *choice = choiceTitled(appearance, title);
        ASSERT_NE(choice, nullptr);
        if (!choice->choiceProps().isSelected)
            other = choice;
    }
    ASSERT_NE(other, nullptr);
    reach(*other);
    QTest::keyClick(other, Qt::Key_Space);
    // The bridge holds each key until the reader has seen it: what it does comes later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->choiceProps().isSelected; }));
    EXPECT_TRUE(QTest::qWaitFor([] { return linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")) > 0; },
                                10000))
        << said();
    session().waitForQuiet();
    EXPECT_EQ(linesSaying(QStringLiteral("checked"), QStringLiteral("not checked")), 1) << said();

    // Space on a switch.
    ToggleSwitch &motion = switchOf(appearance, QStringLiteral("Reduce motion"));
    const bool wasOn = motion.props().isOn;
    reach(motion);
    QTest::keyClick(&motion, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.props().isOn != wasOn; }));
    const QString nowSaid = wasOn ? QStringLiteral("not checked") : QStringLiteral("checked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesSaying(nowSaid, wasOn ? QString() : QStringLiteral("not checked")) > 0; },
                                10000))
        << said();

    // Right on a slider: its new value.
    showWindow(SettingsSection::triggers);
    auto &triggers = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    SettingsSlider *slider = nullptr;
    for (SettingsSlider *each : triggers.findChildren<SettingsSlider *>()) {
        if (each->accessibleName() == QStringLiteral("Hover delay"))
            slider = each;
    }
    ASSERT_NE(slider, nullptr);
    if (!slider->isEnabled())
        switchOf(triggers, QStringLiteral("Enable hot corner")).click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isEnabled(); })) << "the hot corner stays off";
    reach(*slider);
    const double before = slider->props().value;
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->props().value != before; }));
    const QString value = QString::number(qint64(slider->props().value));
    EXPECT_TRUE(session().waitFor(value)) << value.toStdString() << " in " << said();
    session().waitForQuiet();
    EXPECT_EQ(session().count(value), 1) << said();
}

} // namespace
} // namespace tallowmark
