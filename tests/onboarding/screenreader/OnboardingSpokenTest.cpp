// The onboarding read by Orca: each step in the order it is seen, the demonstration card unsaid.
#include "onboarding/OnboardingFixture.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingReadyPage.h"
#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "support/AnsweringWait.h"
#include "support/ScreenReaderSession.h"
#include "views/BrandViews.h"
#include "views/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <algorithm>

namespace tallowmark {
namespace {

class OnboardingSpokenTest : public onboardingtest::OnboardingFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
        KeyboardNavigation::install();
    }

    void TearDown() override
    {
        m_controller.reset();
        ScreenReaderSession::stop();
    }

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    // A key as a person presses it, once what was said before is over and forgotten.
    static bool press(const QString &key)
    {
        session().waitForQuiet();
        session().mark();
        return ScreenReaderSession::pressKeys({key});
    }

    // The step reviewed line by line from its top (the reader's flat review) until the line that
    // holds the last text; what was said, in order.
    static QString review(const QString &last)
    {
        QStringList lines;
        for (int presses = 0; presses < 14 && !lines.join(u' ').contains(last); ++presses) {
            // The quiet that ended the line before is the quiet before the next key.
            if (presses > 0)
                session().mark();
            if (presses == 0) {
                session().waitForQuiet();
                session().mark();
            }
            // Under load the reader may take seconds to speak; past the last line it says nothing.
            if (!session().holdKeysUntilSaid(presses == 0 ? QStringLiteral("Insert+KP_Home") : QStringLiteral("KP_Page_Up"), 15000))
                break;
            session().waitForQuiet();
            lines += session().said();
        }
        return lines.join(QStringLiteral(" | "));
    }

    OnboardingWindowController &controller()
    {
        if (!m_controller)
            m_controller = std::make_unique<OnboardingWindowController>(services(), workspace, defaults,
                                                                        OnboardingWindowController::Callbacks{});
        return *m_controller;
    }

    // The onboarding shown at the program's start, with the keyboard, and heard.
    void showFromLaunch()
    {
        session().mark();
        controller().show(QStringLiteral("launch"));
        QWidget &window = *controller().window();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The reader takes the window in first: keys before it has are not read against it. (A
        // button's role is "push button" to Orca 43, "button" to Orca 51.)
        ASSERT_TRUE(session().waitFor(QStringLiteral("button"), 30000)) << said();
    }

private:
    std::unique_ptr<OnboardingWindowController> m_controller;
};

TEST_F(OnboardingSpokenTest, EachStepIsReadInTheOrderItIsSeenAndTheDemonstrationIsNotRead)
{
    ASSERT_NO_FATAL_FAILURE(showFromLaunch());
    QWidget &window = *controller().window();
    for (int steps = 0; steps < 2; ++steps) {
        OnboardingPage *page = controller().view()->page();
        ASSERT_NE(page, nullptr);
        const OnboardingStepView::Props &props = page->stepView()->props();
        SCOPED_TRACE(props.title.toStdString());
        // The lowest button on the page closes its footer.
        QAbstractButton *lowest = nullptr;
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            if (button->isVisible()
                && (!lowest || button->mapTo(&window, QPoint()).y() > lowest->mapTo(&window, QPoint()).y()))
                lowest = button;
        }
        ASSERT_NE(lowest, nullptr);
        const QString footer = QAccessible::queryAccessibleInterface(lowest)->text(QAccessible::Name);
        QStringList order;
        if (props.showsBackButton)
            order.append(QStringLiteral("Back"));
        order << props.title << props.subtitle << footer;
        const QString heard = review(footer);
        qsizetype after = -1;
        for (const QString &text : order) {
            const qsizetype at = heard.indexOf(text, after + 1);
            EXPECT_GT(at, after) << text.toStdString() << " after the one before, in: " << heard.toStdString();
            after = std::max(after, at);
        }
        // The card drawn as a demonstration is a picture: nothing of it is read.
        for (const char *demo : {"page tab", "Current app", "Capture this design feedback", "Adjust spacing"})
            EXPECT_FALSE(heard.contains(QString::fromUtf8(demo))) << demo << " in: " << heard.toStdString();
        // On by Return on the step's own button, as a person goes on: Orca 51 keeps a review for as
        // long as no other key comes between two review keys, so a step changed without a key would
        // be reviewed as the step before.
        const OnboardingFlowStep step = page->step();
        ASSERT_EQ(QApplication::focusWidget(), KeyboardNavigation::defaultButton(page));
        ASSERT_TRUE(press(QStringLiteral("Return")));
        ASSERT_TRUE(waitAnswering([&] { return controller().view()->page()->step() != step; }, 10000));
        // The reader has taken the new step in once it names the control the keyboard is on.
        ASSERT_TRUE(session().waitFor(QStringLiteral("button"), 30000)) << said();
        session().waitForQuiet(1500, 30000);
    }
}

// Return on "Start using TallowMark": the window goes with nothing more said of it, so the first
// words after are those of the window that opens.
TEST_F(OnboardingSpokenTest, StartingSaysNothingMoreOfTheOnboarding)
{
    ASSERT_NO_FATAL_FAILURE(showFromLaunch());
    QWidget &window = *controller().window();
    for (int steps = 0; steps < 8 && controller().view()->page()->step() != OnboardingFlowStep::ready; ++steps) {
        const OnboardingFlowStep step = controller().view()->page()->step();
        controller().flowController()->advance();
        ASSERT_TRUE(waitAnswering([&] { return controller().view()->page()->step() != step; }, 10000));
    }
    auto *ready = qobject_cast<OnboardingReadyPage *>(controller().view()->page());
    ASSERT_NE(ready, nullptr);
    // The keyboard comes to the start button from another, so the reader says it whichever had it first.
    KeyboardNavigation::focusByKeyboard(ready->dashboardButton());
    ASSERT_TRUE(session().waitFor(QStringLiteral("Open Dashboard"), 30000)) << said();
    session().waitForQuiet(1500, 30000);
    session().mark();
    KeyboardNavigation::focusByKeyboard(ready->startButton());
    ASSERT_TRUE(session().waitFor(QStringLiteral("Start using TallowMark"), 30000)) << said();
    ASSERT_TRUE(press(QStringLiteral("Return")));
    ASSERT_TRUE(waitAnswering([&] { return !window.isVisible(); }, 10000));
    session().waitForQuiet(2500, 20000);
    for (const char *after : {"Back", "Open Dashboard", "button"})
        EXPECT_EQ(session().count(QString::fromUtf8(after)), 0) << after << " in: " << said();
}

} // namespace
} // namespace tallowmark
