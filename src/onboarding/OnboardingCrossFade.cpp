#include "onboarding/OnboardingCrossFade.h"

#include "views/ViewEnvironment.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace tallowmark::OnboardingCrossFade {

namespace {

// The fading picture, laid over its widget and following its size.
class FadingPicture final : public QWidget {
public:
    FadingPicture(QWidget *widget, QPixmap picture, int durationMs)
        : QWidget(widget)
        , m_picture(std::move(picture))
        , m_animation(new QVariantAnimation(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(widget->rect());
        widget->installEventFilter(this);
        m_animation->setDuration(durationMs);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        m_animation->setStartValue(1.0);
        m_animation->setEndValue(0.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toDouble();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        raise();
        show();
        m_animation->start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            deleteLater();
        else if (event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    QVariantAnimation *m_animation;
    double m_opacity = 1.0;
};

} // namespace

void start(QWidget *widget, int durationMs)
{
    if (!widget || !ViewEnvironment::motionEnabled() || !widget->isVisible() || widget->size().isEmpty())
        return;
    new FadingPicture(widget, widget->grab(), durationMs);
}

} // namespace tallowmark::OnboardingCrossFade
