#pragma once

#include "platform/DesktopCompositor.h"

#include <memory>

namespace tallowmark {

// A compositing manager owns the selection _NET_WM_CM_S<screen> of the default screen. A connection
// of our own hears through XFixes whenever that selection changes hands, so the windows can follow
// a compositor that starts or stops. Blur is KWin's: it announces _KDE_NET_WM_BLUR_BEHIND_REGION on
// the root window and blurs behind windows that carry that property.
class X11DesktopCompositor final : public DesktopCompositor {
    Q_OBJECT

public:
    explicit X11DesktopCompositor(QObject *parent = nullptr);
    ~X11DesktopCompositor() override;

    bool isRunning() const override;
    bool offersBlurBehind() const override;
    void setBlurBehind(WId window, bool blur, const QRegion &region = {}) override;

private:
    void readEvents();

    struct Private;
    std::unique_ptr<Private> d;
    bool m_running = false;
};

} // namespace tallowmark
