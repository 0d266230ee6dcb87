// The onboarding window's renders: the whole window over a light desktop, as a user with a
// compositor sees it, and opaque as without one; the sample apps partly installed.
#include "OnboardingRenders.h"

#include "QuickCardSamples.h"
#include "RenderSupport.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "onboarding/OnboardingSetupTexts.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"
#include "overlay/GlobalShortcut.h"
#include "settings/SettingsText.h"
#include "overlay/HotCornerSettings.h"
#include "platform/Workspace.h"
#include "views/ConfirmationSheet.h"
#include "views/KeyboardNavigation.h"
#include "views/PlatformTexts.h"
#include "views/Theme.h"
#include "views/ToggleSwitch.h"
#include "views/ViewEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace tallowmark {

namespace {

// A desktop where the code editor and the browser are installed, the design tool is not.
class SampleWorkspace final : public Workspace {
public:
    bool isAvailable() const override { return true; }
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    QList<RunningApplication> runningApplications() override { return {}; }
    std::optional<QString> urlForApplication(const QString &identifier) override
    {
        if (identifier == QLatin1String("code") || identifier == QLatin1String("firefox")
            || identifier == QLatin1String("cursor"))
            return QStringLiteral("/usr/share/applications/") + identifier + QStringLiteral(".desktop");
        return std::nullopt;
    }
    QImage iconForFile(const QString &path) override
    {
        if (path.contains(QLatin1String("code")))
            return samples::appIcon(QColor(48, 140, 235), QColor(20, 90, 190), QStringLiteral("<>"));
        if (path.contains(QLatin1String("firefox")))
            return samples::appIcon(QColor(255, 150, 40), QColor(220, 60, 60), QStringLiteral("F"));
        return samples::appIcon(QColor(60, 60, 70), QColor(20, 20, 26), QStringLiteral("C"));
    }
    std::optional<RunningApplication> fileManagerApplication() override { return std::nullopt; }
    bool openURL(const QUrl &) override { return false; }
    void revealFile(const QString &) override {}
};

struct OnboardingCase {
    QString name;
    OnboardingViewState state;
    QSize size{1080, 780};
    // Also drawn as without a compositor.
    bool opaqueToo = false;
    // The website notes question asked over the page.
    bool asksWebsiteNotes = false;
    // Tab pressed this often from the window: the focus ring on the control reached.
    int tabs = 0;
    // Or Tab pressed until the button with this text holds the focus ("switch": the switch).
    QString focus = {};
};

OnboardingPermissionFacts nothingAsked()
{
    OnboardingPermissionFacts facts;
    facts.launchAtLoginStatus = LaunchAtLoginStatus::disabled;
    return facts;
}

OnboardingViewState state(OnboardingFlowStep step, const OnboardingPermissionFacts &facts = nothingAsked(),
                          bool skipped = false)
{
    OnboardingViewState result;
    result.step = step;
    for (const OnboardingPermission permission : allOnboardingPermissions)
        result.permissionRows[std::size_t(permission)] = OnboardingSetupTexts::permissionRow(permission, facts, skipped);
    const HotCornerSettings hotCorner;
    result.hotCornerEnabled = hotCorner.enabled;
    result.hotCornerText = OnboardingSetupTexts::hotCornerDisplayText(hotCorner);
    result.shortcutText = GlobalShortcut{}.displayString();
    return result;
}

QList<OnboardingCase> onboardingCases()
{
    using Step = OnboardingFlowStep;
    OnboardingPermissionFacts allOn;
    allOn.accessibilityGranted = true;
    allOn.browserURLAccessAvailable = true;
    allOn.launchAtLoginEnabled = true;
    allOn.launchAtLoginStatus = LaunchAtLoginStatus::enabled;

    OnboardingPermissionFacts asked = nothingAsked();
    asked.hasRequestedAccessibilityPermission = true;
    asked.hasRequestedBrowserURLAccess = true;
    asked.websiteFailureMessage = BrowserAutomationPermissionService::openBrowserMessage();
    asked.launchAtLoginStatus = LaunchAtLoginStatus::requiresApproval;

    OnboardingPermissionFacts unavailable = allOn;
    unavailable.launchAtLoginEnabled = false;
    unavailable.launchAtLoginStatus = LaunchAtLoginStatus::unavailable;
    unavailable.launchAtLoginHelperText = PlatformTexts::text(u"Launch at login requires a macOS app bundle.");

    OnboardingViewState triggersOff = state(Step::triggerSetup);
    triggersOff.hotCornerEnabled = false;
    HotCornerSettings cornerOff;
    cornerOff.enabled = false;
    triggersOff.hotCornerText = OnboardingSetupTexts::hotCornerDisplayText(cornerOff);
    triggersOff.shortcutText = GlobalShortcut{121, 0x1b00, QString(), QStringLiteral("Page Down")}.displayString();

    OnboardingViewState finishing = state(Step::ready);
    finishing.isFinishing = true;

    OnboardingViewState settingsReset = state(Step::welcome);
    settingsReset.notice = OnboardingText::tr("TallowMark couldn’t read its settings file, so it started again with its "
                                              "defaults. The old file is kept at %1.")
                               .arg(QStringLiteral("/home/ann/.config/com.tallowmark.app/defaults.json.unreadable"));

    return {
        {QStringLiteral("onboarding-1-welcome"), state(Step::welcome), {1080, 780}, true},
        {QStringLiteral("onboarding-1-welcome-wide"), state(Step::welcome), {1500, 940}},
        {QStringLiteral("onboarding-1-welcome-settings-notice"), settingsReset, {1080, 780}, true},
        {QStringLiteral("onboarding-2-how-it-works"), state(Step::howItWorks)},
        {QStringLiteral("onboarding-3-local-privacy"), state(Step::localPrivacy)},
        {QStringLiteral("onboarding-4-permissions"), state(Step::permissions), {1080, 780}, true},
        {QStringLiteral("onboarding-4-permissions-skipped"), state(Step::permissions, nothingAsked(), true)},
        {QStringLiteral("onboarding-4-permissions-asked"), state(Step::permissions, asked)},
        {QStringLiteral("onboarding-4-permissions-all-on"), state(Step::permissions, allOn)},
        {QStringLiteral("onboarding-4-permissions-website-notes-question"), state(Step::permissions), {1080, 780}, true,
         true},
        {QStringLiteral("onboarding-4-permissions-focus-ring"), state(Step::permissions), {1080, 780}, false, false, 2},
        {QStringLiteral("onboarding-4-permissions-unavailable"), state(Step::permissions, unavailable)},
        {QStringLiteral("onboarding-5-trigger-setup"), state(Step::triggerSetup)},
        {QStringLiteral("onboarding-5-trigger-setup-off"), triggersOff},
        {QStringLiteral("onboarding-5-focus-switch"), state(Step::triggerSetup), {1080, 780}, false, false, 0,
         QStringLiteral("switch")},
        {QStringLiteral("onboarding-5-focus-corner"), state(Step::triggerSetup), {1080, 780}, false, false, 0,
         OnboardingText::tr("Bottom Right")},
        {QStringLiteral("onboarding-5-focus-continue"), state(Step::triggerSetup), {1080, 780}, false, false, 0,
         OnboardingText::tr("Continue")},
        {QStringLiteral("onboarding-5-focus-settings"), state(Step::triggerSetup), {1080, 780}, false, false, 0,
         OnboardingText::tr("Settings")},
        {QStringLiteral("onboarding-6-ready"), state(Step::ready)},
        {QStringLiteral("onboarding-6-ready-finishing"), finishing},
        {QStringLiteral("onboarding-6-ready-wide"), state(Step::ready), {1500, 940}},
    };
}

} // namespace

