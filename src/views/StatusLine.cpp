#include "views/StatusLine.h"

#include "views/AccessibleControls.h"

#include "views/TextBlock.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

QFont statusFont()
{
    return Theme::font(Theme::QuickCard::statusFontSize, QFont::DemiBold);
}

} // namespace

StatusLine::StatusLine(Props props, QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Its height follows its width: one line, or two for a long sentence.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContentsMargins(0, int(Theme::QuickCard::statusTop), 0, 0);
    m_animation->setDuration(Theme::QuickCard::statusAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_presence = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_presence <= 0)
            setVisible(false);
    });
    setVisible(false);
    m_props.message = QString(); // differs from any message-less props, so the first apply settles
    apply(std::move(props));
}

void StatusLine::apply(Props props)
{
    if (props == m_props)
        return;
    const bool newSentence = props.message && props.message != m_props.message;
    m_props = std::move(props);
    if (m_props.message) {
        m_shownText = *m_props.message;
        // Read out as it shows, wherever the focus is.
        if (newSentence && !m_props.message->isEmpty())
            AccessibleControls::announce(this, *m_props.message);
        m_shownColor = m_props.color;
        if (isHidden()) {
            m_presence = 0;
            setVisible(true);
        }
        animateTo(1);
    } else if (!isHidden()) {
        animateTo(0);
    }
    updateGeometry();
    update();
}

void StatusLine::animateTo(double target)
{
    m_animation->stop();
    if (!ViewEnvironment::motionEnabled()) {
        m_presence = target;
        if (target <= 0)
            setVisible(false);
        return;
    }
    m_animation->setStartValue(m_presence);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize StatusLine::sizeHint() const
{
    return {int(std::ceil(TextBlock::naturalWidth(m_shownText, statusFont()))),
            int(TextBlock::lineHeight(statusFont()) + Theme::QuickCard::statusTop)};
}

QSize StatusLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

int StatusLine::heightForWidth(int width) const
{
    const TextBlock text = TextBlock::layout(m_shownText, statusFont(), width, maximumLines);
    const int lines = std::max<int>(int(text.lines.size()), 1);
    return int(std::ceil(lines * TextBlock::lineHeight(statusFont()) + Theme::QuickCard::statusTop));
}

void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_presence);
    const QRect area = contentsRect();
    const TextBlock text = TextBlock::layout(m_shownText, statusFont(), area.width(), maximumLines);
    const double slide = (1 - m_presence) * Theme::QuickCard::statusSlideDistance;
    // Each line keeps to the trailing edge: the left one right to left.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (const TextBlock::Line &line : text.lines) {
        TextBlock one = text;
        one.lines = {line};
        const double x = mirrored ? area.left() - slide : area.right() + 1 - line.width + slide;
        one.paint(painter, QPointF(x, area.top()), m_shownColor);
    }
}

} // namespace tallowmark

#include "moc_StatusLine.cpp"
