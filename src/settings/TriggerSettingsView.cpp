#include "settings/TriggerSettingsView.h"

#include "settings/HotCornerPicker.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsStatusBadge.h"
#include "settings/SettingsText.h"
#include "settings/ShortcutRecorderChip.h"
#include "views/AccessibleControls.h"
#include "views/SettingsTheme.h"
#include "views/PlatformTexts.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace tallowmark {

namespace Page = Theme::SettingsPage;
namespace TriggerStyle = Theme::TriggerPage;

namespace {

struct SliderRange {
    double minimum;
    double maximum;
    double step;
};

constexpr SliderRange hoverDelayRange{100, 1000, 25};
constexpr SliderRange zoneRange{8, 40, 1};
constexpr SliderRange cooldownRange{0, 1500, 50};

SettingsSlider::Props sliderProps(double value, const SliderRange &range, bool enabled, const QString &text)
{
    return {value, range.minimum, range.maximum, range.step, enabled, text};
}

TextLabel::Props valueProps(const QString &text)
{
    return {text, Theme::font(TriggerStyle::valueFontSize, QFont::DemiBold), TriggerStyle::value, 1, true};
}

// A slider writes whole numbers only.
qint64 wholeNumber(double value)
{
    return qint64(std::round(value));
}

// English, as the platform texts know it; shown through the catalogue.
const char *const hotCornerDetail =
    QT_TRANSLATE_NOOP("Settings", "Open TallowMark by resting your cursor in a chosen screen corner.");

// For desktops that lend no global shortcut: a key of the desktop's own runs the command.
// One line per desktop, the command on its own, so that each can be found and copied.
QString toggleCommandDetail()
{
    return SettingsText::tr(
        "Bind tallowmark --toggle-card to a key of the desktop; it opens and closes the card like the shortcut.\n"
        "sway: bindsym Ctrl+Shift+space exec tallowmark --toggle-card\n"
        "GNOME: Settings > Keyboard > Custom Shortcuts, command tallowmark --toggle-card\n"
        "KDE Plasma: System Settings > Shortcuts > Add New > Command, command tallowmark --toggle-card");
}

} // namespace

