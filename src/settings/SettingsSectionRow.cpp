#include "settings/SettingsSectionRow.h"

#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tallowmark {

namespace SidebarStyle = Theme::Sidebar;

namespace {

Tint mix(const Tint &from, const Tint &to, double progress)
{
    const auto blend = [progress](double a, double b) { return a + (b - a) * progress; };
    return {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue), blend(from.alpha, to.alpha)};
}

} // namespace

SettingsSectionRow::SettingsSectionRow(Props props, Callbacks callbacks, QWidget *parent)
    : QAbstractButton(parent)
    , m_props(props)
    , m_callbacks(std::move(callbacks))
    , m_highlight(props.selected ? 1.0 : 0.0)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    KeyboardNavigation::setRingRadius(this, SidebarStyle::rowCornerRadius);
    setCursor(Qt::PointingHandCursor);
    AccessibleControls::markPageTab(this, props.selected);
    setObjectName(rawValue(props.section));
    setText(settingsSectionTitle(props.section));
    m_animation->setDuration(Theme::SettingsFrame::pageChangeMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlight = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onSelect)
            m_callbacks.onSelect(m_props.section);
    });
}

void SettingsSectionRow::apply(Props props, bool animated)
{
    if (props == m_props)
        return;
    m_props = props;
    setObjectName(rawValue(props.section));
    setText(settingsSectionTitle(props.section));
    AccessibleControls::markPageTab(this, props.selected);
    const double target = m_props.selected ? 1.0 : 0.0;
    m_animation->stop();
    if (animated) {
        m_animation->setStartValue(m_highlight);
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        m_highlight = target;
    }
    update();
}

QSize SettingsSectionRow::sizeHint() const
{
    const QFont font = Theme::font(SidebarStyle::rowTitleFontSize, QFont::Medium);
    const double content = std::max(TextBlock::lineHeight(font), Theme::symbolSide(SidebarStyle::rowSymbolFontSize));
    const double width = SidebarStyle::rowSymbolFrame + SidebarStyle::rowSpacing + TextBlock::naturalWidth(text(), font);
    return {int(std::ceil(width + 2 * SidebarStyle::rowPaddingX)), int(std::ceil(content + 2 * SidebarStyle::rowPaddingY))};
}

void SettingsSectionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    Painting::fillRounded(painter, bounds, SidebarStyle::rowCornerRadius, QColor(SidebarStyle::selectedFill.faded(m_highlight)));

    // Laid out left to right, then mirrored whole when right to left: the symbol leads the title.
    const auto visual = [this](const QRectF &logical) {
        return layoutDirection() == Qt::RightToLeft
            ? QRectF(width() - logical.right(), logical.top(), logical.width(), logical.height())
            : logical;
    };
    const double symbolSide = Theme::symbolSide(SidebarStyle::rowSymbolFontSize);
    const QRectF symbolFrame(SidebarStyle::rowPaddingX, (height() - symbolSide) / 2, SidebarStyle::rowSymbolFrame, symbolSide);
    Symbols::paint(painter, visual(symbolFrame), settingsSectionSymbolName(m_props.section),
                   QColor(mix(SidebarStyle::symbol, SidebarStyle::selectedSymbol, m_highlight)));

    const double textLeft = symbolFrame.right() + SidebarStyle::rowSpacing;
    painter.setFont(Theme::font(SidebarStyle::rowTitleFontSize, QFont::Medium));
    painter.setPen(QColor(mix(SidebarStyle::title, SidebarStyle::selectedTitle, m_highlight)));
    painter.drawText(visual(QRectF(textLeft, 0, width() - textLeft - SidebarStyle::rowPaddingX, height())),
                     Qt::AlignLeading | Qt::AlignVCenter, text());
}

} // namespace tallowmark

#include "moc_SettingsSectionRow.cpp"
