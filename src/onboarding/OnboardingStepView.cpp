#include "onboarding/OnboardingStepView.h"

#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingText.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/OnboardingTheme.h"
#include "views/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tallowmark {

namespace {

TextLabel::Props subtitleText(const QString &subtitle)
{
    using namespace Theme::OnboardingStep;
    return OnboardingLabels::text(subtitle, subtitleFontSize, QFont::Normal, Theme::OnboardingStep::subtitle, 0);
}

// A wrapping text no wider than its maximum, at the leading edge.
TextLabel *limitedWidth(TextLabel *label, double maximumWidth)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    // Rounded down: a width that is not whole must not let the text grow past it.
    label->setMaximumWidth(int(std::floor(std::clamp(maximumWidth, 0.0, double(QWIDGETSIZE_MAX)))));
    return label;
}

} // namespace

OnboardingStepView::Props OnboardingStepView::Props::forStep(OnboardingFlowStep step, QString title, QString subtitle)
{
    const OnboardingStepLayout layout = OnboardingStepLayout::of(step);
    Props props;
    props.stepNumber = layout.stepNumber;
    props.title = std::move(title);
    props.subtitle = std::move(subtitle);
    props.titleSize = layout.titleSize;
    props.titleMaxWidth = layout.titleMaxWidth;
    props.subtitleMaxWidth = layout.subtitleMaxWidth;
    props.showsBackButton = layout.showsBackButton;
    return props;
}

OnboardingStepView::OnboardingStepView(Props props, Callbacks callbacks, QWidget *content, QWidget *footer,
                                       QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_subtitle(limitedWidth(new TextLabel(subtitleText(m_props.subtitle), this), m_props.subtitleMaxWidth))
{
    using namespace Theme::OnboardingStep;
    setAttribute(Qt::WA_TranslucentBackground);
    content->setParent(this);
    footer->setParent(this);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, int(pageTop), 0, 0);
    page->setSpacing(0);

    // Header: the back button, then the brand mark at the trailing end.
    auto *header = new QHBoxLayout;
    header->setSpacing(int(headerSpacing));
    header->setContentsMargins(headerLeadingInset(), 0, int(std::round(m_props.contentHorizontalPadding)), 0);
    if (m_props.showsBackButton && m_callbacks.onBack) {
        m_back = new OnboardingSecondaryButton(OnboardingText::tr("Back"), SymbolName::arrowLeft.toString(), this);
        connect(m_back, &QAbstractButton::clicked, this, [this] {
            if (m_callbacks.onBack)
                m_callbacks.onBack();
        });
        header->addWidget(m_back, 0, Qt::AlignVCenter);
    }
    header->addStretch(1);
    auto *brandMark = new TallowMarkBrandMark({brandMarkSize, false}, this);
    header->addWidget(brandMark, 0, Qt::AlignVCenter);
    page->addLayout(header);

    // Main column: the title block, then the content filling what is left, at its top-leading corner.
    const int inset = int(columnPaddingX);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, int(columnPaddingTop), 0, 0);
    column->setSpacing(int(mainColumnSpacing));
    auto *titleBlock = new QVBoxLayout;
    titleBlock->setContentsMargins(inset, 0, inset, 0);
    titleBlock->setSpacing(int(titleBlockSpacing));
    auto *titleLabel =
        new TextLabel(OnboardingLabels::text(m_props.title, m_props.titleSize, QFont::DemiBold, title, 0), this);
    AccessibleControls::markHeading(titleLabel);
    titleBlock->addWidget(limitedWidth(titleLabel, m_props.titleMaxWidth));
    titleBlock->addWidget(m_subtitle);
    column->addLayout(titleBlock);
    auto *contentArea = new QVBoxLayout;
    if (!m_props.contentReachesEdges)
        contentArea->setContentsMargins(inset, 0, inset, 0);
    contentArea->addWidget(content);
    column->addLayout(contentArea, 1);
    page->addLayout(column, 1);

    // Footer: the dots, then the step's buttons at the trailing end.
    auto *footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(inset, 0, inset, int(footerPaddingBottom));
    footerRow->setSpacing(int(footerSpacing));
    auto *dots = new OnboardingProgressDots(m_props.stepNumber, m_props.stepCount, this);
    footerRow->addWidget(dots, 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    footerRow->addWidget(footer, 0, Qt::AlignVCenter);
    page->addLayout(footerRow);

    // A screen reader reads the parts in the order they were made; they are put in the order they
    // are seen (none overlaps another, so the stacking this also sets draws nothing differently).
    for (QWidget *part : std::initializer_list<QWidget *>{m_back, brandMark, titleLabel, m_subtitle, content, dots, footer}) {
        if (part)
            part->raise();
    }
}

void OnboardingStepView::setSubtitle(const QString &subtitle)
{
    m_props.subtitle = subtitle;
    m_subtitle->apply(subtitleText(subtitle));
}

int OnboardingStepView::headerLeadingInset() const
{
    // Room for the window's controls while no back button stands there.
    const double inset = m_props.contentHorizontalPadding + (m_props.showsBackButton ? 0 : m_props.windowControlsInset);
    return int(std::round(inset));
}

OnboardingProgressDots::OnboardingProgressDots(int stepNumber, int stepCount, QWidget *parent)
    : QWidget(parent)
    , m_stepNumber(stepNumber)
    , m_stepCount(std::max(stepCount, 0))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::optional<int> OnboardingProgressDots::currentIndex() const
{
    if (m_stepNumber < 1 || m_stepNumber > m_stepCount)
        return std::nullopt;
    return m_stepNumber - 1;
}

QSize OnboardingProgressDots::sizeHint() const
{
    using namespace Theme::OnboardingStep;
    if (m_stepCount == 0)
        return {0, 0};
    const bool hasCurrent = currentIndex().has_value();
    const double width = (m_stepCount - (hasCurrent ? 1 : 0)) * dotDiameter + (hasCurrent ? currentDotDiameter : 0)
        + (m_stepCount - 1) * dotSpacing;
    return {int(std::ceil(width)), int(std::ceil(hasCurrent ? currentDotDiameter : dotDiameter))};
}

void OnboardingProgressDots::paintEvent(QPaintEvent *)
{
    using namespace Theme::OnboardingStep;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::optional<int> current = currentIndex();
    // The first step at the start of the line: the right end when right to left.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    double x = 0;
    for (int index = 0; index < m_stepCount; ++index) {
        const bool isCurrent = current == index;
        const double diameter = isCurrent ? currentDotDiameter : dotDiameter;
        painter.setBrush(QColor(isCurrent ? currentDot : dot));
        const double left = rightToLeft ? width() - x - diameter : x;
        painter.drawEllipse(QRectF(left, (height() - diameter) / 2, diameter, diameter));
        x += diameter + dotSpacing;
    }
}

} // namespace tallowmark

#include "moc_OnboardingStepView.cpp"