TriggerSettingsView::TriggerSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("Triggers"),
                       SettingsText::tr("Choose the quickest way to open TallowMark without interrupting what you’re doing."),
                       parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_hotCornerCard(addCard(Page::cardSpacing))
{
    if (!m_callbacks.beep)
        m_callbacks.beep = [] { QApplication::beep(); };
    SettingsSurface *shortcutCard = addCard(Page::cardSpacing);

    // Hot corner.
    QVBoxLayout *hotCorner = m_hotCornerCard->content();
    m_hotCornerTitle =
        new SettingsGroupTitle({SettingsText::tr("Hot Corner"), SettingsText::tr(hotCornerDetail)}, m_hotCornerCard);
    hotCorner->addWidget(m_hotCornerTitle);
    m_enabled = new ToggleSwitch({}, {[this](bool on) { updateHotCorner([on](HotCornerSettings &s) { s.enabled = on; }); }});
    hotCorner->addWidget(new SettingsRow(
        {SettingsText::tr("Enable hot corner"), SettingsText::tr("Default corner: %1").arg(HotCornerPicker::label(HotCornerSettings{}.corner))},
        m_enabled, m_hotCornerCard));
    hotCorner->addWidget(new SettingsDivider(m_hotCornerCard));
    m_picker = new HotCornerPicker({}, {[this](HotCorner corner) {
                                       updateHotCorner([corner](HotCornerSettings &s) { s.corner = corner; });
                                   }});
    hotCorner->addWidget(new SettingsRow({SettingsText::tr("Corner"), SettingsText::tr("Pick the edge TallowMark should listen to.")},
                                         m_picker, m_hotCornerCard));
    hotCorner->addWidget(new SettingsDivider(m_hotCornerCard));
    hotCorner->addWidget(sliderRow(SettingsText::tr("Hover delay"),
                                   SettingsText::tr("How long the pointer stays in the corner before TallowMark opens."),
                                   m_hoverDelay, [](HotCornerSettings &s, double v) { s.hoverDelayMs = wholeNumber(v); }));
    hotCorner->addWidget(new SettingsDivider(m_hotCornerCard));
    hotCorner->addWidget(sliderRow(SettingsText::tr("Activation zone"), SettingsText::tr("The size of the live corner area."),
                                   m_zone, [](HotCornerSettings &s, double v) { s.activationZoneSize = double(wholeNumber(v)); }));
    hotCorner->addWidget(new SettingsDivider(m_hotCornerCard));
    hotCorner->addWidget(sliderRow(SettingsText::tr("Cooldown"),
                                   SettingsText::tr("A short pause after TallowMark opens, so the corner feels calm."),
                                   m_cooldown, [](HotCornerSettings &s, double v) { s.cooldownMs = wholeNumber(v); }));

    // Global shortcut.
    QVBoxLayout *shortcut = shortcutCard->content();
    shortcut->addWidget(new SettingsGroupTitle(
        {SettingsText::tr("Keyboard Shortcut"), SettingsText::tr("Default shortcut: %1").arg(GlobalShortcut{}.displayString())},
        shortcutCard));
    m_recorder = new ShortcutRecorderChip(
        {}, {[this] { setRecording(true); },
             [this](const GlobalShortcut &recorded) {
                 setRecording(false);
                 if (m_callbacks.onUpdateShortcut)
                     m_callbacks.onUpdateShortcut(recorded);
             },
             [this] { setRecording(false); }, [this] { m_callbacks.beep(); }});
    QAbstractButton *reset = secondaryButton(SettingsText::tr("Reset to default"), [this] {
        setRecording(false);
        const QString before = m_recorder->label();
        // Also when the default is current: the service then takes it from the desktop again.
        if (m_callbacks.onUpdateShortcut)
            m_callbacks.onUpdateShortcut(GlobalShortcut{});
        // The chip says a shortcut that changed; one that stays is said here.
        if (m_recorder->label() == before)
            AccessibleControls::announce(m_recorder, before);
    });
    auto *controls = new QWidget;
    auto *controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(int(TriggerStyle::shortcutSpacing));
    controlsRow->addWidget(m_recorder, 0, Qt::AlignVCenter);
    controlsRow->addWidget(reset, 0, Qt::AlignVCenter);
    m_shortcutRow = new SettingsRow({SettingsText::tr("Current shortcut"), QString()}, controls, shortcutCard);
    shortcut->addWidget(m_shortcutRow);
    m_badge = new SettingsStatusBadge({}, shortcutCard);
    shortcut->addWidget(m_badge, 0, Qt::AlignLeft);
    m_toggleCommandRow = new SettingsRow({SettingsText::tr("Desktop shortcut"), toggleCommandDetail()}, shortcutCard);
    shortcut->addWidget(m_toggleCommandRow);

    refresh();
}

QWidget *TriggerSettingsView::sliderRow(const QString &title, const QString &detail, SliderRow &parts,
                                        std::function<void(HotCornerSettings &, double)> write)
{
    auto *row = new QWidget(m_hotCornerCard);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(TriggerStyle::sliderRowSpacing));
    parts.value = new TextLabel(valueProps(QString()));
    column->addWidget(new SettingsRow({title, detail}, parts.value, row));
    parts.slider = new SettingsSlider({}, {[this, write = std::move(write)](double value) {
                                          updateHotCorner([&](HotCornerSettings &s) { write(s, value); });
                                      }},
                                      row);
    // The slider lies under its row rather than in it: it is named after the row here.
    parts.slider->setAccessibleName(title);
    column->addWidget(parts.slider);
    return row;
}

