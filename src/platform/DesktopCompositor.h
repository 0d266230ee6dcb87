#pragma once

#include <QObject>
#include <QRegion>
#include <qwindowdefs.h>

namespace tallowmark {

// Whether a compositing manager runs, so that windows may be translucent. Without one, a translucent
// window shows black where it should show the desktop, so windows paint themselves opaque.
class DesktopCompositor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asked afresh on every call: a compositor can start or stop while the program runs.
    virtual bool isRunning() const = 0;
    // The running compositor blurs what lies behind a window that asks for it.
    virtual bool offersBlurBehind() const = 0;
    // Asks the compositor to blur what lies behind the window inside the region (window
    // coordinates; empty: the whole window), or withdraws the request. Compositors that do not blur
    // on request ignore it.
    virtual void setBlurBehind(WId window, bool blur, const QRegion &region = {}) = 0;

    static DesktopCompositor &shared();

signals:
    // A compositor started or stopped while the program runs.
    void runningChanged(bool running);
};

} // namespace tallowmark
