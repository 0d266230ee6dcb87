#pragma once

#include "platform/DesktopSession.h"

namespace tallowmark {

// The session the code under test sees, for one test: a Wayland one, say, on any desktop.
class ScopedDesktopSession {
public:
    explicit ScopedDesktopSession(DesktopSession::Kind kind, QString desktopName = QString())
        : m_before(DesktopSession::current())
    {
        DesktopSession::setCurrent({kind, true, std::move(desktopName)});
    }
    ~ScopedDesktopSession() { DesktopSession::setCurrent(m_before); }

    ScopedDesktopSession(const ScopedDesktopSession &) = delete;
    ScopedDesktopSession &operator=(const ScopedDesktopSession &) = delete;

private:
    DesktopSession m_before;
};

} // namespace tallowmark
