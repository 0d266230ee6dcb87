#include "settings/SettingsPages.h"

#include "capture/ActiveAppService.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/PermissionService.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "platform/DesktopSession.h"
#include "platform/InfoDictionary.h"
#include "platform/Workspace.h"
#include "settings/SettingsPageBinding.h"
#include "settings/SettingsService.h"
#include "settings/SettingsText.h"
#include "store/ContextRepository.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "views/ConfirmationSheet.h"
#include "views/ContextTitle.h"
#include "views/PlatformTexts.h"

#include <QApplication>
#include <QPointer>

#include <stdexcept>

namespace tallowmark {

namespace {

QString unavailable()
{
    return SettingsText::tr("Unavailable");
}

QString applicationSupportPath(FileManager &fileManager)
{
    try {
        return TallowMarkReleaseConfiguration::applicationSupportURL(fileManager);
    } catch (const std::exception &) {
        return unavailable();
    }
}

} // namespace

SettingsPages::SettingsPages(Services services, Callbacks callbacks)
    : m_services(services)
    , m_callbacks(std::move(callbacks))
{
    if (!m_callbacks.beep)
        m_callbacks.beep = [] { QApplication::beep(); };
    // A report belongs to the page it came from; it does not follow the user to unrelated pages.
    QObject::connect(&m_services.settings, &SettingsService::lastActionMessageChanged, m_connections.get(), [this] {
        m_feedbackSection = m_shownPage ? std::optional(m_shownSection) : std::nullopt;
    });
}

void SettingsPages::askToTurnOn(QWidget *window, const QString &question, const QString &explanation,
                                std::function<void(bool)> answered)
{
    ConfirmationSheet::ask(window, {question, explanation, SettingsText::tr("Turn On")}, std::move(answered));
}

template <typename View>
View *SettingsPages::bind(View *view, std::initializer_list<QObject *> sources, std::function<typename View::Props()> props)
{
    new SettingsPageBinding(view, sources, [view, props = std::move(props)] { view->apply(props()); });
    return view;
}

QWidget *SettingsPages::build(SettingsSection section)
{
    m_shownSection = shownSettingsSection(section);
    m_shownPage = buildSection(m_shownSection);
    return m_shownPage;
}

QWidget *SettingsPages::buildSection(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return buildGeneral();
    case SettingsSection::triggers: return buildTriggers();
    case SettingsSection::permissions: return buildPermissions();
    case SettingsSection::appearance: return buildAppearance();
    case SettingsSection::data: return buildData();
    case SettingsSection::debug:
    case SettingsSection::about: return buildAbout();
    }
    return buildGeneral();
}

SettingsSurface::Style SettingsPages::surfaceStyle() const
{
    return {m_services.settings.usesFrostedCards(), m_services.settings.reduceTransparency()};
}

SettingsFeedback SettingsPages::feedback(SettingsSection page) const
{
    const SettingsService &settings = m_services.settings;
    if (!settings.lastActionMessage())
        return std::nullopt;
    // About keeps the last report wherever it was made, until the next one replaces it.
    if (m_feedbackSection && *m_feedbackSection != shownSettingsSection(page)
        && shownSettingsSection(page) != SettingsSection::about)
        return std::nullopt;
    return SettingsFeedbackBanner::Props{*settings.lastActionMessage(), settings.lastActionFailed()};
}

// General

GeneralSettingsView::Props SettingsPages::generalProps() const
{
    const SettingsService &settings = m_services.settings;
    return {settings.launchAtLoginEnabled(),
            settings.launchAtLoginStatus() != LaunchAtLoginStatus::unavailable,
            settings.launchAtLoginStatusText(),
            settings.launchAtLoginHelperText(),
            TallowMarkReleaseConfiguration::resolvedVersionDisplay(),
            feedback(SettingsSection::general),
            surfaceStyle()};
}

QWidget *SettingsPages::buildGeneral()
{
    SettingsService &settings = m_services.settings;
    auto *page = new GeneralSettingsView(generalProps(), {[&settings](bool on) { settings.setLaunchAtLoginEnabled(on); },
                                                          m_callbacks.onShowOnboarding, m_callbacks.onShowDashboard,
                                                          m_callbacks.onQuit});
    return bind(page, {&settings}, std::function([this] { return generalProps(); }));
}

