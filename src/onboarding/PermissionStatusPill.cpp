#include "onboarding/PermissionStatusPill.h"

#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/OnboardingTheme.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"

#include <QPainter>

#include <cmath>

namespace tallowmark {

namespace {

QFont pillFont()
{
    return Theme::font(Theme::PermissionPill::fontSize, QFont::DemiBold);
}

} // namespace

PermissionStatusPill::PermissionStatusPill(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AccessibleControls::markText(this);
    setAccessibleName(m_props.text);
    // A Tab stop, so that the state is read by the keyboard too.
    setFocusPolicy(Qt::TabFocus);
    KeyboardNavigation::setRingRadius(this, KeyboardNavigation::capsuleRadius);
}

void PermissionStatusPill::apply(Props props)
{
    if (props == m_props)
        return;
    const bool resized = props.text != m_props.text;
    m_props = std::move(props);
    setAccessibleName(m_props.text);
    if (resized)
        updateGeometry();
    update();
}

Tint PermissionStatusPill::toneColor(PermissionExplainerTone tone)
{
    switch (tone) {
    case PermissionExplainerTone::enabled:
        return Theme::PermissionTone::enabled;
    case PermissionExplainerTone::optional:
        return Theme::PermissionTone::optional;
    case PermissionExplainerTone::attention:
        break;
    }
    return Theme::PermissionTone::attention;
}

QString PermissionStatusPill::toneSymbol(PermissionExplainerTone tone)
{
    return (tone == PermissionExplainerTone::enabled ? SymbolName::checkmarkCircleFill : SymbolName::ellipsisCircleFill)
        .toString();
}

QSize PermissionStatusPill::sizeHint() const
{
    using namespace Theme::PermissionPill;
    const QFont font = pillFont();
    const double content = Theme::symbolSide(fontSize) + spacing + TextBlock::naturalWidth(m_props.text, font);
    const double height = std::max(TextBlock::lineHeight(font), Theme::symbolSide(fontSize));
    return {int(std::ceil(content + 2 * paddingX)), int(std::ceil(height + 2 * paddingY))};
}

void PermissionStatusPill::paintEvent(QPaintEvent *)
{
    using namespace Theme::PermissionPill;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tint color = toneColor(m_props.tone);
    const QRectF bounds = rect();
    const double radius = Painting::capsuleRadius(bounds);
    Painting::fillRounded(painter, bounds, radius, QColor(color.faded(fillOpacity)));
    Painting::strokeRounded(painter, bounds, radius, QColor(color.faded(strokeOpacity)), Theme::lineWidth);

    // The symbol leads the text: on the right when right to left.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double symbol = Theme::symbolSide(fontSize);
    const double symbolX = rightToLeft ? width() - paddingX - symbol : paddingX;
    Symbols::paint(painter, QRectF(symbolX, (height() - symbol) / 2, symbol, symbol), toneSymbol(m_props.tone), color);
    const QFont font = pillFont();
    const TextBlock text = TextBlock::singleLine(m_props.text, font, width() - 2 * paddingX - symbol - spacing);
    const double textX = rightToLeft ? symbolX - spacing - text.width : paddingX + symbol + spacing;
    text.paint(painter, QPointF(textX, (height() - text.height) / 2), color);
}

} // namespace tallowmark

#include "moc_PermissionStatusPill.cpp"
