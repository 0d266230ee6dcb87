#include "onboarding/OnboardingQuickCardMock.h"

#include "onboarding/OnboardingCrossFade.h"
#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingText.h"
#include "views/ContextIconView.h"
#include "views/OnboardingTheme.h"
#include "views/OverlaySavingContextView.h"
#include "views/Painting.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace QuickCardMock = Theme::QuickCardMock;

// A rounded box filled and outlined, holding its content.
class RoundedBox final : public QWidget {
public:
    RoundedBox(double radius, const Tint &fill, std::optional<Tint> stroke, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
        , m_fill(fill)
        , m_stroke(stroke)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, rect(), m_radius, QColor(m_fill));
        if (m_stroke)
            Painting::strokeRounded(painter, rect(), m_radius, QColor(*m_stroke), Theme::lineWidth);
    }

private:
    double m_radius;
    Tint m_fill;
    std::optional<Tint> m_stroke;
};

ContextIconView::Props iconProps(const OnboardingQuickCardMock::Showcase &showcase, const QHash<QString, QImage> &icons)
{
    const auto icon = icons.constFind(showcase.app.title);
    return {icon == icons.cend() ? std::nullopt : std::optional<QImage>(*icon), showcase.app.title,
            ContextIconKind::app, QuickCardMock::iconSize};
}

} // namespace