// Appearance

AppearanceSettingsView::Props SettingsPages::appearanceProps() const
{
    const SettingsService &settings = m_services.settings;
    return {settings.themePreference(), settings.cardStylePreference(), settings.reduceTransparency(),
            settings.reduceMotion(), surfaceStyle()};
}

QWidget *SettingsPages::buildAppearance()
{
    SettingsService &settings = m_services.settings;
    auto *page = new AppearanceSettingsView(
        appearanceProps(), {[&settings](ThemePreference value) { settings.setThemePreference(value); },
                            [&settings](CardStylePreference value) { settings.setCardStylePreference(value); },
                            [&settings](bool on) { settings.setReduceTransparency(on); },
                            [&settings](bool on) { settings.setReduceMotion(on); }});
    return bind(page, {&settings}, std::function([this] { return appearanceProps(); }));
}

// Triggers

TriggerSettingsView::Props SettingsPages::triggerProps() const
{
    const GlobalShortcutService &shortcut = m_services.globalShortcut;
    return {m_services.hotCorner.settings(),
            shortcut.shortcut(),
            shortcut.isRegistered(),
            shortcut.registrationStatusText(),
            surfaceStyle(),
            m_services.hotCorner.isAvailable(),
            shortcut.desktopLendsNoShortcut(),
            DesktopSession::current().isWayland(),
            shortcut.desktopConfirmation()};
}

QWidget *SettingsPages::buildTriggers()
{
    HotCornerService &hotCorner = m_services.hotCorner;
    GlobalShortcutService &shortcut = m_services.globalShortcut;
    auto *page = new TriggerSettingsView(
        triggerProps(), {[&hotCorner](const HotCornerSettings &value) { hotCorner.updateSettings(value); },
                         [&shortcut](const GlobalShortcut &value) { shortcut.updateShortcut(value); }, m_callbacks.beep});
    return bind(page, {&hotCorner, &shortcut, &m_services.settings}, std::function([this] { return triggerProps(); }));
}

// Permissions

PermissionSettingsView::Props SettingsPages::permissionProps() const
{
    const PermissionService &accessibility = m_services.activeApp.permissionService();
    const BrowserAutomationPermissionService &browser = m_services.browserPermission;
    PermissionSettingsView::Props props;
    props.accessibilityGranted = accessibility.accessibilityGranted();
    props.accessibilityRequested = accessibility.hasRequestedAccessibilityPermission();
    props.accessibilityStatusText = accessibility.accessibilityStatusText();
    props.accessibilityRecoveryText = accessibility.accessibilityRecoveryText();
    props.websiteNotesAvailable = browser.browserURLAccessAvailable();
    props.websiteNotesRequested = browser.hasRequestedBrowserURLAccess();
    props.websiteNotesFailureMessage = browser.lastFailureMessage();
    props.websiteNotesPendingMessage = browser.pendingApprovalMessage();
    props.accessibilitySwitchOn = m_services.browserPermission.isAccessibilitySwitchOn();
    // Said of a window met before windows could be read: once they can be, while the page shows,
    // the line is over.
    props.frontmostNotice = m_frontmostNoticeUntilGranted && accessibility.accessibilityGranted() ? std::nullopt
                                                                                                  : m_frontmostNotice;
    props.surface = surfaceStyle();
    return props;
}

void SettingsPages::refreshAccessibility()
{
    PermissionService &accessibility = m_services.activeApp.permissionService();
    if (!accessibility.checkAccessibilityPermission(false) && accessibility.hasRequestedAccessibilityPermission())
        accessibility.startAccessibilityPolling(QStringLiteral("ui-refresh"));
}

