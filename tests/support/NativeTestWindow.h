#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace tallowmark {

// Another program's native Wayland window in a desktop's test session (a small Qt program on Qt's
// Wayland platform, so it runs wherever foot cannot): its app id and title are the test's, the test
// can retitle it, and it tells when it has the keyboard. Closed when dropped.
class NativeTestWindow {
public:
    NativeTestWindow(const QString &appId, const QString &title)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(TALLOWMARK_NATIVE_TEST_WINDOW), {appId, title});
    }
    ~NativeTestWindow() { close(); }

    NativeTestWindow(const NativeTestWindow &) = delete;
    NativeTestWindow &operator=(const NativeTestWindow &) = delete;

    bool started() { return m_process.waitForStarted(5000); }
    // Waits until the desktop gives the window the keyboard (as the window itself hears it).
    bool waitUntilActive(int timeoutMs = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                m_said += m_process.readAllStandardOutput();
                return m_said.endsWith("active\n") && !m_said.endsWith("inactive\n");
            },
            timeoutMs);
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    void setTitle(const QString &title)
    {
        m_process.write((title + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(5000);
    }
    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Inside the KWin of scripts/with-kde-session, on its session bus.
    static bool canRunInKde()
    {
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            && qgetenv("XDG_CURRENT_DESKTOP") == "KDE";
    }

private:
    QProcess m_process;
    QByteArray m_said;
};

} // namespace tallowmark
