// The onboarding's steps as a screen reader reads them: the whole tree over AT-SPI, from the bridge
// Qt serves on the accessibility bus (the program runs under tests/support/with-accessibility-bus).
#include "onboarding/OnboardingFixture.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"

#include <QTest>

namespace tallowmark {
namespace {

class OnboardingTreeTest : public onboardingtest::OnboardingFixture {
protected:
    void SetUp() override
    {
        m_address = AccessibleTree::busAddress();
        ASSERT_FALSE(m_address.isEmpty()) << "needs tests/support/with-accessibility-bus";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }

    OnboardingWindowController &controller()
    {
        if (!m_controller)
            m_controller = std::make_unique<OnboardingWindowController>(services(), workspace, defaults,
                                                                        OnboardingWindowController::Callbacks{});
        return *m_controller;
    }

    QString m_address;

private:
    std::unique_ptr<OnboardingWindowController> m_controller;
};

TEST_F(OnboardingTreeTest, EveryStepReadsWhole)
{
    controller().show(QStringLiteral("launch"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller().window()));
    for (int steps = 0; steps < 6; ++steps) {
        OnboardingPage *page = controller().view()->page();
        ASSERT_NE(page, nullptr);
        const QString title = page->stepView()->props().title;
        AccessibleExpectations expected{{title}, {}};
        // Read as seen: the header's Back, the heading, the line under it, then the rest.
        if (page->stepView()->props().showsBackButton)
            expected.readingOrder.append(QStringLiteral("Back"));
        expected.readingOrder.append(title);
        if (!page->stepView()->props().subtitle.isEmpty())
            expected.readingOrder.append(page->stepView()->props().subtitle);
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(m_address, {title});
        const QStringList faults = AccessibleTree::faults(nodes, expected);
        EXPECT_TRUE(faults.isEmpty()) << title.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
        // The card drawn as a demonstration is a picture, not a card to use.
        EXPECT_FALSE(std::ranges::any_of(nodes, [](const AccessibleNode &node) {
            return node.has(AccessibleState::showing) && node.role.startsWith(QStringLiteral("page tab"));
        })) << title.toStdString() << "\n" << AccessibleTree::describe(nodes).toStdString();
        if (page->step() == OnboardingFlowStep::permissions) {
            // Each permission's row is told by its title and its state.
            for (const char *text : {"Project-aware notes", "Website notes", "Launch at login", "Not enabled"})
                EXPECT_TRUE(std::ranges::any_of(nodes, [&](const AccessibleNode &node) {
                    return node.has(AccessibleState::showing) && node.name == QString::fromUtf8(text);
                })) << text;
        }
        if (page->step() == OnboardingFlowStep::ready)
            break;
        controller().flowController()->advance();
    }
    EXPECT_EQ(controller().view()->page()->step(), OnboardingFlowStep::ready);
}

} // namespace
} // namespace tallowmark
