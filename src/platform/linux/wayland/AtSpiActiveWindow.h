#pragma once

#include "platform/linux/wayland/ActiveToplevelSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

class QTimer;

namespace tallowmark {

struct AtSpiReference;

// The window in front where the desktop tells no other program (GNOME), heard from the
// accessibility service as a screen reader hears it: each window says when it becomes active or
// inactive. Listens only while the session's accessibility switch is on (website notes turn it on),
// and only to the few events it needs: window activation, the active state, a name change.
// Each window's active state is kept, so that an app that sends an activate and deactivate pair
// while it loses the keyboard never wins over the app that took it; when the active window goes
// and no other says it is active within a short while, no window is in front. An app whose window
// takes the keyboard as it joins the service may never say so (its bridge does not know yet that
// anyone listens): while nothing else is in front, the apps that joined recently are asked once
// whether one of their windows is active. The window's process is its sender's on the
// accessibility bus. The windows that have been in front are heard renaming themselves, so that one
// coming back is told at once by the name it has (GTK 4 names none in its activation, and answers
// a question late while it takes the keyboard); a name not known current is asked and awaited.
// Nothing runs while nothing changes.
// Main thread only.
class AtSpiActiveWindow final : public ActiveToplevelSource {
    Q_OBJECT

public:
    struct Timing {
        // Events of one focus change come in a burst (an app losing the keyboard may send a pair of
        // its own after the next app's activation): an activation of the window in front, or of the
        // one that left the front within `leftRecently`, is decided once the burst settles. Any other
        // window's activation is decided at once, as soon as whose it is and its name are known.
        std::chrono::milliseconds settle{20};
        std::chrono::milliseconds leftRecently{1000};
        // After the window in front went inactive, how long another may take to say it is active
        // before no window is in front.
        std::chrono::milliseconds noneAfter{150};
        // Calls to another program's windows wait no longer than this.
        std::chrono::milliseconds callTimeout{500};
        // An app that joined the accessibility service this recently may have taken the keyboard
        // before it knew anyone listens, and said nothing: while nothing else is in front, its
        // windows are asked whether one is active.
        std::chrono::milliseconds joinedRecently{10000};
        // While nothing is in front, the apps that joined recently are asked again this often: the
        // first question may come before the app's window took the keyboard.
        std::chrono::milliseconds askJoinedAgain{400};
    };

    // ignoredProcesses: processes whose windows never count (this program's own, read as X11
    // windows). The session bus carries the switch and names the accessibility bus. procRoot is
    // where processes are looked up ("/proc" but in tests).
    AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, Timing timing, QObject *parent = nullptr);
    AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, Timing timing, QString procRoot,
                      QObject *parent = nullptr);
    AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, QObject *parent = nullptr);
    ~AtSpiActiveWindow() override;

    // Whether the process is one of the desktop's own helpers, whose windows are never an app: the
    // compositor itself, or the one that draws X11 windows' frames (each frame a window on the
    // accessibility bus, named after the window it frames).
    static bool isDesktopHelper(qint32 processId, const QString &procRoot = QStringLiteral("/proc"));

    std::optional<WaylandToplevel> activated() const override;
    bool isListening() const override;
    bool knowsEveryWindow() const override { return false; }

private slots:
    void statusPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void windowEvent(const QDBusMessage &message);
    void stateEvent(const QDBusMessage &message);
    void nameEvent(const QDBusMessage &message);
    void accessibilityNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void applicationJoined(const QDBusMessage &message);

private:
    struct Frame {
        bool active = false;
        quint64 activatedAt = 0;
        // Known from a window event, or from the object's role; unknown until its role answers.
        std::optional<bool> isWindow;
        QString title;
        bool titlePending = false;
        // The name is asked of the late half of a pair: only the answer, which comes after the rest
        // of the pair, ends the wait (a rename heard meanwhile does not).
        bool titleOrdersAPair = false;
        // The title is the window's name now: known while its renames were heard, and heard since.
        bool titleCurrent = false;
    };
    struct Joined {
        QString rootPath;
        QElapsedTimer since;
    };
    struct Published {
        QString key;
        WaylandToplevel toplevel;
    };

    static QString keyOf(const QString &sender, const QString &path);
    void askSwitch();
    void switchTurned(bool on);
    void connectAccessibilityBus(const QString &address);
    void disconnectAccessibilityBus();
    // Connects or disconnects the accessibility bus's signals this source hears.
    void hearAccessibilityBus(bool hear);
    void registerEvents(bool registering);
    void ignoreTheShell();
    void activeChanged(const QString &sender, const QString &path, bool active, std::optional<bool> isWindow,
                       const QString &titleHint);
    void askProcess(const QString &sender);
    void askRole(const QString &sender, const QString &path);
    void askTitle(const QString &sender, const QString &path, bool ordersAPair = false);
    void scheduleDecision();
    // Whether an activation of `key` may be the pair of an app that is losing the keyboard.
    bool mayBeLosingTheKeyboard(const QString &key) const;
    bool aWindowIsInFront() const;
    void decide();
    void publish(std::optional<Published> next);
    void watchNameOf(const QString &key);
    void unwatchNameOf(const QString &key);
    // The window in front's renames matched on a later turn of the loop.
    void watchNameOfPublishedLater();
    // The apps already on the service as this source starts listening count as joined now: one of
    // their windows may be in front, and none says so until the keyboard moves.
    void askApplicationsOnTheService();
    void joined(const AtSpiReference &application);
    void askRecentlyJoined();
    void askActiveWindowsOf(const QString &sender, const QString &rootPath);
    void askWhetherActive(const QString &sender, const QString &path, quint64 activations);

    QDBusConnection m_sessionBus;
    QSet<qint32> m_ignoredProcesses;
    const QString m_procRoot;
    const Timing m_timing;
    const QString m_connectionName;
    std::optional<QDBusConnection> m_accessibilityBus;
    bool m_switchOn = false;
    quint64 m_switchGeneration = 0;

    QHash<QString, Frame> m_frames; // by sender and path
    QHash<QString, std::optional<qint32>> m_processBySender; // nullopt while asked
    QHash<QString, Joined> m_joined; // apps by sender, while they joined recently
    quint64 m_activations = 0;
    QTimer *m_settleTimer;
    QTimer *m_noneTimer;
    QTimer *m_askJoinedTimer;
    std::optional<Published> m_published;
    // The window that was in front before the one published, and when it left.
    QString m_leftKey;
    QElapsedTimer m_leftAt;
    // The windows whose name changes are matched on the bus (sender and path).
    QSet<QString> m_nameWatchKeys;
    bool m_nameWatchPosted = false;
};

} // namespace tallowmark
