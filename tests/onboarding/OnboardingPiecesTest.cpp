#include "onboarding/CompactPermissionRow.h"
#include "onboarding/OnboardingAnimatedIconStrip.h"
#include "onboarding/OnboardingQuickCardMock.h"
#include "onboarding/OnboardingStepView.h"
#include "onboarding/PermissionStatusPill.h"
#include "views/BrandViews.h"
#include "views/ContextIconView.h"
#include "views/OnboardingTheme.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/TextLabel.h"
#include "views/ViewEnvironment.h"

#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

using namespace tallowmark;

namespace {

class OnboardingPiecesTest : public testing::Test {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }

    static QImage icon(QColor color)
    {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }
};

QList<QString> texts(const QWidget &widget)
{
    QList<QString> result;
    for (const TextLabel *label : widget.findChildren<TextLabel *>())
        result.append(label->props().text);
    return result;
}

} // namespace

TEST_F(OnboardingPiecesTest, StripRowsCoverTheWidthAndSlideOneRowPerLoop)
{
    using Strip = OnboardingAnimatedIconStrip;
    const Strip::Metrics metrics = Strip::metrics();
    const double base = Strip::baseSequenceWidth(4, metrics);
    EXPECT_EQ(base, 400);
    EXPECT_EQ(Strip::baseSequenceWidth(0, metrics), metrics.itemSpacing);
    EXPECT_EQ(Strip::baseSequenceWidth(20, metrics), 2000);

    struct Repeats {
        double width;
        int repeats;
    };
    const Repeats repeats[] = {
        {0, 3},
        {400, 3},
        {401, 3},
        {1400, 5},
        {-50, 3},
        {std::numeric_limits<double>::quiet_NaN(), 3},
        // Clamped before it becomes a whole number.
        {std::numeric_limits<double>::infinity(), 1001},
        {1e300, 1001},
    };
    for (const Repeats &r : repeats) {
        SCOPED_TRACE(r.width);
        EXPECT_EQ(Strip::repeatsForVisibleWidth(r.width, base), r.repeats);
    }
    EXPECT_EQ(Strip::repeatsForVisibleWidth(3, 0.5), 4) << "a base of 1 or less divides by 1";

    struct Offset {
        double elapsed;
        double row;
        bool motion;
        double offset;
    };
    const Offset offsets[] = {
        {25, 2000, true, -500},
        {0, 2000, true, 0},
        {20, 2000, true, 0},
        {-3, 2000, true, 0},
        {10, 200, true, -200},
        {25, 2000, false, 0},
        {25, 0, true, 0},
    };
    for (const Offset &o : offsets) {
        SCOPED_TRACE(o.elapsed);
        EXPECT_DOUBLE_EQ(Strip::stripOffset(o.elapsed, o.row, base, metrics.loopSeconds, o.motion), o.offset);
    }
}

TEST_F(OnboardingPiecesTest, TheStripShowsInstalledIconsAndStandsStillWithoutMotion)
{
    FakeWorkspace workspace;
    workspace.installedPaths.insert(QStringLiteral("code"), QStringLiteral("/usr/share/applications/code.desktop"));
    workspace.fileIcons.insert(QStringLiteral("/usr/share/applications/code.desktop"), icon(Qt::blue));
    OnboardingAnimatedIconStrip strip(workspace);
    EXPECT_TRUE(strip.testAttribute(Qt::WA_TransparentForMouseEvents));
    strip.resize(1400, 180);
    strip.show();
    EXPECT_EQ(strip.rowEntryCount(), 20);
    EXPECT_EQ(strip.singleRowWidth(), 2000);
    EXPECT_EQ(strip.icons().keys(), QList<QString>{QStringLiteral("app-com.microsoft.VSCode")});
    EXPECT_FALSE(strip.isAnimating());
    EXPECT_EQ(strip.currentOffset(), 0);
    strip.grab();
}

TEST_F(OnboardingPiecesTest, TheMockCyclesThroughItsSamples)
{
    FakeWorkspace workspace;
    workspace.installedPaths.insert(QStringLiteral("firefox"), QStringLiteral("/usr/share/applications/firefox.desktop"));
    workspace.fileIcons.insert(QStringLiteral("/usr/share/applications/firefox.desktop"), icon(Qt::red));
    OnboardingQuickCardMock mock(workspace);
    mock.show();
    EXPECT_FALSE(mock.isCycling()) << "no motion, no cycle";
    EXPECT_TRUE(texts(mock).contains(QStringLiteral("Figma")));
    EXPECT_TRUE(texts(mock).contains(QStringLiteral("Capture this design feedback...")));
    EXPECT_TRUE(mock.contextIcons().isEmpty());

    mock.showNextShowcase();
    EXPECT_EQ(mock.showcaseIndex(), 1);
    EXPECT_TRUE(texts(mock).contains(QStringLiteral("Refactor link preview parsing after shipping onboarding polish.")));
    mock.showNextShowcase();
    EXPECT_EQ(mock.activeShowcase().app.title, QStringLiteral("Firefox"));
    EXPECT_TRUE(mock.contextIcons().contains(QStringLiteral("Firefox")));
    mock.showNextShowcase();
    EXPECT_EQ(mock.showcaseIndex(), 0);
    EXPECT_TRUE(texts(mock).contains(QStringLiteral("Saved 2 hours ago")));

    auto *tabs = mock.findChild<QuickCardSegmentedControl *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(tabs->props().interactive);
}

