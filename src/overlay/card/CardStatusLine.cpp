#include "overlay/card/CardStatusLine.h"

#include "overlay/card/CardSupport.h"

#include <algorithm>

namespace tallowmark {

// The desktop's green as the card draws it (the views' systemGreen), at 85 %.
QColor CardStatusLine::successColor()
{
    QColor green(48, 209, 88);
    green.setAlphaF(0.85f);
    return green;
}

// The views' secondary text (white at 56 %) at 88 %.
QColor CardStatusLine::hintColor()
{
    QColor secondary(Qt::white);
    secondary.setAlphaF(0.56f * 0.88f);
    return secondary;
}

CardStatusLine::CardStatusLine(QObject *parent)
    : QObject(parent)
{
    // The line's time is counted in short steps, a stalled step counting as at most two: time the
    // window could not draw (a stall of the machine, say) never eats into the time it is read.
    m_timer.setInterval(step);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_shownFor += std::min(std::chrono::milliseconds(m_stepClock.restart()), 2 * step);
        if (m_shownFor < duration)
            return;
        clear();
    });
}

void CardStatusLine::show(const QString &message, const QColor &color)
{
    m_timer.stop();
    publish(this, m_color, color, &CardStatusLine::colorChanged);
    publish(this, m_message, std::optional<QString>(message), &CardStatusLine::messageChanged);
    m_shownFor = std::chrono::milliseconds(0);
    m_stepClock.start();
    m_timer.start();
}

void CardStatusLine::clear()
{
    m_timer.stop();
    publish(this, m_message, {}, &CardStatusLine::messageChanged);
}

} // namespace tallowmark
