#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tallowmark {

// A session bus of the test's own, as a user's session has one: its services start on demand, the
// accessibility bus among them, with the accessibility switch on (as website notes turn it on). The
// program and the browsers a test starts are given its address. What its services keep goes into a
// folder of its own, never the user's. Stopped when dropped.
class AccessibilitySessionBus final {
public:
    AccessibilitySessionBus();
    ~AccessibilitySessionBus();

    AccessibilitySessionBus(const AccessibilitySessionBus &) = delete;
    AccessibilitySessionBus &operator=(const AccessibilitySessionBus &) = delete;

    // Empty when the bus or its accessibility service did not come up; else the address.
    const QString &address() const { return m_address; }

private:
    QTemporaryDir m_home;
    QProcess m_daemon;
    QString m_address;
};

} // namespace tallowmark
