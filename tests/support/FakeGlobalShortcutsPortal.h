#pragma once

#include "platform/linux/wayland/PortalHotKeyCenter.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVariantMap>

namespace tallowmark {

// The desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts) on the test's
// private session bus, on a connection and a thread of its own (a client may wait for it while
// blocking its own thread). Answers each request through its Request object as the portal does,
// remembers what was bound, and presses a bound shortcut on the test's word.
class FakeGlobalShortcutsPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    // response: what the Response of BindShortcuts says (0 bound, 1 cancelled in the dialog).
    explicit FakeGlobalShortcutsPortal(uint bindResponse = 0);
    ~FakeGlobalShortcutsPortal() override;

    bool isValid() const { return m_valid; }
    uint version() const { return 1; }

    // What BindShortcuts was last given, and how often it was called.
    QList<PortalShortcut> boundShortcuts() const;
    int bindCount() const;
    QString sessionHandle() const;

    // The user pressed the shortcut with this id, in this session (the bound one when empty).
    void press(const QString &id, const QString &session = QString());

    // What the Responses of later BindShortcuts calls say.
    void setBindResponse(uint response);
    // The dialog stays open: BindShortcuts' Responses wait until released, then go in order.
    void holdBindAnswers();
    void releaseBindAnswers();

public slots:
    QDBusObjectPath CreateSession(const QVariantMap &options);
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &session, const QList<tallowmark::PortalShortcut> &shortcuts,
                                  const QString &parentWindow, const QVariantMap &options);

private:
    QDBusObjectPath answer(const QVariantMap &options, uint response, const QVariantMap &results, bool holdable = false);

    QThread m_thread;
    uint m_bindResponse;
    bool m_valid = false;
    mutable QMutex m_mutex;
    QList<PortalShortcut> m_bound;
    int m_bindCount = 0;
    QString m_session;
    bool m_holding = false;
    QList<QDBusMessage> m_held;
};

} // namespace tallowmark
