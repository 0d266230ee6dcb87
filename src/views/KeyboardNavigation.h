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
//   whatever control holds it; a click hides it.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardNavigation();
    bool handleReturn(QWidget *receiver);
    void showRing(QWidget *target);
    void hideRing();

    QPointer<FocusRingWidget> m_ring;
};

} // namespace tallowmark
