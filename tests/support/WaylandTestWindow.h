#pragma once

#include "platform/linux/wayland/WaylandToplevels.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace tallowmark {

// Another program's native Wayland window in the test session: a foot terminal whose app id and
// title the test chooses, running a command that never retitles it, or another program's. Closed
// when dropped.
class WaylandTestWindow {
public:
    WaylandTestWindow(const QString &appId, const QString &title)
        : WaylandTestWindow(QStringLiteral("foot"), {QStringLiteral("--app-id"), appId, QStringLiteral("--title"), title,
                                                     QStringLiteral("sleep"), QStringLiteral("600")})
    {
    }
    // A window of the given program, which shows one window until its input closes or it is stopped.
    // The arguments are a QStringList by name: one braced string would be taken for the title above.
    WaylandTestWindow(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
    }
    ~WaylandTestWindow() { close(); }

    WaylandTestWindow(const WaylandTestWindow &) = delete;
    WaylandTestWindow &operator=(const WaylandTestWindow &) = delete;

    bool started() { return m_process.waitForStarted(5000); }
    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Inside a sway or labwc session (scripts/with-wayland-session) with foot at hand.
    static bool canRun()
    {
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && (!qEnvironmentVariableIsEmpty("SWAYSOCK") || !qEnvironmentVariableIsEmpty("LABWC_PID"))
            && !QStandardPaths::findExecutable(QStringLiteral("foot")).isEmpty();
    }

    // Waits until the compositor reports a window with this app id and title as the one in front.
    static bool waitUntilInFront(WaylandToplevels &toplevels, const QString &appId, const QString &title, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                const auto front = toplevels.activated();
                return front && front->appId == appId && front->title == title;
            },
            timeoutMs);
    }

private:
    QProcess m_process;
};

} // namespace tallowmark
