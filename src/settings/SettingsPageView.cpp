#include "settings/SettingsPageView.h"

#include "settings/SettingsDivider.h"
#include "settings/SettingsPageHeader.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/SettingsTheme.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace Page = Theme::SettingsPage;

SettingsPageView::SettingsPageView(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_header(new SettingsPageHeader({title, subtitle}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(int(Page::spacing));
    m_column->addWidget(m_header);
}

SettingsFeedbackBanner *SettingsPageView::visibleFeedbackBanner() const
{
    return m_banner && !m_banner->isHidden() ? m_banner : nullptr;
}

void SettingsPageView::addFeedbackBanner()
{
    m_banner = new SettingsFeedbackBanner({}, this);
    m_banner->hide();
    m_column->addWidget(m_banner, 0, Qt::AlignLeft);
}

void SettingsPageView::applyFeedback(const SettingsFeedback &feedback)
{
    if (!m_banner)
        return;
    // A new report is read out as it shows, wherever the keyboard is; one the page opens with was
    // told when it came.
    const bool news = feedback && isVisible() && (m_banner->isHidden() || m_banner->props() != *feedback);
    if (feedback)
        m_banner->apply(*feedback);
    m_banner->setVisible(feedback.has_value());
    if (news)
        AccessibleControls::announce(m_banner, feedback->message);
}

SettingsSurface *SettingsPageView::addCard(double spacing)
{
    auto *card = new SettingsSurface({m_style, Page::cardCornerRadius, Page::cardPadding, spacing}, this);
    m_column->addWidget(card);
    m_cards.push_back(card);
    return card;
}

void SettingsPageView::applySurfaceStyle(const SettingsSurface::Style &style)
{
    m_style = style;
    for (SettingsSurface *card : m_cards)
        card->setStyle(style);
}

void SettingsPageView::addGroupGap(QVBoxLayout *layout)
{
    layout->addSpacing(int(Page::groupGap));
}

void SettingsPageView::addSpacedDivider(QVBoxLayout *layout, QWidget *parent)
{
    addGroupGap(layout);
    layout->addWidget(new SettingsDivider(parent));
    addGroupGap(layout);
}

QAbstractButton *SettingsPageView::secondaryButton(const QString &title, std::function<void()> action)
{
    auto *button = new OnboardingSecondaryButton(title);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace tallowmark

#include "moc_SettingsPageView.cpp"
