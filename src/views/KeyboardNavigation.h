#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QPainter;
class QRectF;
class QWidget;

namespace tallowmark {

class FocusRingWidget;

// The keyboard in every window, kept in one place because the controls are painted by us and the
// windows are plain widgets rather than dialogs:
// - Return or Enter on a focused button presses it; Return that no control takes presses the
//   window's default button (the visible, enabled button marked with markDefault()).
// - A ring drawn in the theme follows focus that came from the keyboard (Tab, Backtab, arrows that
//   move between rows), around whatever control holds it; a click hides it. The ring lies in the
//   window (or in the scrolling viewport the control scrolls in), so it is never cut by a parent
//   sized to the control, and follows the control's corners.
// One per process, on the application's events; install() is safe to call more than once.
class KeyboardNavigation final : public QObject {
    Q_OBJECT

public:
    static void install();
    static void markDefault(QAbstractButton *button);
    static bool isDefault(const QWidget *button);
    // The window's default button now: visible, enabled and marked; the last one in child order
    // when pages are stacked.
    static QAbstractButton *defaultButton(const QWidget *window);
    // The control the focus ring surrounds now, if it shows.
    static QWidget *focusRingTarget();
    // A capsule's ring radius for setRingRadius(): half its height, whatever the height.
    static constexpr double capsuleRadius = 1e6;

    // Focus inside the frame (a field's rounded box around its editor) rings the frame.
    static void markRingFrame(QWidget *frame);
    // The ring's corner radius where the control's corners are not those of a pill of its height.
    static void setRingRadius(QWidget *control, double cornerRadius);
    // The control draws the ring itself (a list ringing its current row, a row that fills its
    // list's width): it asks ringsHere() when it paints and is repainted when the ring comes or goes.
    static void markRingsItself(QWidget *control);
    static bool ringsHere(const QWidget *control);
    // The ring of a control that draws its own, on the inside of the shape.
    static void paintRingInside(QPainter &painter, const QRectF &shape, double cornerRadius);
    // Moves focus as the keyboard does, with the ring (arrows between the rows of a list).
    static void focusByKeyboard(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardNavigation();
    bool handleReturn(QWidget *receiver);
    void showRing(QWidget *focus);
    void hideRing();
    static void repaintSelfRinged(QWidget *control);

    QPointer<FocusRingWidget> m_ring;
    // Set by Tab, Shift+Tab and keyboard moves between rows, cleared by a click: Qt's own moves of
    // focus after a click get no ring.
    bool m_keyboardMovesFocus = false;
    // The control that draws its own ring now.
    QPointer<QWidget> m_selfRinged;
};

} // namespace tallowmark
