#pragma once

#include "platform/WindowList.h"

namespace tallowmark {

class X11Session;

// Window titles from _NET_WM_NAME / WM_NAME; the list from _NET_CLIENT_LIST_STACKING.
class X11WindowList final : public WindowList {
public:
    X11WindowList();

    bool isAvailable() const override;
    std::optional<WindowListEntry> focusedWindow(qint32 processIdentifier) override;
    QList<WindowListEntry> windows(qint32 processIdentifier) override;
    std::optional<QList<WindowListEntry>> onScreenWindows() override;

private:
    WindowListEntry entry(quint32 window, bool withPlacement);

    X11Session *m_session;
};

} // namespace tallowmark
