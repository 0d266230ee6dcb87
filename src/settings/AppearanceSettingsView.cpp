#include "settings/AppearanceSettingsView.h"

#include "settings/SettingsChoiceButton.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsText.h"
#include "views/AccessibleControls.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace Page = Theme::SettingsPage;

namespace {

// One capsule per value, in order, each reporting its value; the row keeps them at the leading edge.
// A group named as the card's title, which a reader says as the keyboard enters it.
template <typename Value, std::size_t Count>
std::vector<std::pair<Value, SettingsChoiceButton *>> addChoices(SettingsSurface *card, const QString &name,
                                                              const std::array<Value, Count> &values,
                                                              const std::function<void(Value)> &pick)
{
    auto *group = new QWidget(card);
    AccessibleControls::markGroup(group, name);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Theme::SettingsChoice::spacing));
    std::vector<std::pair<Value, SettingsChoiceButton *>> buttons;
    for (const Value value : values) {
        auto *button = new SettingsChoiceButton({displayTitle(value), false}, {[pick, value] {
                                                    if (pick)
                                                        pick(value);
                                                }},
                                                group);
        row->addWidget(button);
        buttons.emplace_back(value, button);
    }
    row->addStretch(1);
    card->content()->addWidget(group);
    return buttons;
}

} // namespace

AppearanceSettingsView::AppearanceSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("Appearance"),
                       SettingsText::tr("Keep TallowMark calm, clear, and comfortable in the way you prefer."), parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_reduceTransparency(new ToggleSwitch({}, {m_callbacks.onSetReduceTransparency}))
    , m_reduceMotion(new ToggleSwitch({}, {m_callbacks.onSetReduceMotion}))
{
    SettingsSurface *theme = addCard(Page::cardSpacing);
    theme->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Theme"), std::nullopt}, theme));
    m_themes = addChoices(theme, SettingsText::tr("Theme"), allThemePreferences, m_callbacks.onSetTheme);
    theme->content()->addWidget(new TextLabel(
        {PlatformTexts::text(u"Dark mode is the tuned TallowMark look. System keeps it aligned with macOS when possible."),
         Theme::font(Page::noteFontSize), Page::note, 0},
        theme));

    SettingsSurface *cardStyle = addCard(Page::cardSpacing);
    cardStyle->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Card Style"), std::nullopt}, cardStyle));
    m_cardStyles = addChoices(cardStyle, SettingsText::tr("Card Style"), allCardStylePreferences, m_callbacks.onSetCardStyle);
    cardStyle->content()->addWidget(new SettingsDivider(cardStyle));
    cardStyle->content()->addWidget(new SettingsRow(
        {SettingsText::tr("Reduce transparency"), SettingsText::tr("Use a steadier solid surface instead of glass-heavy panels.")},
        m_reduceTransparency, cardStyle));
    cardStyle->content()->addWidget(new SettingsDivider(cardStyle));
    cardStyle->content()->addWidget(new SettingsRow(
        {SettingsText::tr("Reduce motion"), SettingsText::tr("Make section changes and UI transitions feel quieter.")},
        m_reduceMotion, cardStyle));
    refresh();
}

void AppearanceSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void AppearanceSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    for (const auto &[value, button] : m_themes)
        button->apply({displayTitle(value), value == m_props.themePreference});
    for (const auto &[value, button] : m_cardStyles)
        button->apply({displayTitle(value), value == m_props.cardStylePreference});
    m_reduceTransparency->apply({m_props.reduceTransparency, true});
    m_reduceMotion->apply({m_props.reduceMotion, true});
}

} // namespace tallowmark

#include "moc_AppearanceSettingsView.cpp"
