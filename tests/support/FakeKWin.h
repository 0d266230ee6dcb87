#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace tallowmark {

class FakeKWinScript;

// KWin's scripting interface (org.kde.KWin, /Scripting) on the test's private session bus, on a
// connection and a thread of its own. It loads a script file as KWin does, and when the script is
// run it plays what the script would do in KWin: tells the object the script names which window
// is active, now and on each change the test makes. It runs no JavaScript: the script's target is
// read from its first lines.
class FakeKWin final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")

public:
    // Where a loaded script's object lives: Plasma 6 under /Scripting, Plasma 5 at the root.
    enum class Layout { plasma6, plasma5 };

    struct Window {
        QString desktopFileName;
        QString resourceClass;
        QString caption;
        QString pid;
    };

    explicit FakeKWin(Layout layout, Window active);
    ~FakeKWin() override;

    bool isValid() const { return m_valid; }

    // Plugin names as loaded, run and unloaded (stopped too), in order.
    QStringList loaded() const;
    QStringList ran() const;
    QStringList unloaded() const;
    // The text of the script file when it was loaded.
    QString scriptText() const;
    // A script of an earlier run, still loaded under this name.
    void preload(const QString &pluginName);

    // A KWin that is stuck: the next question is left unanswered until answerStalled().
    void stall();
    void answerStalled();
    int unanswered() const;

    // The user activates another window (nothing active: all empty), or the active one's caption changes.
    void activate(const Window &window);
    void changeCaption(const QString &caption);

public slots:
    int loadScript(const QString &path, const QString &pluginName);
    bool unloadScript(const QString &pluginName);
    bool isScriptLoaded(const QString &pluginName);
    void start();

private:
    friend class FakeKWinScript;
    void run(int id);
    // As KWin's script object: the script ends and its object goes.
    void stop(int id);
    void tell(const QString &method, const QStringList &arguments);

    QThread m_thread;
    Layout m_layout;
    bool m_valid = false;
    mutable QMutex m_mutex;
    Window m_active;
    QStringList m_loaded;
    QStringList m_ran;
    QStringList m_unloaded;
    QStringList m_stillLoaded;
    QString m_scriptText;
    QString m_pendingPlugin;
    int m_nextId = 0;
    // What the running script calls: the object's bus name, path and interface.
    QString m_service;
    QString m_path;
    QString m_interface;
    bool m_running = false;
    bool m_stalls = false;
    QList<QDBusMessage> m_stalled;
};

// One loaded script's object, as KWin offers it to start the script.
class FakeKWinScript final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Script")

public:
    FakeKWinScript(FakeKWin &kwin, int id, QObject *parent)
        : QObject(parent)
        , m_kwin(kwin)
        , m_id(id)
    {
    }

public slots:
    void run() { m_kwin.run(m_id); }
    void stop() { m_kwin.stop(m_id); }

private:
    FakeKWin &m_kwin;
    int m_id;
};

} // namespace tallowmark
