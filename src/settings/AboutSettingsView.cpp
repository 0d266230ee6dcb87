#include "settings/AboutSettingsView.h"

#include "settings/SettingsDivider.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsText.h"
#include "views/BrandViews.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace About = Theme::AboutPage;
namespace Page = Theme::SettingsPage;

namespace {

QString promise()
{
    return SettingsText::tr("TallowMark gives every app, website, and project its own memory.");
}

} // namespace

AboutSettingsView::AboutSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("About TallowMark"), promise(), parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_name(new TextLabel({}))
    , m_version(new TextLabel({}))
{
    addFeedbackBanner();
    SettingsSurface *card = addCard(Page::cardSpacing);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(int(About::identitySpacing));
    identity->addWidget(new TallowMarkBrandMark({About::markSize, true}, card), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(int(About::lineSpacing));
    lines->addWidget(m_name);
    lines->addWidget(m_version);
    lines->addWidget(new TextLabel({promise(), Theme::font(About::promiseFontSize), About::promise, 0}, card));
    identity->addLayout(lines, 1);
    card->content()->addLayout(identity);

    card->content()->addWidget(new SettingsDivider(card));
    m_website = new SettingsRow({}, secondaryButton(SettingsText::tr("Open Website"), m_callbacks.onOpenWebsite),
                                card);
    card->content()->addWidget(m_website);
    card->content()->addWidget(new SettingsDivider(card));
    // Honest about what leaves the machine: a saved link's page request, and domains for icons.
    card->content()->addWidget(new SettingsRow(
        {SettingsText::tr("Privacy"),
         PlatformTexts::text(u"Your data stays on your Mac unless you export it.")
             + SettingsText::tr(" A saved link’s page is fetched from its own site for its title. The domain of each "
                                "saved link and of each website you take notes on goes to a favicon service for its "
                                "icon; the settings file chooses the service or turns it off."),
         false, true},
        card));
    refresh();
}

void AboutSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

void AboutSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    applyFeedback(m_props.feedback);
    m_name->apply({m_props.displayName, Theme::font(About::nameFontSize, QFont::DemiBold), About::name, 1});
    m_version->apply({m_props.versionDisplay, Theme::font(About::versionFontSize), About::version, 1});
    m_website->apply({SettingsText::tr("Website"), m_props.websiteAddress});
}

} // namespace tallowmark

#include "moc_AboutSettingsView.cpp"
