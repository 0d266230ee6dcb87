#pragma once

#include "platform/linux/wayland/ActiveToplevelSource.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace tallowmark {

// The window in front on KDE Plasma's Wayland session, told by KWin itself: a small script of ours,
// loaded through KWin's scripting interface over D-Bus (nothing for the user to install), follows
// the active window and calls this object with its identity and caption. Only calls from the
// current owner of org.kde.KWin are taken: any program on the session bus could call us. The
// script is unloaded on quit. Another program that unloads or stops it is heard as it asks KWin to (a
// monitoring connection of our own sees those calls and nothing else), and a KWin started anew is
// heard taking its name: what the script told is over at once, and it is loaded again. Main thread only.
class KWinActiveWindow final : public ActiveToplevelSource, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tallowmark.app.KWinActiveWindow")

public:
    static constexpr const char *objectPath = "/com/tallowmark/app/KWinActiveWindow";
    static constexpr const char *pluginName = "tallowmark-active-window";

    // Loads and runs the script, without waiting for KWin: it listens once KWin runs it, and never
    // where KWin does not take it. Nothing where KWin is not on the bus. The script file is written
    // into scriptFolder (a folder of ours).
    static std::unique_ptr<KWinActiveWindow> start(QDBusConnection bus, const QString &scriptFolder);
    // Unloads the script.
    ~KWinActiveWindow() override;

    std::optional<WaylandToplevel> activated() const override;
    bool isListening() const override;
    // Asks KWin whether the script is still loaded (one question at a time, never waited for), and
    // loads it again when another program unloaded it.
    void confirmListening() override;

    // The script as written for this connection's name.
    static QString script(const QString &serviceName);

public slots:
    // From the script: the window that took the keyboard (all empty: none). The desktop-file name,
    // else the resource class, stands for the app id. The process id comes as text.
    Q_SCRIPTABLE void WindowActivated(const QString &desktopFileName, const QString &resourceClass,
                                      const QString &caption, const QString &processId);
    // From the script: the active window's caption changed.
    Q_SCRIPTABLE void CaptionChanged(const QString &caption);

private:
    KWinActiveWindow(QDBusConnection bus, QString scriptPath);
    void ask(const QDBusMessage &call, std::function<void(const QDBusMessage &answer)> then);
    void load();
    void run(QList<QDBusMessage> calls);
    void unload();
    // The call comes from KWin; anything else is answered with an error and changes nothing.
    bool callerIsKWin();
    void kwinOwnerChanged(const QString &oldOwner, const QString &newOwner);
    void watchUnloads();
    static void leaveWatchConnection(const QString &name);
    // Another program unloaded our script (no path) or stopped a script (its object's path).
    void heardElsewhere(const std::optional<QString> &stoppedPath);
    // The script is no longer loaded: nothing tells the window in front until it runs again.
    void unloadedElsewhere();

    QDBusConnection m_bus;
    QString m_scriptPath;
    QString m_kwinOwner;
    QDBusServiceWatcher *m_watcher = nullptr;
    // The script was sent to KWin (and is unloaded at the end), and it runs there.
    bool m_loaded = false;
    bool m_running = false;
    // Counts the loads: answers for an earlier one are dropped.
    int m_loading = 0;
    // The number KWin gave the script last loaded, which names its object.
    std::optional<int> m_scriptId;
    // The load whose script is being asked about; a question is open for the current load only.
    std::optional<int> m_confirming;
    std::optional<WaylandToplevel> m_activated;
    // The monitoring connection's name, while it watches.
    QString m_unloadWatch;
    class UnloadWatch;
    std::unique_ptr<UnloadWatch> m_unloadWatchObject;
};

} // namespace tallowmark
