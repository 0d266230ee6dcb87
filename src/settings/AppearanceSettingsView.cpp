#include "settings/AppearanceSettingsView.h"

#include "settings/SettingsChoiceButton.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace Page = Theme::SettingsPage;

namespace {

QHBoxLayout *choiceRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Theme::SettingsChoice::spacing));
    return row;
}

} // namespace

AppearanceSettingsView::AppearanceSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(QStringLiteral("Appearance"),
                       QStringLiteral("Keep TallowMark calm, clear, and comfortable in the way you prefer."), parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_reduceTransparency(new ToggleSwitch({}, {[this](bool on) {
                                                if (m_callbacks.onSetReduceTransparency)
                                                    m_callbacks.onSetReduceTransparency(on);
                                            }}))
    , m_reduceMotion(new ToggleSwitch({}, {[this](bool on) {
                                          if (m_callbacks.onSetReduceMotion)
                                              m_callbacks.onSetReduceMotion(on);
                                      }}))
{
    SettingsSurface *theme = addCard(Page::cardSpacing);
    theme->content()->addWidget(new SettingsGroupTitle({QStringLiteral("Theme"), std::nullopt}, theme));
    QHBoxLayout *themes = choiceRow();
    for (const ThemePreference value : allThemePreferences) {
        auto *button = new SettingsChoiceButton({displayTitle(value), false}, {[this, value] {
                                                    if (m_callbacks.onSetTheme)
                                                        m_callbacks.onSetTheme(value);
                                                }},
                                                theme);
        themes->addWidget(button);
        m_themes.emplace_back(value, button);
    }
    themes->addStretch(1);
    theme->content()->addLayout(themes);
    theme->content()->addWidget(new TextLabel(
        {PlatformTexts::text(u"Dark mode is the tuned TallowMark look. System keeps it aligned with macOS when possible."),
         Theme::font(Page::noteFontSize), Page::note, 0},
        theme));

    SettingsSurface *cardStyle = addCard(Page::cardSpacing);
    cardStyle->content()->addWidget(new SettingsGroupTitle({QStringLiteral("Card Style"), std::nullopt}, cardStyle));
    QHBoxLayout *styles = choiceRow();
    for (const CardStylePreference value : allCardStylePreferences) {
        auto *button = new SettingsChoiceButton({displayTitle(value), false}, {[this, value] {
                                                    if (m_callbacks.onSetCardStyle)
                                                        m_callbacks.onSetCardStyle(value);
                                                }},
                                                cardStyle);
        styles->addWidget(button);
        m_cardStyles.emplace_back(value, button);
    }
    styles->addStretch(1);
    cardStyle->content()->addLayout(styles);
    cardStyle->content()->addWidget(new SettingsDivider(cardStyle));
    cardStyle->content()->addWidget(new SettingsRow(
        {QStringLiteral("Reduce transparency"), QStringLiteral("Use a steadier solid surface instead of glass-heavy panels.")},
        m_reduceTransparency, cardStyle));
    cardStyle->content()->addWidget(new SettingsDivider(cardStyle));
    cardStyle->content()->addWidget(new SettingsRow(
        {QStringLiteral("Reduce motion"), QStringLiteral("Make section changes and UI transitions feel quieter.")},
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
