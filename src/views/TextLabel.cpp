#include "views/TextLabel.h"

#include "views/AccessibleControls.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tallowmark {

TextLabel::TextLabel(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
{
    AccessibleControls::install();
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(m_props.maxLines != 1);
    setSizePolicy(policy);
}

void TextLabel::apply(Props props)
{
    if (props == m_props)
        return;
    const bool textChanged = props.text != m_props.text;
    const bool geometryChanged = textChanged || props.font != m_props.font
        || props.maxLines != m_props.maxLines || props.tabularFigures != m_props.tabularFigures;
    m_props = std::move(props);
    if (geometryChanged) {
        m_blockWidth = -1;
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(m_props.maxLines != 1);
        setSizePolicy(policy);
        updateGeometry();
    }
    if (textChanged && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

const TextBlock &TextLabel::block() const
{
    if (m_blockWidth != width()) {
        if (m_props.tabularFigures)
            m_block = TextBlock::tabularLine(m_props.text, m_props.font);
        else if (m_props.maxLines == 1)
            m_block = TextBlock::singleLine(m_props.text, m_props.font, width());
        else
            m_block = TextBlock::layout(m_props.text, m_props.font, width(), m_props.maxLines);
        m_blockWidth = width();
    }
    return m_block;
}

QSize TextLabel::sizeHint() const
{
    int width = int(std::ceil(m_props.tabularFigures ? TextBlock::tabularWidth(m_props.text, m_props.font)
                                                     : TextBlock::naturalWidth(m_props.text, m_props.font)));
    // Lines that may wrap ask for the width their own layout takes, which the advance of the
    // text can fall a little short of: given only that, the last word would wrap.
    if (m_props.maxLines != 1 && !m_props.tabularFigures) {
        for (const QString &paragraph : m_props.text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, m_props.font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            if (line.isValid()) {
                line.setLineWidth(QWIDGETSIZE_MAX);
                width = std::max(width, int(std::ceil(line.naturalTextWidth())) + 1);
            }
            layout.endLayout();
        }
    }
    return {width, int(TextBlock::lineHeight(m_props.font))};
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_props.tabularFigures)
        return sizeHint();
    return {0, int(TextBlock::lineHeight(m_props.font))};
}

bool TextLabel::hasHeightForWidth() const
{
    return m_props.maxLines != 1;
}

int TextLabel::heightForWidth(int width) const
{
    if (m_props.maxLines == 1)
        return int(TextBlock::lineHeight(m_props.font));
    // Layouts ask with the width they offer, which a label with a maximum width never takes.
    const TextBlock laidOut =
        TextBlock::layout(m_props.text, m_props.font, std::min(width, maximumWidth()), m_props.maxLines);
    return int(std::ceil(std::max(laidOut.height, TextBlock::lineHeight(m_props.font))));
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Right to left, the lines start at the label's right edge.
    if (layoutDirection() == Qt::RightToLeft)
        block().paintRightAligned(painter, QPointF(width(), 0), m_props.color);
    else
        block().paint(painter, QPointF(0, 0), m_props.color);
}

void TextLabel::resizeEvent(QResizeEvent *event)
{
    m_blockWidth = -1;
    QWidget::resizeEvent(event);
}

} // namespace tallowmark

#include "moc_TextLabel.cpp"