QWidget *SettingsPages::buildPermissions()
{
    PermissionService &accessibility = m_services.activeApp.permissionService();
    BrowserAutomationPermissionService &browser = m_services.browserPermission;
    refreshAccessibility();
    const bool saysUnreadableFrontmost = !m_saidUnreadableFrontmost && m_services.activeApp.hasMetUnreadableFrontmost();
    m_saidUnreadableFrontmost = m_saidUnreadableFrontmost || saysUnreadableFrontmost;
    m_frontmostNotice = saysUnreadableFrontmost
        ? std::optional(PlatformTexts::text(
              u"The app in front could not be read. Notes taken over it are filed under the file manager."))
        : std::nullopt;
    m_frontmostNoticeUntilGranted = !accessibility.accessibilityGranted();
    // The switch website notes turn on is the whole session's, so the user says yes first, in a
    // sheet over this page's window unless the owner asks its own way.
    auto host = std::make_shared<QPointer<QWidget>>();
    const auto requestWebsiteNotes = [&browser, confirm = m_callbacks.confirm, host] {
        const QString question = SettingsText::tr("Turn on website notes?");
        const auto answered = [&browser](bool yes) {
            if (yes)
                browser.requestWebsiteNotesPermission();
        };
        if (confirm)
            confirm(question, BrowserAutomationPermissionService::switchExplanation(), answered);
        else
            askToTurnOn(*host ? (*host)->window() : nullptr, question,
                        BrowserAutomationPermissionService::switchExplanation(), answered);
    };
    auto *page = new PermissionSettingsView(permissionProps(),
                                            {[&accessibility] { accessibility.requestAccessibilityPermission(); },
                                             requestWebsiteNotes, [&browser] { browser.turnOffWebsiteNotes(); }});
    *host = page;
    QObject::connect(&browser, &BrowserAutomationPermissionService::accessibilitySwitchChanged, page,
                     [this, page] { page->apply(permissionProps()); });
    return bind(page, {&accessibility, &browser, &m_services.settings}, std::function([this] { return permissionProps(); }));
}

// Data

DataSettingsView::Props SettingsPages::dataProps() const
{
    const SettingsService &settings = m_services.settings;
    return {applicationSupportPath(settings.fileManager()),
            settings.storageSummary(),
            settings.dataTransferProgress(),
            settings.isDataTransferInProgress(),
            feedback(SettingsSection::data),
            surfaceStyle()};
}

QWidget *SettingsPages::buildData()
{
    SettingsService &settings = m_services.settings;
    auto *page = new DataSettingsView(dataProps(), {[&settings] { settings.revealDataFolder(); },
                                                    [&settings] { settings.exportBackupJSON(); },
                                                    [&settings] { settings.exportNotesMarkdown(); },
                                                    [&settings] { settings.importBackup(); },
                                                    [&settings] { settings.clearFaviconCache(); },
                                                    [&settings] { settings.clearAppIconCache(); },
                                                    [&settings] { settings.clearThumbnailCache(); }});
    return bind(page, {&settings}, std::function([this] { return dataProps(); }));
}

// Debug

