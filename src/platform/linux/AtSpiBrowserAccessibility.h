#pragma once

#include "platform/BrowserAccessibility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace tallowmark {

class AtSpiDeadline;
class DesktopEntryIndex;
struct AtSpiReference;

// Reads tabs over AT-SPI with QtDBus alone. The session bus names the accessibility bus
// (org.a11y.Bus) and carries the switch (org.a11y.Status.IsEnabled); on the accessibility bus the
// registry lists the applications, each a tree of frames whose EMBEDS relation leads to the page.
// Every call of a read waits at most for what is left of the read's deadline, so a frozen browser
// holds the caller no longer than that. A window that names no process (a native Wayland window) is
// looked for among the applications whose process is the window's app, by its title.
class AtSpiBrowserAccessibility final : public BrowserAccessibility {
    Q_OBJECT

public:
    // On the session bus of the desktop, connected on first use.
    explicit AtSpiBrowserAccessibility(QObject *parent = nullptr);
    explicit AtSpiBrowserAccessibility(QDBusConnection sessionBus, QObject *parent = nullptr);
    ~AtSpiBrowserAccessibility() override;

    bool isAvailable() override;
    bool isSwitchOn() override;
    bool setSwitchOn(bool on) override;
    std::expected<AccessibleTab, AccessibleTabError> readActiveTab(const BrowserWindow &window,
                                                                   std::chrono::milliseconds deadline) override;
    std::expected<qint32, AccessibleTabError> processOf(const BrowserWindow &window, std::chrono::milliseconds deadline) override;
    std::expected<void, AccessibleTabError> probe(const BrowserWindow &browser, std::chrono::milliseconds deadline) override;

    // Why a process stays off the bus, as far as its environment tells; nothing when it does not.
    static std::optional<AccessibleTabError> reasonInEnvironment(qint32 processIdentifier);

private slots:
    void statusPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void accessibilityNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void registryChildrenChanged(const QDBusMessage &message);

private:
    QDBusConnection &sessionBus();
    std::expected<bool, AccessibleTabError> switchState(const AtSpiDeadline &deadline);
    void watchSwitch();
    void switchTurned(bool on);
    std::optional<AccessibleTabError> connectAccessibilityBus(const AtSpiDeadline &deadline);
    // Connects or disconnects the accessibility bus's signals this reader hears.
    void hearAccessibilityBus(bool hear);
    void leaveAccessibilityBus();
    struct BusApplication {
        QString service;
        qint32 processIdentifier = 0;
        // The app its process is, once a window that names no process asked.
        std::optional<QString> application;
    };
    // The applications the registry lists, each with its connection's process, where none are known.
    std::optional<AccessibleTabError> listBusApplications(const AtSpiDeadline &deadline);
    // The browser's applications: its process's, else those whose process is its app.
    std::expected<QList<BusApplication>, AccessibleTabError> busApplicationsOf(const BrowserWindow &browser,
                                                                              const AtSpiDeadline &deadline);
    bool isOfApplication(BusApplication &busApplication, const QString &application);
    std::expected<QList<AtSpiReference>, AccessibleTabError> applicationChildren(const BrowserWindow &browser,
                                                                                 const AtSpiDeadline &deadline);
    // The browser's frame that is the window: by its active state and title, then title, then place.
    std::expected<AtSpiReference, AccessibleTabError> windowFrame(const BrowserWindow &window, const AtSpiDeadline &deadline);
    std::expected<AccessibleTab, AccessibleTabError> embeddedPage(const AtSpiReference &frame, const AtSpiDeadline &deadline);
    AccessibleTabError notJoinedError(qint32 processIdentifier);

    std::optional<QDBusConnection> m_sessionBus;
    const QString m_connectionName;
    std::optional<QDBusConnection> m_accessibilityBus;
    bool m_watchingSwitch = false;
    std::optional<bool> m_switchOn;
    std::optional<QList<BusApplication>> m_busApplications;
    // Read on the first window that names no process.
    std::unique_ptr<DesktopEntryIndex> m_desktopEntries;
};

} // namespace tallowmark
