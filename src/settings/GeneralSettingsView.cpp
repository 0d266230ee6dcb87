#include "settings/GeneralSettingsView.h"

#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsStatusBadge.h"
#include "settings/SettingsText.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/ToggleSwitch.h"
#include "views/UiWords.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace tallowmark {

namespace Page = Theme::SettingsPage;

GeneralSettingsView::GeneralSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("General"),
                       SettingsText::tr("A few TallowMark-wide controls for launch behavior, onboarding, and quick access."), parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_launchAtLogin(new ToggleSwitch({}, {m_callbacks.onSetLaunchAtLogin}))
{
    addFeedbackBanner();

    SettingsSurface *startup = addCard(Page::cardSpacing);
    startup->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Startup"), std::nullopt}, startup));
    m_launchAtLoginRow = new SettingsRow({}, m_launchAtLogin, startup);
    startup->content()->addWidget(m_launchAtLoginRow);
    m_badge = new SettingsStatusBadge({}, startup);
    startup->content()->addWidget(m_badge, 0, Qt::AlignLeft);

    SettingsSurface *navigation = addCard(0);
    QVBoxLayout *rows = navigation->content();
    rows->addWidget(new SettingsGroupTitle(
        {SettingsText::tr("Navigation"), SettingsText::tr("Open the core TallowMark surfaces or walk through setup again.")},
        navigation));
    addGroupGap(rows);
    rows->addWidget(new SettingsRow({SettingsText::tr("Show onboarding again"),
                                     SettingsText::tr("Replay the first-run setup and permission guide.")},
                                    secondaryButton(SettingsText::tr("Show onboarding"), m_callbacks.onShowOnboarding),
                                    navigation));
    addSpacedDivider(rows, navigation);
    rows->addWidget(new SettingsRow({SettingsText::tr("Show dashboard"), SettingsText::tr("Open the full library and context view.")},
                                    secondaryButton(UiWords::openDashboard.toString(), m_callbacks.onShowDashboard),
                                    navigation));

    SettingsSurface *app = addCard(0);
    QVBoxLayout *appRows = app->content();
    m_appTitle = new SettingsGroupTitle({}, app);
    appRows->addWidget(m_appTitle);
    addGroupGap(appRows);
    m_versionRow = new SettingsRow({}, app);
    appRows->addWidget(m_versionRow);
    addSpacedDivider(appRows, app);
    appRows->addWidget(new SettingsRow({SettingsText::tr("Quit TallowMark"),
                                        PlatformTexts::text(u"Close the menu bar app and all TallowMark windows.")},
                                       secondaryButton(SettingsText::tr("Quit"), m_callbacks.onQuit),
                                       app));
    refresh();
}

void GeneralSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void GeneralSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    applyFeedback(m_props.feedback);
    m_launchAtLogin->apply({m_props.launchAtLoginEnabled, m_props.launchAtLoginAvailable});
    m_launchAtLoginRow->apply(
        {SettingsText::tr("Launch at login"),
         m_props.launchAtLoginHelperText.value_or(SettingsText::tr("Open TallowMark when you sign in."))});
    m_badge->apply({m_props.launchAtLoginStatusText,
                    m_props.launchAtLoginEnabled ? SettingsStatusTone::enabled : SettingsStatusTone::neutral});
    // The switch says on or off itself; the badge tells only what it cannot (approval, unavailable).
    m_badge->setVisible(m_props.launchAtLoginStatusText != UiWords::enabled.toString()
                        && m_props.launchAtLoginStatusText != UiWords::off.toString());
    // The version row names the app; the group's title needs no second copy of it.
    m_appTitle->apply({SettingsText::tr("App"), std::nullopt});
    m_versionRow->apply({SettingsText::tr("Version"), m_props.versionDisplay});
}

} // namespace tallowmark

#include "moc_GeneralSettingsView.cpp"
