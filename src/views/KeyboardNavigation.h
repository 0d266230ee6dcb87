#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace tallowmark {

class FocusRingWidget;

// The keyboard in every window, kept in one place because the controls are painted by us and the
// windows are plain widgets rather than dialogs:
// - Return or Enter on a focused button presses it; Return that no control takes presses the
//   window's default button (the visible, enabled button marked with markDefault()).
// - A ring drawn in the theme follows focus that came from the keyboard (Tab, Backtab), around
//   whatever control holds it, in the shape of the control's corners; a click hides it, and focus
//   Qt moves on by itself after a click gets none.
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
    // A control whose corners are not those of a capsule (up to 12 px) tells its corner radius in
    // this property, so that the ring around it keeps its shape.
    static constexpr const char *focusRadiusProperty = "tallowmarkFocusRadius";
    static void setFocusRadius(QWidget *control, double radius);
    // A capsule's radius: half its height, whatever the height.
    static constexpr double capsuleRadius = 1e6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardNavigation();
    bool handleReturn(QWidget *receiver);
    void showRing(QWidget *target);
    void hideRing();

    QPointer<FocusRingWidget> m_ring;
    // Set by Tab and Shift+Tab, cleared by a click.
    bool m_keyboardMovesFocus = false;
};

} // namespace tallowmark
