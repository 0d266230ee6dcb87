// The onboarding by keyboard alone, with keys typed on the X display: Tab walks every control of
// each step with a whole ring around it; Return goes on, acts on the focused control and opens the
// corner menu, whose corners the arrows choose.
#include "onboarding/OnboardingFixture.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "onboarding/PermissionStatusPill.h"
#include "onboarding/TriggerValuePill.h"
#include "support/XdoTool.h"
#include "views/CapsuleButton.h"
#include "views/KeyboardNavigation.h"
#include "views/ToggleSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTest>

namespace tallowmark {
namespace {

bool typeKey(const char *name)
{
    return xdotool({QStringLiteral("key"), QString::fromLatin1(name)});
}

class OnboardingKeyboardX11Test : public onboardingtest::OnboardingFixture {
protected:
    OnboardingWindowController &controller()
    {
        if (!m_controller) {
            OnboardingWindowController::Callbacks callbacks;
            callbacks.onFinishOnboarding = [this] { finished = QStringLiteral("quickCard"); };
            callbacks.onOpenDashboard = [this] { finished = QStringLiteral("dashboard"); };
            m_controller = std::make_unique<OnboardingWindowController>(services(), workspace, defaults, callbacks);
            m_controller->setFinishDelay(std::chrono::milliseconds(20));
        }
        return *m_controller;
    }

    OnboardingPage *page() { return controller().view()->page(); }

    QWidget *moveFocus(const char *name)
    {
        QWidget *before = QApplication::focusWidget();
        EXPECT_TRUE(typeKey(name));
        const bool moved =
            QTest::qWaitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget() != before; }, 2000);
        return moved ? QApplication::focusWidget() : before;
    }

    // Tabs until the control has the focus; false when the walk comes round without it.
    bool tabTo(QWidget *control)
    {
        for (int stops = 0; stops < 20; ++stops) {
            if (QApplication::focusWidget() == control)
                return true;
            moveFocus("Tab");
        }
        return QApplication::focusWidget() == control;
    }

    QString finished;

private:
    std::unique_ptr<OnboardingWindowController> m_controller;
};

TEST_F(OnboardingKeyboardX11Test, TabReachesEveryControlOfEveryStepAndReturnGoesOn)
{
    controller().show(QStringLiteral("launch"));
    QWidget &window = *controller().window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int steps = 0; steps < 6; ++steps) {
        const OnboardingFlowStep step = page()->step();
        SCOPED_TRACE(int(step));
        // Every control, and the states read on Tab: a permission's and the shortcut shown.
        QSet<QWidget *> expected;
        for (QWidget *widget : page()->findChildren<QWidget *>()) {
            const auto *capsule = qobject_cast<CapsuleButton *>(widget);
            const bool label = capsule && !capsule->props().interactive && !qobject_cast<TriggerValuePill *>(widget);
            const bool stop = qobject_cast<QAbstractButton *>(widget) || qobject_cast<PermissionStatusPill *>(widget);
            if (stop && widget->isVisible() && widget->isEnabled() && !label)
                expected.insert(widget);
        }
        ASSERT_FALSE(expected.isEmpty());
        QSet<QWidget *> reached;
        for (int stops = 0; stops < 30; ++stops) {
            QWidget *focus = moveFocus("Tab");
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(expected.contains(focus)) << "a stop that is no control: " << focus->metaObject()->className();
            EXPECT_TRUE(QTest::qWaitFor([&] { return KeyboardNavigation::focusRingTarget() == focus; }))
                << "no ring around " << focus->metaObject()->className();
            if (auto *ring = window.findChild<QWidget *>(QStringLiteral("FocusRing"))) {
                EXPECT_EQ(ring->visibleRegion().boundingRect(), ring->rect()) << "a clipped ring";
            }
            if (reached.contains(focus))
                break;
            reached.insert(focus);
        }
        for (QWidget *control : expected)
            EXPECT_TRUE(reached.contains(control)) << "never reached: " << control->metaObject()->className() << " \""
                                                   << control->accessibleName().toStdString() << '"';
        if (step == OnboardingFlowStep::ready)
            break;
        // Return goes on: on the step's own button, or with focus anywhere that takes no Return.
        QAbstractButton *next = KeyboardNavigation::defaultButton(&window);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(tabTo(next));
        ASSERT_TRUE(typeKey("Return"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page()->step() != step; }));
    }
    ASSERT_EQ(page()->step(), OnboardingFlowStep::ready);
}

TEST_F(OnboardingKeyboardX11Test, TheHotCornerSwitchAndItsCornerByKeyboard)
{
    controller().show(QStringLiteral("launch"));
    QWidget &window = *controller().window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int steps = 0; steps < 4; ++steps)
        controller().flowController()->advance();
    ASSERT_EQ(page()->step(), OnboardingFlowStep::triggerSetup);

    auto *toggle = page()->findChild<ToggleSwitch *>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(tabTo(toggle));
    ASSERT_TRUE(hotCorner.settings().enabled);
    ASSERT_TRUE(typeKey("space"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hotCorner.settings().enabled; }));
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().enabled; }));

    // The corner: the next stop, read as it is set now; Return opens the menu at that corner.
    QAbstractButton *corner = nullptr;
    for (QAbstractButton *button : page()->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("Bottom Right"))
            corner = button;
    }
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(moveFocus("Tab"), corner);
    ASSERT_TRUE(typeKey("Return"));
    QMenu *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    }));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Bottom Right"));
    ASSERT_TRUE(typeKey("Down"));
    ASSERT_TRUE(typeKey("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hotCorner.settings().corner == HotCorner::bottomLeft; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return corner->text() == QStringLiteral("Bottom Left"); }));
}

} // namespace
} // namespace tallowmark
