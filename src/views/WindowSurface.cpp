#include "views/WindowSurface.h"

#include "platform/DesktopCompositor.h"
#include "views/ViewEnvironment.h"

#include <QEvent>
#include <QWindow>
#include <QWidget>

namespace tallowmark::WindowSurface {

namespace {

// What a native window's shape was last set to.
struct Shaped {
    WId window = 0;
    QRegion region;
};

// Only the X window is shaped, not the widget: a widget mask clips every paint in the window to the
// shape's many rectangles, which costs far more than the few corner pixels the X server leaves out
// anyway. A window without its native window yet is shaped when it is shown (Follower).
void shapeNativeWindow(QWidget &window, const QRegion &shape, Shaped &last)
{
    QWindow *handle = window.windowHandle();
    if (!handle || !handle->handle())
        return;
    // The X window keeps its shape while hidden: an unchanged one is not sent at each showing.
    if (last.window == handle->winId() && last.region == shape)
        return;
    handle->setMask(shape);
    last = Shaped{handle->winId(), shape};
}

// Shapes the window and asks for blur for the surface of the moment.
void applySurface(QWidget &window, const QRegion &body, Shaped &last)
{
    const bool translucent = ViewEnvironment::translucentWindows();
    // Without a compositor the clear pixels around a rounded body would show black: cut them off.
    shapeNativeWindow(window, translucent ? QRegion() : body, last);
    if (window.testAttribute(Qt::WA_WState_Created))
        DesktopCompositor::shared().setBlurBehind(window.winId(), translucent && ViewEnvironment::blurBehindWindows(),
                                                  body);
}

class Follower final : public QObject {
public:
    Follower(QWidget &watched, BodyShape body)
        : QObject(&watched)
        , m_watched(watched)
        , m_body(std::move(body))
    {
        watched.installEventFilter(this);
        connect(&ViewEnvironment::notifier(), &ViewEnvironment::Notifier::windowSurfaceChanged, this, [this] {
            reapply();
            m_watched.window()->update();
        });
    }

    void reapply()
    {
        QWidget *window = m_watched.window();
        if (window->isWindow())
            applySurface(*window, m_body ? m_body() : QRegion(), m_shaped);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A shown window gets its native handle only then; the blur request needs it.
        if (object == &m_watched && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            reapply();
        return false;
    }

private:
    QWidget &m_watched;
    BodyShape m_body;
    Shaped m_shaped;
};

} // namespace

void followCompositor(DesktopCompositor &compositor)
{
    const auto follow = [&compositor](bool running) {
        ViewEnvironment::setTranslucentWindows(running);
        ViewEnvironment::setBlurBehindWindows(running && compositor.offersBlurBehind());
    };
    follow(compositor.isRunning());
    QObject::connect(&compositor, &DesktopCompositor::runningChanged, &ViewEnvironment::notifier(), follow);
}

void prepare(QWidget &window)
{
    window.setAttribute(Qt::WA_TranslucentBackground);
}

void follow(QWidget &watched, BodyShape body)
{
    (new Follower(watched, std::move(body)))->reapply();
}

} // namespace tallowmark::WindowSurface