DebugSettingsView::Props SettingsPages::debugProps()
{
    using Reading = DebugSettingsView::Reading;
    SettingsService &settings = m_services.settings;
    const ActiveAppService &capture = m_services.activeApp;
    const ActiveAppContext &app = capture.activeApp();
    const ResolvedContext &context = capture.currentContext();
    const PermissionService &accessibility = capture.permissionService();
    const OnboardingStateService &onboarding = settings.onboardingStateService();
    const BrowserAutomationPermissionService &browser = m_services.browserPermission;

    const QList<ContextLayerOption> layers = m_layers.resolveLayers(context);
    QString layer = unavailable();
    if (!layers.isEmpty()) {
        const auto selected = std::find_if(layers.begin(), layers.end(), [](const auto &option) { return option.isSelected; });
        const ContextLayerOption &shown = selected != layers.end() ? *selected : layers.first();
        layer = shown.displayTitle + QStringLiteral(" \u00b7 ") + ContextTitle::shownSubtitle(shown.displaySubtitle);
    }
    const QString bundleIdentifier = InfoDictionary::main().bundleIdentifier();

    DebugSettingsView::Props props;
    props.developerModeEnabled = settings.developerModeEnabled();
    props.showContextInspector = settings.showContextInspector();
    props.showLogs = settings.showLogs();
    props.liveState = {
        Reading{SettingsText::tr("Current active app"), app.appName},
        Reading{SettingsText::tr("Current window title"),
                context.windowContext && context.windowContext->title ? *context.windowContext->title : unavailable()},
        Reading{SettingsText::tr("Resolved context key"), context.contextKey},
        Reading{SettingsText::tr("Selected context layer"), layer},
        Reading{SettingsText::tr("Database path"), settings.databasePath()},
    };
    props.contextInspector = {
        Reading{PlatformTexts::text(u"App bundle ID"), app.bundleIdentifier.value_or(unavailable())},
        Reading{SettingsText::tr("Context type"), ContextRepository::storedTypeWord(context.contextType)},
        Reading{SettingsText::tr("Display title"), context.displayTitle},
        Reading{SettingsText::tr("Display subtitle"), ContextTitle::shownSubtitle(context.displaySubtitle)},
    };
    props.diagnostics = {
        Reading{SettingsText::tr("Accessibility status"), PlatformTexts::text(accessibility.accessibilityStatusText())},
        Reading{PlatformTexts::text(u"AXIsProcessTrusted"),
                accessibility.accessibilityGranted() ? QStringLiteral("true") : QStringLiteral("false")},
        Reading{PlatformTexts::text(u"TallowMark bundle ID"),
                bundleIdentifier.isEmpty() ? QStringLiteral("com.tallowmark.app") : bundleIdentifier},
        Reading{SettingsText::tr("TallowMark app path"), InfoDictionary::main().bundlePath()},
        Reading{PlatformTexts::text(u"Code signing"), settings.codeSigningStatusDescription()},
        Reading{SettingsText::tr("Onboarding completed"),
                onboarding.hasCompletedOnboarding() ? SettingsText::tr("Completed") : SettingsText::tr("Not completed")},
        Reading{SettingsText::tr("Onboarding version"), onboarding.completedVersion().value_or(SettingsText::tr("Unset"))},
        Reading{SettingsText::tr("Onboarding scope"), onboarding.installScope()},
        Reading{PlatformTexts::text(u"Application Support"), applicationSupportPath(settings.fileManager())},
        Reading{SettingsText::tr("Browser URL status"), PlatformTexts::text(browser.statusText())},
        Reading{SettingsText::tr("Last browser permission detail"), browser.lastFailureMessage().value_or(SettingsText::tr("None"))},
    };
    props.feedback = feedback(SettingsSection::debug);
    props.surface = surfaceStyle();
    return props;
}

DebugSettingsView *SettingsPages::buildDebugPage()
{
    SettingsService &settings = m_services.settings;
    auto *page = new DebugSettingsView(debugProps(), {[&settings](bool on) { settings.setDeveloperModeEnabled(on); },
                                                      [&settings](bool on) { settings.setShowContextInspector(on); },
                                                      [&settings](bool on) { settings.setShowLogs(on); },
                                                      [&settings] { settings.resetOnboarding(); },
                                                      [&settings] { settings.resetHotCornerSettings(); },
                                                      [&settings] { settings.resetDeveloperData(); }});
    return bind(page,
                {&m_services.activeApp, &settings, &m_services.browserPermission, &m_services.activeApp.permissionService(),
                 &settings.onboardingStateService()},
                std::function([this] { return debugProps(); }));
}

// About

AboutSettingsView::Props SettingsPages::aboutProps() const
{
    return {TallowMarkReleaseConfiguration::resolvedDisplayName(), TallowMarkReleaseConfiguration::resolvedVersionDisplay(),
            TallowMarkReleaseConfiguration::websiteURL().toString(), feedback(SettingsSection::about),
            surfaceStyle()};
}

QWidget *SettingsPages::buildAbout()
{
    Workspace &workspace = m_services.workspace;
    // Whether a browser opened is neither examined nor reported.
    auto *page = new AboutSettingsView(aboutProps(), {[&workspace] { workspace.openURL(TallowMarkReleaseConfiguration::websiteURL()); }});
    return bind(page, {&m_services.settings}, std::function([this] { return aboutProps(); }));
}

} // namespace tallowmark
