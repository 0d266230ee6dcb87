#include "views/WindowSurface.h"

#include "platform/DesktopCompositor.h"
#include "views/ViewEnvironment.h"

#include <QEvent>
#include <QWidget>

namespace tallowmark::WindowSurface {

namespace {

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
            apply(*window, m_body ? m_body() : QRegion());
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

void apply(QWidget &window, const QRegion &body)
{
    const bool translucent = ViewEnvironment::translucentWindows();
    // Without a compositor the clear pixels around a rounded body would show black: cut them off.
    if (translucent || body.isEmpty())
        window.clearMask();
    else
        window.setMask(body);
    if (window.testAttribute(Qt::WA_WState_Created))
        DesktopCompositor::shared().setBlurBehind(window.winId(), translucent && ViewEnvironment::blurBehindWindows(),
                                                  body);
}

} // namespace tallowmark::WindowSurface
