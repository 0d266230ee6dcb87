#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace tallowmark {

// Chromium or Firefox ESR from the distribution on the test display, with a profile of its own in
// a temporary folder and no network traffic of its own; stopped when the object goes.
class RealBrowser {
public:
    enum class Kind { chromium, firefox };
    // On the X display, or a native window of the Wayland session (no X display given to it).
    enum class Backend { x11, wayland };

    RealBrowser(Kind kind, const QStringList &addresses, Backend backend = Backend::x11,
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~RealBrowser();

    bool isRunning() const;
    qint32 pid() const;
    // Waits until the browser shows a window whose title contains the text; 0 when none came.
    quint32 waitForWindow(const QString &titlePart, int timeoutMs) const;
    // For a failure message: whether the browser runs, and the titles of its windows.
    std::string describe() const;

    // Brings the window to the front through the window manager, as a click on it would.
    static bool activate(quint32 window);
    // Types the keys (xdotool's names, "ctrl+Tab") into the window in front.
    static bool pressKeys(const QString &keys);

private:
    QTemporaryDir m_profile;
    QProcess m_process;
};

} // namespace tallowmark
