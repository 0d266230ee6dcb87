// The settings window's renders: the whole window (sidebar and page) over a light desktop, as a
// user with a compositor sees it, and opaque as without one.
#include "SettingsRenders.h"

#include "RenderSupport.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "platform/DesktopSession.h"
#include "settings/AboutSettingsView.h"
#include "settings/AppearanceSettingsView.h"
#include "settings/DataSettingsView.h"
#include "settings/DebugSettingsView.h"
#include "settings/ExportProgressView.h"
#include "settings/GeneralSettingsView.h"
#include "settings/HotCornerPicker.h"
#include "settings/PermissionSettingsView.h"
#include "settings/SettingsSectionRow.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsText.h"
#include "settings/SettingsView.h"
#include "settings/ShortcutRecorderChip.h"
#include "settings/TriggerSettingsView.h"
#include "views/ConfirmationSheet.h"
#include "views/ContextTitle.h"
#include "overlay/GlobalShortcut.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"
#include "views/Theme.h"
#include "views/UiWords.h"
#include "views/ToggleSwitch.h"
#include "views/ViewEnvironment.h"
#include "views/WindowBackdrop.h"

#include <QAbstractButton>
#include <QDir>
#include <QGridLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace tallowmark {

namespace {

using renders::LightDesktop;

struct SettingsCase {
    QString name;
    SettingsView::Props frame;
    std::function<QWidget *()> page;
    int height = Theme::SettingsFrame::height;
    // Done to the window once the page is in it (a question asked over it).
    std::function<void(QWidget &window)> then = {};
    // The control Tab is pressed to, to show the focus ring around it.
    std::function<QWidget *(QWidget &window)> focus = {};
};

// The first shown control of that kind on the window, or the button with that text.
template <typename Control>
std::function<QWidget *(QWidget &)> first(const QString &text = QString())
{
    return [text](QWidget &window) -> QWidget * {
        for (Control *control : window.findChildren<Control *>()) {
            const auto *button = qobject_cast<QAbstractButton *>(control);
            if (control->isVisibleTo(&window) && (text.isEmpty() || (button && button->text() == text)))
                return control;
        }
        return nullptr;
    };
}

TriggerSettingsView::Props triggers()
{
    TriggerSettingsView::Props props;
    props.shortcutRegistered = true;
    props.registrationStatusText = QCoreApplication::translate("Settings", "Registered %1").arg(props.shortcut.displayString());
    return props;
}

SettingsView::Props frame(SettingsSection section, bool solid = false)
{
    SettingsView::Props props;
    props.selectedSection = section;
    props.reduceTransparency = solid;
    props.surface = {!solid, solid};
    return props;
}

GeneralSettingsView::Props general()
{
    return {false, true, UiWords::off.toString(), SettingsText::tr("TallowMark launches only when you open it."),
            QStringLiteral("TallowMark 0.1.0 (1)"), std::nullopt, {}};
}

PermissionSettingsView::Props permissions()
{
    PermissionSettingsView::Props props;
    props.accessibilityGranted = true;
    props.accessibilityRequested = true;
    props.accessibilityStatusText = QStringLiteral("Enabled");
    return props;
}

DataSettingsView::Props data()
{
    DataSettingsView::Props props;
    props.dataLocation = QStringLiteral("/home/alexandra/.local/share/TallowMark");
    props.storage = {1'258'291, 48'700'000, 3'400'000, 182'000, 96'000};
    return props;
}

DebugSettingsView::Props debug(bool everything)
{
    DebugSettingsView::Props props;
    props.developerModeEnabled = true;
    props.showContextInspector = everything;
    props.showLogs = everything;
    props.liveState = {{SettingsText::tr("Current active app"), QStringLiteral("Firefox")},
                       {SettingsText::tr("Current window title"), QStringLiteral("Pull requests · tallowmark/tallowmark — Mozilla Firefox")},
                       {SettingsText::tr("Resolved context key"), QStringLiteral("app:firefox-esr")},
                       {SettingsText::tr("Selected context layer"),
                        QStringLiteral("Firefox \u00b7 ") + ContextTitle::shownSubtitle(QStringLiteral("App"))},
                       {SettingsText::tr("Database path"), QStringLiteral("/home/alexandra/.local/share/TallowMark/tallowmark.sqlite")}};
    props.contextInspector = {{PlatformTexts::text(u"App bundle ID"), QStringLiteral("firefox-esr")},
                              {SettingsText::tr("Context type"), QStringLiteral("app")},
                              {SettingsText::tr("Display title"), QStringLiteral("Firefox")},
                              {SettingsText::tr("Display subtitle"), ContextTitle::shownSubtitle(QStringLiteral("App notes"))}};
    props.diagnostics = {{SettingsText::tr("Accessibility status"), UiWords::enabled.toString()},
                         {PlatformTexts::text(u"AXIsProcessTrusted"), QStringLiteral("true")},
                         {PlatformTexts::text(u"TallowMark bundle ID"), QStringLiteral("com.tallowmark.app")},
                         {SettingsText::tr("TallowMark app path"), QStringLiteral("/usr/bin/tallowmark")},
                         {PlatformTexts::text(u"Code signing"), SettingsText::tr("Unavailable")},
                         {SettingsText::tr("Onboarding completed"), SettingsText::tr("Not completed")},
                         {SettingsText::tr("Onboarding version"), SettingsText::tr("Unset")},
                         {SettingsText::tr("Onboarding scope"), QStringLiteral("com.tallowmark.app.applications")},
                         {PlatformTexts::text(u"Application Support"), QStringLiteral("/home/alexandra/.local/share/TallowMark")},
                         {SettingsText::tr("Browser URL status"), UiWords::awaitingApproval.toString()},
                         {SettingsText::tr("Last browser permission detail"), SettingsText::tr("None")}};
    if (everything)
        props.feedback = SettingsFeedbackBanner::Props{SettingsText::tr("Hot corner settings reset."), false};
    return props;
}

// The progress card in each of its states, at the Data page's width, on the window backdrop.
DashboardBackdropView *transferProgressSheet()
{
    using Kind = TallowMarkDataTransferProgress::Kind;
    // The transfers' own steps, in the program's words.
    const auto said = [](const char *text) { return QCoreApplication::translate("Transfer", text); };
    const TallowMarkDataTransferProgress states[] = {
        {Kind::exportJSONBackup, said("Exporting JSON backup"), said("Copying media and thumbnails…"), 3, 8},
        {Kind::exportMarkdown, said("Exporting Markdown"),
         said("Writing %1…").arg(QStringLiteral("Quarterly planning and roadmap for the infrastructure team, with "
                                                "every note, task and link it holds")),
         12, 40},
        {Kind::importBackup, said("Importing backup"), said("Reading your TallowMark backup…"), 0, 0},
        {Kind::importBackup, said("Importing backup"), said("Importing media…"), 1250, 1250},
    };
    auto *sheet = new DashboardBackdropView;
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    for (const TallowMarkDataTransferProgress &state : states)
        column->addWidget(new ExportProgressView({state}, sheet));
    sheet->resize(560, sheet->heightForWidth(560) > 0 ? sheet->heightForWidth(560) : sheet->sizeHint().height());
    return sheet;
}


QList<SettingsCase> settingsCases()
{
    QList<SettingsCase> result;
    result.append({QStringLiteral("settings-general"), frame(SettingsSection::general),
                   [] { return new GeneralSettingsView(general(), {}); }});
    result.append({QStringLiteral("settings-general-unavailable-failed"), frame(SettingsSection::general), [] {
                       GeneralSettingsView::Props props = general();
                       props.launchAtLoginAvailable = false;
                       props.launchAtLoginStatusText = UiWords::unavailable.toString();
                       props.launchAtLoginHelperText = PlatformTexts::text(u"Launch at login requires a macOS app bundle.");
                       props.feedback = SettingsFeedbackBanner::Props{
                           PlatformTexts::text(u"Couldn’t update launch at login. Check Login Items in System Settings and try again."), true};
                       return new GeneralSettingsView(props, {});
                   }});
    result.append({QStringLiteral("settings-general-enabled-solid"), frame(SettingsSection::general, true), [] {
                       GeneralSettingsView::Props props = general();
                       props.launchAtLoginEnabled = true;
                       props.launchAtLoginStatusText = UiWords::enabled.toString();
                       props.launchAtLoginHelperText = SettingsText::tr("TallowMark will open when you log in.");
                       props.feedback = SettingsFeedbackBanner::Props{SettingsText::tr("Launch at login enabled."), false};
                       props.surface = {false, true};
                       return new GeneralSettingsView(props, {});
                   }});
    result.append({QStringLiteral("settings-appearance"), frame(SettingsSection::appearance),
                   [] { return new AppearanceSettingsView({}, {}); }});
    result.append({QStringLiteral("settings-appearance-dark-solid-reduced"), frame(SettingsSection::appearance, true), [] {
                       return new AppearanceSettingsView({ThemePreference::dark, CardStylePreference::solid, true, true, {false, true}}, {});
                   }});
    result.append({QStringLiteral("settings-triggers"), frame(SettingsSection::triggers),
                   [] { return new TriggerSettingsView(triggers(), {}); }, 1000});
    result.append({QStringLiteral("settings-triggers-wayland"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCornerAvailable = false;
                       props.showsToggleCommand = true;
                       props.desktopLendsNoShortcut = true;
                       props.shortcutRegistered = false;
                       props.registrationStatusText = PlatformTexts::text(u"Shortcut unavailable. Choose another shortcut.", true);
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-triggers-wayland-waiting"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCornerAvailable = false;
                       props.showsToggleCommand = true;
                       props.shortcutRegistered = false;
                       props.desktopConfirmation = GlobalShortcutService::DesktopConfirmation::awaiting;
                       props.registrationStatusText =
                           QCoreApplication::translate("Settings", "Waiting for the desktop to confirm %1.").arg(GlobalShortcut{}.displayString());
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-triggers-wayland-declined"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCornerAvailable = false;
                       props.showsToggleCommand = true;
                       props.shortcutRegistered = false;
                       props.desktopConfirmation = GlobalShortcutService::DesktopConfirmation::declined;
                       props.registrationStatusText = PlatformTexts::text(
                           u"The shortcut was declined in the desktop’s dialog. Choose it again to be asked once more.", true);
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-triggers-wayland-refused"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCornerAvailable = false;
                       props.showsToggleCommand = true;
                       props.shortcutRegistered = false;
                       props.desktopConfirmation = GlobalShortcutService::DesktopConfirmation::refused;
                       props.registrationStatusText =
                           PlatformTexts::text(u"The desktop could not bind the shortcut.", true);
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-triggers-off-refused"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCorner.enabled = false;
                       props.hotCorner.hoverDelayMs = 260;
                       props.hotCorner.activationZoneSize = 18.6;
                       props.shortcut = {40, 0x100 | 0x800, QStringLiteral("k"), QStringLiteral("K")};
                       props.shortcutRegistered = false;
                       props.registrationStatusText = PlatformTexts::text(u"Shortcut unavailable. Choose another shortcut.", false);
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    // A stored key without Ctrl, Alt or Super: shown, not taken, and why.
    result.append({QStringLiteral("settings-triggers-bare-key"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.shortcut = {96, 0, QString(), QStringLiteral("F5")};
                       props.shortcutRegistered = false;
                       props.registrationStatusText = GlobalShortcutService::notTakenText(props.shortcut);
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-permissions"), frame(SettingsSection::permissions),
                   [] { return new PermissionSettingsView(permissions(), {}); }});
    result.append({QStringLiteral("settings-permissions-unreadable-front"), frame(SettingsSection::permissions), [] {
                       PermissionSettingsView::Props props = permissions();
                       props.frontmostNotice = PlatformTexts::text(
                           u"The app in front could not be read. Notes taken over it are filed under the file manager.", true);
                       // The page as a Wayland session shows it, with that session's longer notes.
                       const DesktopSession shown = DesktopSession::current();
                       DesktopSession wayland = shown;
                       wayland.kind = DesktopSession::Kind::wayland;
                       DesktopSession::setCurrent(wayland);
                       auto *view = new PermissionSettingsView(props, {});
                       DesktopSession::setCurrent(shown);
                       return view;
                   }});
    result.append({QStringLiteral("settings-permissions-not-granted-failed"), frame(SettingsSection::permissions), [] {
                       PermissionSettingsView::Props props;
                       props.accessibilityRequested = true;
                       props.accessibilityStatusText = QStringLiteral("Finish in System Settings");
                       props.accessibilityRecoveryText =
                           QStringLiteral("If this still says disabled, remove TallowMark from Accessibility and add it again.");
                       props.websiteNotesRequested = true;
                       props.websiteNotesFailureMessage = BrowserAutomationPermissionService::openBrowserMessage();
                       return new PermissionSettingsView(props, {});
                   }});
    result.append({QStringLiteral("settings-permissions-switch-on-pending"), frame(SettingsSection::permissions), [] {
                       PermissionSettingsView::Props props = permissions();
                       props.websiteNotesRequested = true;
                       props.websiteNotesPendingMessage = BrowserAutomationPermissionService::restartMessage(QStringLiteral("Chromium"));
                       props.accessibilitySwitchOn = true;
                       return new PermissionSettingsView(props, {});
                   }});
    result.append({QStringLiteral("settings-permissions-website-notes-question"), frame(SettingsSection::permissions),
                   [] {
                       PermissionSettingsView::Props props = permissions();
                       return new PermissionSettingsView(props, {});
                   },
                   Theme::SettingsFrame::height, [](QWidget &window) {
                       ConfirmationSheet::ask(&window, {SettingsText::tr("Turn on website notes?"),
                                                        BrowserAutomationPermissionService::switchExplanation(),
                                                        SettingsText::tr("Turn On")},
                                              {});
                   }});
    result.append({QStringLiteral("settings-permissions-nothing-asked"), frame(SettingsSection::permissions), [] {
                       PermissionSettingsView::Props props;
                       props.accessibilityStatusText = QStringLiteral("Not enabled");
                       return new PermissionSettingsView(props, {});
                   }});
    result.append({QStringLiteral("settings-data"), frame(SettingsSection::data), [] { return new DataSettingsView(data(), {}); }});
    result.append({QStringLiteral("settings-data-transfer"), frame(SettingsSection::data), [] {
                       DataSettingsView::Props props = data();
                       props.transferInProgress = true;
                       props.transferProgress = TallowMarkDataTransferProgress{
                           TallowMarkDataTransferProgress::Kind::exportJSONBackup,
                           QCoreApplication::translate("Transfer", "Exporting JSON backup"),
                           QCoreApplication::translate("Transfer", "Copying media and thumbnails…"), 3, 8};
                       props.feedback = std::nullopt;
                       return new DataSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-data-empty-unavailable-banner"), frame(SettingsSection::data), [] {
                       DataSettingsView::Props props;
                       props.dataLocation = SettingsText::tr("Unavailable");
                       props.feedback = SettingsFeedbackBanner::Props{
                           SettingsText::tr("Exported JSON backup with %1 contexts, %2 items, and %3 attachments.")
                               .arg(QLocale().toString(12), QLocale().toString(340), QLocale().toString(28)),
                           false};
                       return new DataSettingsView(props, {});
                   }, 1000});
    result.append({QStringLiteral("settings-debug"), frame(SettingsSection::about), [] { return new DebugSettingsView(debug(false), {}); }});
    result.append({QStringLiteral("settings-debug-everything"), frame(SettingsSection::about),
                   [] { return new DebugSettingsView(debug(true), {}); }, 1700});
    // The focus ring around each kind of control.
    const auto generalPage = [] { return new GeneralSettingsView(general(), {}); };
    result.append({QStringLiteral("settings-focus-sidebar-row"), frame(SettingsSection::general), generalPage,
                   Theme::SettingsFrame::height, {}, first<SettingsSectionRow>(SettingsText::tr("Triggers"))});
    result.append({QStringLiteral("settings-focus-button"), frame(SettingsSection::general), generalPage,
                   Theme::SettingsFrame::height, {}, first<QAbstractButton>(SettingsText::tr("Show onboarding"))});
    result.append({QStringLiteral("settings-focus-switch-on"), frame(SettingsSection::general), [] {
                       GeneralSettingsView::Props props = general();
                       props.launchAtLoginEnabled = true;
                       props.launchAtLoginStatusText = UiWords::enabled.toString();
                       return new GeneralSettingsView(props, {});
                   }, Theme::SettingsFrame::height, {}, first<ToggleSwitch>()});
    const auto triggerPage = [] { return new TriggerSettingsView(triggers(), {}); };
    result.append({QStringLiteral("settings-focus-corner-picker"), frame(SettingsSection::triggers), triggerPage,
                   Theme::SettingsFrame::height, {}, first<HotCornerPicker>()});
    result.append({QStringLiteral("settings-focus-slider"), frame(SettingsSection::triggers), triggerPage,
                   Theme::SettingsFrame::height, {}, first<SettingsSlider>()});
    result.append({QStringLiteral("settings-focus-shortcut-chip"), frame(SettingsSection::triggers), triggerPage, 1000, {},
                   first<ShortcutRecorderChip>()});
    result.append({QStringLiteral("settings-focus-primary-button"), frame(SettingsSection::permissions), [] {
                       PermissionSettingsView::Props props;
                       props.accessibilityStatusText = QStringLiteral("Not enabled");
                       return new PermissionSettingsView(props, {});
                   }, Theme::SettingsFrame::height, {}, first<QAbstractButton>(UiWords::enableWebsiteNotes.toString())});
    result.append({QStringLiteral("settings-about"), frame(SettingsSection::about), [] {
                       return new AboutSettingsView({QStringLiteral("TallowMark"), QStringLiteral("TallowMark 0.1.0 (1)"),
                                                     QStringLiteral("https://tallowmark.app"), std::nullopt, {}},
                                                    {});
                   }});
    result.append({QStringLiteral("settings-about-failed-banner"), frame(SettingsSection::about), [] {
                       return new AboutSettingsView({QStringLiteral("TallowMark"), QStringLiteral("TallowMark 0.1.0 (1)"),
                                                     QStringLiteral("https://tallowmark.app"),
                                                     SettingsFeedbackBanner::Props{SettingsText::tr("Couldn’t clear favicon cache. Try again."), true},
                                                     {}},
                                                    {});
                   }});
    return result;
}

} // namespace

bool renderSettingsViews(const QDir &out)
{
    ImageCache images;
    const auto save = [&images](QWidget &widget, const QDir &folder, const QString &name) {
        return renders::save(widget, images, folder, name);
    };
    // Every symbol large and at the sizes the window draws them, to judge the drawings.
    DashboardBackdropView symbols;
    auto *grid = new QGridLayout(&symbols);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(18);
    int column = 0;
    for (const QStringView name : SymbolName::all) {
        grid->addWidget(new SymbolView({name.toString(), 40, white(0.9)}, &symbols), 0, column);
        grid->addWidget(new SymbolView({name.toString(), 13, white(0.62)}, &symbols), 1, column, Qt::AlignCenter);
        ++column;
    }
    bool ok = save(symbols, out, QStringLiteral("settings-symbols"));
    const std::unique_ptr<DashboardBackdropView> transfers(transferProgressSheet());
    ok = save(*transfers, out, QStringLiteral("transfer-progress")) && ok;
    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        for (const SettingsCase &c : settingsCases()) {
            auto *view = new SettingsView(c.frame, {});
            view->setPage(c.page());
            if (c.then)
                c.then(*view);
            LightDesktop desktop(view);
            desktop.resize(Theme::SettingsFrame::width, c.height);
            if (c.focus)
                ok = renders::tabTo(desktop, c.focus(desktop)) && ok;
            ok = save(desktop, out, c.name + (translucent ? QString() : QStringLiteral("-opaque"))) && ok;
        }
    }
    return ok;
}

} // namespace tallowmark
