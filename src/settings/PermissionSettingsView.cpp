#include "settings/PermissionSettingsView.h"

#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsPermissionCard.h"
#include "settings/SettingsText.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"
#include "views/UiWords.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace Card = Theme::PermissionCard;
namespace Page = Theme::SettingsPage;

namespace {

// Where macOS sends the user to its privacy panes, Linux has none: the page says so instead of
// offering a button that would open nothing.
const QString accessibilityNote = QStringLiteral(
    "Linux has no privacy pane for this: window titles can be read wherever the window manager reports the "
    "active window.");
QString websiteNotesNote()
{
    return SettingsText::tr("This turns on the desktop's accessibility switch.");
}

QString switchOnNote()
{
    return SettingsText::tr("The desktop's accessibility switch is on for this session.");
}

SettingsPermissionCard::Props accessibilityProps(const PermissionSettingsView::Props &props)
{
    SettingsPermissionCard::Props card;
    card.symbolName = SymbolName::accessibility.toString();
    card.title = SettingsText::tr("Project-aware notes");
    card.statusText = PlatformTexts::text(props.accessibilityStatusText);
    card.tone = props.accessibilityGranted     ? SettingsStatusTone::enabled
        : props.accessibilityRequested         ? SettingsStatusTone::attention
                                               : SettingsStatusTone::neutral;
    card.copy = SettingsText::tr("Needed for project-aware notes in apps like Cursor and VS Code.");
    card.detail = SettingsText::tr("TallowMark uses this only to read the active window title. It does not record your screen.");
    if (props.accessibilityRecoveryText)
        card.warning = PlatformTexts::text(*props.accessibilityRecoveryText);
    else if (props.frontmostNotice)
        card.warning = props.frontmostNotice;
    // Asking checks again: there is no pane to finish in. Once granted the status says so, and no
    // greyed button repeats it.
    card.primaryTitle = props.accessibilityGranted ? QString() : PlatformTexts::text(UiWords::enableAccessibility);
    card.note = PlatformTexts::text(accessibilityNote);
    return card;
}

SettingsPermissionCard::Props websiteNotesProps(const PermissionSettingsView::Props &props)
{
    SettingsPermissionCard::Props card;
    card.symbolName = SymbolName::globe.toString();
    card.title = SettingsText::tr("Website notes");
    card.statusText = PermissionSettingsView::websiteStatusText(props);
    card.tone = PermissionSettingsView::websiteStatusTone(props);
    card.copy = SettingsText::tr("TallowMark reads only the active tab URL and title for website notes.");
    card.detail = SettingsText::tr("It does not read page content or browsing history.");
    if (!props.websiteNotesAvailable)
        card.warning = props.websiteNotesFailureMessage ? props.websiteNotesFailureMessage : props.websiteNotesPendingMessage;
    card.primaryTitle = props.websiteNotesAvailable ? QString() : UiWords::enableWebsiteNotes.toString();
    // The switch is the session's: while it is on, the page offers to turn it off again.
    card.secondaryTitle = props.accessibilitySwitchOn ? UiWords::disableWebsiteNotes.toString() : QString();
    card.note = props.accessibilitySwitchOn ? switchOnNote() : websiteNotesNote();
    return card;
}

} // namespace

PermissionSettingsView::PermissionSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("Permissions"),
                       SettingsText::tr("Give TallowMark a little more context when you want project-aware or website-aware "
                                        "memory."),
                       parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    SettingsSurface *permissions = addCard(Page::cardSpacing);
    m_accessibility = new SettingsPermissionCard({}, {m_callbacks.onRequestAccessibility, {}}, permissions);
    m_websiteNotes = new SettingsPermissionCard({}, {m_callbacks.onRequestWebsiteNotes, m_callbacks.onTurnOffWebsiteNotes},
                                                permissions);
    permissions->content()->addWidget(m_accessibility);
    permissions->content()->addWidget(new SettingsDivider(permissions));
    permissions->content()->addWidget(m_websiteNotes);

    SettingsSurface *privacy = addCard(Card::privacySpacing);
    QVBoxLayout *lines = privacy->content();
    lines->addWidget(new SettingsGroupTitle({SettingsText::tr("Privacy"), std::nullopt}, privacy));
    lines->addWidget(new TextLabel({SettingsText::tr("TallowMark does not record your screen or read page content."),
                                    Theme::font(Card::privacyLeadFontSize, QFont::Medium), Card::privacyLead, 0},
                                   privacy));
    lines->addWidget(new TextLabel({PlatformTexts::text(u"Your data stays on your Mac."),
                                    Theme::font(Card::privacyFontSize), Card::privacyText, 0},
                                   privacy));
    lines->addWidget(new TextLabel({SettingsText::tr("If you skip these permissions, TallowMark still works for current app "
                                                     "memory."),
                                    Theme::font(Card::privacyFontSize), Card::privacyNote, 0},
                                   privacy));
    refresh();
}

void PermissionSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

QString PermissionSettingsView::websiteStatusText(const Props &props)
{
    if (props.websiteNotesAvailable)
        return UiWords::enabled.toString();
    // With the switch on the user has done their part; what is left (open or restart a browser) is
    // setup, as the onboarding row says, not a feature this desktop lacks.
    if (props.websiteNotesFailureMessage && !props.accessibilitySwitchOn)
        return UiWords::unavailable.toString();
    if (props.websiteNotesFailureMessage || props.websiteNotesRequested)
        return UiWords::needsSetup.toString();
    return UiWords::notEnabled.toString();
}

SettingsStatusTone PermissionSettingsView::websiteStatusTone(const Props &props)
{
    if (props.websiteNotesAvailable)
        return SettingsStatusTone::enabled;
    if (props.websiteNotesFailureMessage || props.websiteNotesRequested)
        return SettingsStatusTone::attention;
    return SettingsStatusTone::neutral;
}

void PermissionSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    m_accessibility->apply(accessibilityProps(m_props));
    m_websiteNotes->apply(websiteNotesProps(m_props));
}

} // namespace tallowmark

#include "moc_PermissionSettingsView.cpp"
