#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tallowmark {

// The standard output of a short command (what it wrote within 5 s).
inline QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One property of a window as xprop prints it, read as another X client would.
inline QString windowProperty(quint64 window, const char *name)
{
    return commandOutput(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
}

// The window the window manager reports active; 0 for none.
inline quint32 activeWindow()
{
    const QString line =
        commandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    return line.section(QLatin1Char('#'), 1).trimmed().toUInt(nullptr, 16);
}

// The process that the active window names (_NET_WM_PID); 0 for none.
inline qint64 activeWindowPid()
{
    const quint32 window = activeWindow();
    return window ? windowProperty(window, "_NET_WM_PID").section(QLatin1Char('='), 1).trimmed().toLongLong() : 0;
}

} // namespace tallowmark