void TriggerSettingsView::apply(Props props)
{
    if (!(props == m_props)) {
        m_props = std::move(props);
        refresh();
    } else if (m_isRecordingShortcut) {
        m_recorder->apply(m_recorder->props());
    }
}

QString TriggerSettingsView::millisecondsText(qint64 milliseconds)
{
    return SettingsText::tr("%1 ms").arg(QLocale().toString(milliseconds));
}

QString TriggerSettingsView::zoneText(double size)
{
    return SettingsText::tr("%1 px").arg(QLocale().toString(qint64(std::trunc(size))));
}

void TriggerSettingsView::updateHotCorner(const std::function<void(HotCornerSettings &)> &change)
{
    HotCornerSettings settings = m_props.hotCorner;
    change(settings);
    if (m_callbacks.onUpdateHotCorner)
        m_callbacks.onUpdateHotCorner(settings);
}

void TriggerSettingsView::setRecording(bool recording)
{
    if (m_isRecordingShortcut == recording)
        return;
    m_isRecordingShortcut = recording;
    refresh();
}

namespace {

SettingsStatusBadge::Props shortcutBadge(const TriggerSettingsView::Props &props)
{
    using Confirmation = GlobalShortcutService::DesktopConfirmation;
    // The platform texts know it in English.
    const QString refused = QStringLiteral("Needs a different shortcut");
    if (props.shortcutRegistered)
        return {SettingsText::tr("Ready"), SettingsStatusTone::enabled};
    switch (props.desktopConfirmation) {
    case Confirmation::awaiting: return {SettingsText::tr("Waiting for the desktop"), SettingsStatusTone::neutral};
    case Confirmation::declined: return {SettingsText::tr("Declined"), SettingsStatusTone::attention};
    case Confirmation::refused: return {PlatformTexts::text(refused, true), SettingsStatusTone::attention};
    case Confirmation::none: break;
    }
    return {props.desktopLendsNoShortcut ? PlatformTexts::text(refused, true) : SettingsText::tr("Needs a different shortcut"), SettingsStatusTone::attention};
}

} // namespace

void TriggerSettingsView::refresh()
{
    const HotCornerSettings &hotCorner = m_props.hotCorner;
    applySurfaceStyle(m_props.surface);
    // Where the pointer cannot be seen the corner stays off whatever is stored, and says why.
    const bool available = m_props.hotCornerAvailable;
    const bool live = hotCorner.enabled && available;
    m_hotCornerTitle->apply({SettingsText::tr("Hot Corner"),
                             available ? SettingsText::tr(hotCornerDetail)
                                       : PlatformTexts::text(QString::fromUtf8(hotCornerDetail), true)});
    m_enabled->apply({live, available});
    m_picker->apply({hotCorner.corner, live});
    m_hoverDelay.slider->apply(sliderProps(double(hotCorner.hoverDelayMs), hoverDelayRange, live, millisecondsText(hotCorner.hoverDelayMs)));
    m_hoverDelay.value->apply(valueProps(millisecondsText(hotCorner.hoverDelayMs)));
    m_zone.slider->apply(sliderProps(hotCorner.activationZoneSize, zoneRange, live, zoneText(hotCorner.activationZoneSize)));
    m_zone.value->apply(valueProps(zoneText(hotCorner.activationZoneSize)));
    m_cooldown.slider->apply(sliderProps(double(hotCorner.cooldownMs), cooldownRange, live, millisecondsText(hotCorner.cooldownMs)));
    m_cooldown.value->apply(valueProps(millisecondsText(hotCorner.cooldownMs)));

    m_shortcutRow->apply({SettingsText::tr("Current shortcut"), m_props.registrationStatusText});
    m_recorder->apply({m_props.shortcut.displayString(), m_isRecordingShortcut});
    m_badge->apply(shortcutBadge(m_props));
    m_toggleCommandRow->setVisible(m_props.showsToggleCommand || m_props.desktopLendsNoShortcut);
}

} // namespace tallowmark

#include "moc_TriggerSettingsView.cpp"
