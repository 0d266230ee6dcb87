#include "views/CardCrossFade.h"

#include "views/Theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace tallowmark {

namespace {

// A picture of the card as it stands, its layouts settled first.
QPixmap picture(QWidget &card)
{
    const QList<QWidget *> parts = card.findChildren<QWidget *>();
    if (card.layout())
        card.layout()->activate();
    for (QWidget *part : parts) {
        if (part->layout())
            part->layout()->activate();
    }
    return card.grab();
}

// The picture in the middle of the area, as the cards stand, scaled about its centre.
void paintScaled(QPainter &painter, const QPixmap &picture, QSize size, const QRectF &area, double scale,
                 double opacity)
{
    if (picture.isNull() || opacity <= 0)
        return;
    const QPointF centre = area.center();
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.drawPixmap(QRectF(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height()), picture,
                       QRectF(picture.rect()));
    painter.restore();
}

} // namespace

CardCrossFade *CardCrossFade::running(QWidget &container)
{
    return container.findChild<CardCrossFade *>(QString(), Qt::FindDirectChildrenOnly);
}

void CardCrossFade::run(QWidget &container, QWidget &leaving, QWidget &arriving)
{
    if (CardCrossFade *earlier = running(container))
        earlier->finish();
    auto *fade = new CardCrossFade(container, leaving, arriving);
    fade->m_animation->start();
}

CardCrossFade::CardCrossFade(QWidget &container, QWidget &leaving, QWidget &arriving)
    : QWidget(&container)
    , m_leaving(leaving.grab())
    , m_leavingSize(leaving.size())
    , m_arrivingWidget(&arriving)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving.hide();
    m_arriving = picture(arriving);
    m_arrivingSize = arriving.size();
    m_hidden = new QGraphicsOpacityEffect(&arriving);
    m_hidden->setOpacity(0);
    arriving.setGraphicsEffect(m_hidden);

    // The panel grows or shrinks while the cards change: the layer follows the container.
    container.installEventFilter(this);
    setGeometry(container.rect());
    raise();
    show();

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(Theme::ExpandedView::transitionMs);
    // The ease-out timing curve (0, 0, 0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_animation->setEasingCurve(easeOut);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &CardCrossFade::finish);
}

void CardCrossFade::finish()
{
    m_animation->stop();
    if (m_arrivingWidget && m_hidden && m_arrivingWidget->graphicsEffect() == m_hidden)
        m_arrivingWidget->setGraphicsEffect(nullptr);
    hide();
    deleteLater();
}

void CardCrossFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double shrink = 1 - Theme::ExpandedView::transitionScale;
    paintScaled(painter, m_leaving, m_leavingSize, rect(), 1 - shrink * m_progress, 1 - m_progress);
    paintScaled(painter, m_arriving, m_arrivingSize, rect(), Theme::ExpandedView::transitionScale + shrink * m_progress,
                m_progress);
}

bool CardCrossFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace tallowmark

#include "moc_CardCrossFade.cpp"
