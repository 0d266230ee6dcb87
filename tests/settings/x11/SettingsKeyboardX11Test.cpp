// The settings window by keyboard alone, with keys typed on the X display: Tab and Shift+Tab walk
// every control of the sidebar and the page, each with a whole ring around it; Return, Space and the
// arrows act.
#include "settings/AboutSettingsView.h"
#include "settings/SettingsWindowFixture.h"
#include "settings/TriggerSettingsView.h"
#include "support/QtPrinters.h"
#include "support/XdoTool.h"
#include "views/CapsuleButton.h"
#include "views/KeyboardNavigation.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace tallowmark {
namespace {

bool key(const char *name)
{
    return xdotool({QStringLiteral("key"), QString::fromLatin1(name)});
}

// What a user can act on: every button, switch, slider and the corner picker shown; and the status
// badges, read on Tab.
QSet<QWidget *> controls(QWidget &window)
{
    QSet<QWidget *> found;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        const auto *capsule = qobject_cast<CapsuleButton *>(widget);
        // A text on a capsule, and the scroll bar the mouse drags (the page scrolls to the focused control).
        const bool label = (capsule && !capsule->props().interactive && !qobject_cast<SettingsStatusBadge *>(widget))
            || qobject_cast<QScrollBar *>(widget);
        const bool control = !label
            && (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSlider *>(widget)
                || qobject_cast<SettingsSlider *>(widget) || qobject_cast<HotCornerPicker *>(widget));
        if (control && widget->isVisible() && widget->isEnabled())
            found.insert(widget);
    }
    return found;
}

class SettingsKeyboardX11Test : public settingstest::SettingsWindowFixture {
protected:
    QWidget &open(SettingsSection section)
    {
        controller().show(section);
        QWidget &window = controller().window();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // A page put into the shown window shows a turn of the event loop later.
        EXPECT_TRUE(QTest::qWaitFor([this] { return controller().page() && controller().page()->isVisible(); }));
        return window;
    }

    // Presses the key and waits until focus has moved away from where it was.
    QWidget *moveFocus(const char *name)
    {
        QWidget *before = QApplication::focusWidget();
        EXPECT_TRUE(key(name));
        const bool moved =
            QTest::qWaitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget() != before; }, 2000);
        return moved ? QApplication::focusWidget() : before;
    }

    // The ring stands around the focused control, whole: nothing of it clipped by a parent.
    static void expectWholeRingAround(QWidget *control)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardNavigation::focusRingTarget() == control; }))
            << control->metaObject()->className();
        auto *ring = control->window()->findChild<QWidget *>(QStringLiteral("FocusRing"));
        ASSERT_NE(ring, nullptr);
        const QRect target(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        const QRect around(ring->mapTo(ring->window(), QPoint(0, 0)), ring->size());
        EXPECT_TRUE(around.contains(target.adjusted(-2, -2, 2, 2)))
            << control->metaObject()->className() << " " << control->accessibleName().toStdString();
        EXPECT_EQ(ring->visibleRegion().boundingRect(), ring->rect())
            << "clipped ring around " << control->metaObject()->className() << " "
            << control->accessibleName().toStdString();
    }
};

TEST_F(SettingsKeyboardX11Test, TabWalksEveryControlOfEveryPageWithAWholeRing)
{
    for (const SettingsSection section : visibleSettingsSections) {
        SCOPED_TRACE(settingsSectionTitle(section).toStdString());
        QWidget &window = open(section);
        const QSet<QWidget *> expected = controls(window);
        QSet<QWidget *> reached;
        QList<QWidget *> walk;
        for (int stops = 0; stops < 80; ++stops) {
            QWidget *focus = moveFocus("Tab");
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(expected.contains(focus)) << "a stop that is no control: " << focus->metaObject()->className();
            EXPECT_EQ(qobject_cast<QScrollArea *>(focus), nullptr) << "the page itself is no stop";
            expectWholeRingAround(focus);
            if (reached.contains(focus))
                break;
            reached.insert(focus);
            walk.append(focus);
        }
        for (QWidget *control : expected)
            EXPECT_TRUE(reached.contains(control)) << "never reached: " << control->metaObject()->className() << " "
                                                   << control->accessibleName().toStdString();
        // Shift+Tab walks the same stops back.
        QWidget *last = QApplication::focusWidget();
        const qsizetype at = walk.indexOf(last);
        ASSERT_GE(at, 0);
        EXPECT_EQ(moveFocus("shift+Tab"), walk.value((at + walk.size() - 1) % walk.size()));
    }
}

TEST_F(SettingsKeyboardX11Test, ReturnSpaceAndArrowsAct)
{
    QWidget &window = open(SettingsSection::general);
    // Return on a sidebar row opens its page; the row is marked as the page shown.
    SettingsSectionRow *triggers = nullptr;
    for (SettingsSectionRow *row : controller().view().sidebar().rows()) {
        if (row->props().section == SettingsSection::triggers)
            triggers = row;
    }
    ASSERT_NE(triggers, nullptr);
    for (int stops = 0; stops < 30 && QApplication::focusWidget() != triggers; ++stops)
        moveFocus("Tab");
    ASSERT_EQ(QApplication::focusWidget(), triggers);
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<TriggerSettingsView *>(controller().page()) != nullptr; }));
    EXPECT_TRUE(triggers->props().selected);

    // The hot corner's switch by Space, its corner by the arrows, a slider by the arrows.
    auto &page = *qobject_cast<TriggerSettingsView *>(controller().page());
    ToggleSwitch &enabled = switchOf(page, QStringLiteral("Enable hot corner"));
    const bool wasOn = enabled.props().isOn;
    for (int stops = 0; stops < 30 && QApplication::focusWidget() != &enabled; ++stops)
        moveFocus("Tab");
    ASSERT_EQ(QApplication::focusWidget(), &enabled);
    ASSERT_TRUE(key("space"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().enabled != wasOn; }));
    if (!hotCorner.settings().enabled) {
        ASSERT_TRUE(key("Return"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().enabled; })) << "Return turns it back";
    }

    auto *picker = page.findChild<HotCornerPicker *>();
    ASSERT_NE(picker, nullptr);
    moveFocus("Tab");
    ASSERT_EQ(QApplication::focusWidget(), picker);
    expectWholeRingAround(picker);
    ASSERT_EQ(hotCorner.settings().corner, HotCorner::bottomRight);
    ASSERT_TRUE(key("Left"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().corner == HotCorner::bottomLeft; }));
    ASSERT_TRUE(key("Up"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().corner == HotCorner::topLeft; }));

    auto *slider = qobject_cast<SettingsSlider *>(moveFocus("Tab"));
    ASSERT_NE(slider, nullptr);
    const double delay = hotCorner.settings().hoverDelayMs;
    ASSERT_TRUE(key("Right"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().hoverDelayMs > delay; }));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SettingsKeyboardX11Test, AClickLeavesNoRingBehind)
{
    open(SettingsSection::general);
    SettingsSectionRow *general = controller().view().sidebar().rows().front();
    moveFocus("Tab");
    for (int stops = 0; stops < 30 && QApplication::focusWidget() != general; ++stops)
        moveFocus("Tab");
    ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardNavigation::focusRingTarget() == general; }));

    SettingsSectionRow *about = controller().view().sidebar().rows().back();
    QTest::mouseClick(about, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<AboutSettingsView *>(controller().page()) != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), nullptr)
        << "ring left on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "");
}

} // namespace
} // namespace tallowmark
