#include "support/RealBrowser.h"

#include "platform/linux/X11WindowList.h"

#include <QFile>
#include <QTest>

namespace tallowmark {

namespace {

bool runXdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace

RealBrowser::RealBrowser(Kind kind, const QStringList &addresses, Backend backend, QProcessEnvironment environment)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    if (backend == Backend::wayland) {
        // Without an X display the browser can only be a native window of the session.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("MOZ_ENABLE_WAYLAND"), QStringLiteral("1"));
    }
    m_process.setProcessEnvironment(environment);
    if (kind == Kind::chromium) {
        // Root needs --no-sandbox; the rest keeps a browser without network quiet and quick.
        QStringList arguments{QStringLiteral("--no-sandbox"), QStringLiteral("--no-first-run"),
                              QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                              QStringLiteral("--disable-sync"), QStringLiteral("--disable-gpu"),
                              QStringLiteral("--user-data-dir=") + m_profile.path()};
        if (backend == Backend::wayland)
            arguments.append(QStringLiteral("--ozone-platform=wayland"));
        m_process.start(QStringLiteral("chromium"), arguments + addresses);
        return;
    }
    QFile preferences(m_profile.filePath(QStringLiteral("user.js")));
    if (preferences.open(QIODevice::WriteOnly)) {
        preferences.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                          "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                          "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                          "user_pref(\"startup.homepage_welcome_url\", \"\");\n"
                          "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                          "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                          "user_pref(\"app.update.disabledForTesting\", true);\n"
                          "user_pref(\"browser.tabs.warnOnClose\", false);\n"
                          "user_pref(\"toolkit.startup.max_resumed_crashes\", -1);\n");
    }
    preferences.close();
    m_process.start(QStringLiteral("firefox-esr"),
                    QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"), m_profile.path()} + addresses);
}

RealBrowser::~RealBrowser()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool RealBrowser::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

qint32 RealBrowser::pid() const
{
    return qint32(m_process.processId());
}

quint32 RealBrowser::waitForWindow(const QString &titlePart, int timeoutMs) const
{
    X11WindowList windows;
    quint32 found = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (const WindowListEntry &window : windows.windows(pid())) {
                if (window.windowNumber && window.name && window.name->contains(titlePart)) {
                    found = quint32(*window.windowNumber);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return shown ? found : 0;
}

std::string RealBrowser::describe() const
{
    QStringList titles;
    X11WindowList windows;
    for (const WindowListEntry &window : windows.windows(pid()))
        titles.append(QLatin1Char('"') + window.name.value_or(QString()) + QLatin1Char('"'));
    return (QStringLiteral("process %1 %2, windows: ").arg(pid()).arg(isRunning() ? QStringLiteral("running") : QStringLiteral("ended"))
            + (titles.isEmpty() ? QStringLiteral("none") : titles.join(QStringLiteral(", "))))
        .toStdString();
}

bool RealBrowser::activate(quint32 window)
{
    return runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

bool RealBrowser::pressKeys(const QString &keys)
{
    return runXdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

} // namespace tallowmark