bool renderOnboardingViews(const QDir &out)
{
    SampleWorkspace workspace;
    ImageCache images;
    bool ok = true;
    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        for (const OnboardingCase &c : onboardingCases()) {
            if (!translucent && !c.opaqueToo)
                continue;
            auto *view = new OnboardingView(workspace, c.state, {});
            renders::LightDesktop desktop(view);
            desktop.resize(c.size);
            if (c.asksWebsiteNotes)
                ConfirmationSheet::ask(view, {OnboardingText::tr("Turn on website notes?"),
                                              BrowserAutomationPermissionService::switchExplanation(),
                                              SettingsText::tr("Turn On")},
                                       {});
            if (c.tabs > 0) {
                KeyboardNavigation::install();
                desktop.show();
                desktop.activateWindow();
                QElapsedTimer waited;
                waited.start();
                while (!desktop.isActiveWindow() && waited.elapsed() < 3000)
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                view->setFocus();
                for (int tab = 0; tab < c.tabs; ++tab) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : view, &press);
                }
            }
            if (!c.focus.isEmpty()) {
                QWidget *target = nullptr;
                if (c.focus == QLatin1String("switch"))
                    target = view->findChild<ToggleSwitch *>();
                for (QAbstractButton *button : view->findChildren<QAbstractButton *>()) {
                    if (!target && button->text() == c.focus)
                        target = button;
                }
                ok = renders::tabTo(desktop, target) && ok;
            }
            ok = renders::save(desktop, images, out, c.name + (translucent ? QString() : QStringLiteral("-opaque")))
                && ok;
        }
    }
    return ok;
}

} // namespace tallowmark