TEST_F(OnboardingPiecesTest, TheScaffoldFramesAStep)
{
    OnboardingStepView::Props props =
        OnboardingStepView::Props::forStep(OnboardingFlowStep::welcome, QStringLiteral("Title"), QStringLiteral("Sub"));
    OnboardingStepView welcome(props, {}, new QWidget, new QWidget);
    EXPECT_EQ(welcome.backButton(), nullptr);
    EXPECT_EQ(welcome.headerLeadingInset(), 120);

    int backs = 0;
    props.showsBackButton = true;
    OnboardingStepView withBack(props, {[&] { ++backs; }}, new QWidget, new QWidget);
    ASSERT_NE(withBack.backButton(), nullptr);
    EXPECT_EQ(withBack.backButton()->text(), QStringLiteral("Back"));
    EXPECT_EQ(withBack.headerLeadingInset(), 44);
    withBack.resize(1080, 780);
    withBack.show();
    QTest::mouseClick(withBack.backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    OnboardingStepView withoutAction(props, {}, new QWidget, new QWidget);
    EXPECT_EQ(withoutAction.backButton(), nullptr);
    EXPECT_EQ(withoutAction.headerLeadingInset(), 44) << "the inset follows the wish for a button alone";

    struct Dots {
        int number;
        int count;
        std::optional<int> current;
        QSize size;
    };
    const Dots dots[] = {
        {3, 6, 2, {7 + 5 * 5 + 5 * 7, 7}},
        {0, 6, std::nullopt, {6 * 5 + 5 * 7, 5}},
        {7, 6, std::nullopt, {6 * 5 + 5 * 7, 5}},
        {1, 0, std::nullopt, {0, 0}},
    };
    for (const Dots &d : dots) {
        SCOPED_TRACE(d.number);
        OnboardingProgressDots row(d.number, d.count);
        EXPECT_EQ(row.currentIndex(), d.current);
        EXPECT_EQ(row.sizeHint(), d.size);
    }
}

TEST_F(OnboardingPiecesTest, APermissionRowShowsOnlyWhatItIsGiven)
{
    int presses = 0;
    CompactPermissionRow::Props props{QStringLiteral("globe"), QStringLiteral("Website notes"),
                                      QStringLiteral("Used to show memory for the current website."),
                                      QStringLiteral("Needs setup"), PermissionExplainerTone::optional, std::nullopt,
                                      QStringLiteral("Enable"), false};
    CompactPermissionRow row(props, {[&] { ++presses; }});
    row.resize(760, 100);
    row.show();
    ASSERT_NE(row.actionButton(), nullptr);
    QTest::mouseClick(row.actionButton(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    const int withoutHelper = row.sizeHint().height();

    props.helperText = QStringLiteral("Website notes are ready.");
    props.statusTone = PermissionExplainerTone::enabled;
    props.actionDisabled = true;
    row.apply(props);
    EXPECT_GT(row.sizeHint().height(), withoutHelper);
    QTest::mouseClick(row.actionButton(), Qt::LeftButton);
    EXPECT_EQ(presses, 1) << "a disabled button calls nothing";

    props.actionTitle.reset();
    row.apply(props);
    EXPECT_EQ(row.actionButton(), nullptr);

    EXPECT_EQ(PermissionStatusPill::toneSymbol(PermissionExplainerTone::enabled), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(PermissionStatusPill::toneSymbol(PermissionExplainerTone::attention), QStringLiteral("ellipsis.circle.fill"));
    EXPECT_EQ(PermissionStatusPill::toneColor(PermissionExplainerTone::optional), Theme::PermissionTone::optional);
}

// Enable pressed by keyboard: the button goes and the keyboard lands on the state it brought about
// (read as "Enabled"), not on the next control of the page; the state is a Tab stop of its own.
TEST_F(OnboardingPiecesTest, ThePermissionRowsButtonThatGoesLeavesTheKeyboardOnTheState)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    CompactPermissionRow::Props props{QStringLiteral("power.circle"), QStringLiteral("Launch at login"),
                                      QStringLiteral("Keeps TallowMark ready."), QStringLiteral("Off"),
                                      PermissionExplainerTone::optional, std::nullopt, QStringLiteral("Enable"), false};
    auto *row = new CompactPermissionRow(props, {}, &window);
    column->addWidget(row);
    column->addWidget(new OnboardingSecondaryButton(QStringLiteral("Skip setup"), &window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *pill = row->findChild<PermissionStatusPill *>();
    ASSERT_NE(pill, nullptr);
    EXPECT_NE(pill->focusPolicy() & Qt::TabFocus, 0) << "the state is read on Tab";

    row->actionButton()->setFocus(Qt::TabFocusReason);
    props.statusText = QStringLiteral("Enabled");
    props.statusTone = PermissionExplainerTone::enabled;
    props.actionTitle.reset();
    row->apply(props);
    EXPECT_EQ(QApplication::focusWidget(), pill);
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Enabled"));
}
