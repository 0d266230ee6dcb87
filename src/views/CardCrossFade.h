#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tallowmark {

// The switch between the quick card and the expanded card: the leaving card shrinks towards 0.98 of
// its size and fades out while the arriving one grows from 0.98 and fades in, over 0.21 s with an
// ease-out curve, both in the middle of the container (which grows or shrinks with the panel
// meanwhile). Both are drawn from pictures taken as the switch starts, on a layer over the
// container; the arriving card is already in place and live underneath (it holds the keyboard) but
// invisible until the layer goes. Skipped when motion is off.
class CardCrossFade final : public QWidget {
    Q_OBJECT

public:
    // Starts the switch: leaving is still shown and is hidden here; arriving is shown and filled
    // already. Any switch still running in the container ends first.
    static void run(QWidget &container, QWidget &leaving, QWidget &arriving);
    // The switch running in the container, if any.
    static CardCrossFade *running(QWidget &container);

    // Jumps to the end: the arriving card shows, the layer goes.
    void finish();
    // How far the switch has come, from 0 to 1 along its curve.
    double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CardCrossFade(QWidget &container, QWidget &leaving, QWidget &arriving);

    QPixmap m_leaving;
    QSize m_leavingSize;
    QPixmap m_arriving;
    QSize m_arrivingSize;
    QPointer<QWidget> m_arrivingWidget;
    QPointer<QGraphicsOpacityEffect> m_hidden;
    QVariantAnimation *m_animation;
    double m_progress = 0;
};

} // namespace tallowmark