OnboardingQuickCardMock::OnboardingQuickCardMock(Workspace &workspace, QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_showcases(showcases())
{
    setAttribute(Qt::WA_TranslucentBackground);
    const Showcase &first = m_showcases.first();

    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(int(QuickCardMock::padding), int(QuickCardMock::padding), int(QuickCardMock::padding), int(QuickCardMock::padding));
    card->setSpacing(int(QuickCardMock::spacing));

    // Header: the app's icon, its name over "App", the hint chip.
    auto *header = new QHBoxLayout;
    header->setSpacing(int(QuickCardMock::headerSpacing));
    m_icon = new ContextIconView(iconProps(first, m_contextIcons), this);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(int(QuickCardMock::nameSpacing));
    m_name = new TextLabel(OnboardingLabels::text(first.app.title, QuickCardMock::nameFontSize, QFont::DemiBold, QuickCardMock::name), this);
    names->addWidget(m_name);
    names->addWidget(new TextLabel(OnboardingLabels::text(OnboardingText::tr("App"), QuickCardMock::kindFontSize, QFont::Medium, QuickCardMock::kind), this));
    header->addLayout(names, 1);
    header->addWidget(new QuickHintChip({OnboardingText::tr("Current app")}, this), 0, Qt::AlignVCenter);
    card->addLayout(header);

    // The composer, drawn: a box with its prompt.
    auto *composer = new RoundedBox(QuickCardMock::composerRadius, QuickCardMock::composerFill, std::nullopt, this);
    composer->setFixedHeight(int(QuickCardMock::composerHeight));
    auto *composerLayout = new QHBoxLayout(composer);
    composerLayout->setContentsMargins(int(QuickCardMock::composerPaddingLeft), 0, 0, 0);
    m_composer = new TextLabel(OnboardingLabels::text(first.composerLine, QuickCardMock::composerFontSize, QFont::Normal, QuickCardMock::composerText),
                               composer);
    composerLayout->addWidget(m_composer, 1, Qt::AlignVCenter);
    card->addWidget(composer);

    // The tabs, as a picture: the pointer passes through them.
    auto *tabs = new QuickCardSegmentedControl({QuickCardTab::notes, false}, {}, this);
    tabs->setAttribute(Qt::WA_TransparentForMouseEvents);
    card->addWidget(tabs, 0, Qt::AlignLeft);

    // One saved item.
    auto *item = new RoundedBox(QuickCardMock::itemRadius, QuickCardMock::itemFill, QuickCardMock::itemStroke, this);
    auto *itemLayout = new QVBoxLayout(item);
    itemLayout->setContentsMargins(int(QuickCardMock::itemPadding), int(QuickCardMock::itemPadding), int(QuickCardMock::itemPadding), int(QuickCardMock::itemPadding));
    itemLayout->setSpacing(int(QuickCardMock::itemSpacing));
    m_item = OnboardingLabels::wrapping(first.sampleItem, QuickCardMock::itemFontSize, QFont::Medium, QuickCardMock::itemText, item, QuickCardMock::itemMaxLines);
    itemLayout->addWidget(m_item);
    itemLayout->addWidget(
        new TextLabel(OnboardingLabels::text(OnboardingText::tr("Saved 2 hours ago"), QuickCardMock::ageFontSize, QFont::Normal, QuickCardMock::age), item));
    card->addWidget(item);

    m_cycle.setInterval(QuickCardMock::showcaseMs);
    // Motion turned off while the card is shown stops the cycle at its next step; turned back on,
    // the cycle starts again at the next show.
    connect(&m_cycle, &QTimer::timeout, this, [this] {
        if (ViewEnvironment::motionEnabled())
            showNextShowcase();
        else
            m_cycle.stop();
    });
}

QList<OnboardingQuickCardMock::Showcase> OnboardingQuickCardMock::showcases()
{
    return {
        {OnboardingSampleApps::figma(), OnboardingText::tr("Capture this design feedback..."),
         OnboardingText::tr("Adjust spacing in the onboarding card header before handoff.")},
        {OnboardingSampleApps::cursor(), OnboardingText::tr("Save a coding follow-up..."),
         OnboardingText::tr("Refactor link preview parsing after shipping onboarding polish.")},
        {OnboardingSampleApps::browser(), OnboardingText::tr("Save this research follow-up..."),
         OnboardingText::tr("Compare the references in this tab before the next review.")},
    };
}

void OnboardingQuickCardMock::showNextShowcase()
{
    OnboardingCrossFade::start(this, QuickCardMock::changeMs);
    m_showcaseIndex = (m_showcaseIndex + 1) % int(m_showcases.size());
    refresh();
    loadIconIfNeeded(activeShowcase());
}

void OnboardingQuickCardMock::loadIconIfNeeded(const Showcase &showcase)
{
    if (m_contextIcons.contains(showcase.app.title))
        return;
    if (std::optional<QImage> icon = OnboardingSampleApps::installedIcon(m_workspace, showcase.app)) {
        m_contextIcons.insert(showcase.app.title, *icon);
        refresh();
    }
}

void OnboardingQuickCardMock::refresh()
{
    const Showcase &showcase = activeShowcase();
    m_icon->apply(iconProps(showcase, m_contextIcons));
    m_name->apply(OnboardingLabels::text(showcase.app.title, QuickCardMock::nameFontSize, QFont::DemiBold, QuickCardMock::name));
    m_composer->apply(OnboardingLabels::text(showcase.composerLine, QuickCardMock::composerFontSize, QFont::Normal, QuickCardMock::composerText));
    m_item->apply(OnboardingLabels::text(showcase.sampleItem, QuickCardMock::itemFontSize, QFont::Medium, QuickCardMock::itemText, QuickCardMock::itemMaxLines));
}

void OnboardingQuickCardMock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    loadIconIfNeeded(activeShowcase());
    updateCycle();
}

void OnboardingQuickCardMock::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_onScreen = false;
    updateCycle();
}

void OnboardingQuickCardMock::updateCycle()
{
    if (m_onScreen && ViewEnvironment::motionEnabled())
        m_cycle.start();
    else
        m_cycle.stop();
}

void OnboardingQuickCardMock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Without blur the glass would show the band of icons sharp through the card: the card takes
    // the material's solid colour instead.
    Painting::fillRounded(painter, bounds, QuickCardMock::cornerRadius, QColor(Theme::materialFill(Material::ultraThin, false)));
    Painting::fillRounded(painter, bounds, QuickCardMock::cornerRadius, QColor(QuickCardMock::tint));
    Painting::strokeRounded(painter, bounds, QuickCardMock::cornerRadius, QColor(QuickCardMock::outline), Theme::lineWidth);
}

} // namespace tallowmark

#include "moc_OnboardingQuickCardMock.cpp"
