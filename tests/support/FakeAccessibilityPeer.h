#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace tallowmark {

// An accessibility service of our own on the test's private session bus (dbus-run-session): the
// bus service with its switch, the registry, and applications shaped like browsers, each on a
// connection of its own. It answers from a thread of its own, so a read that waits on the main
// thread is answered. Every application is this test process, so its process id is ours.
class FakeAccessibilityPeer {
public:
    static constexpr const char *rootPath = "/org/a11y/atspi/accessible/root";

    struct Node {
        uint role = 0;
        QString name;
        bool active = false;
        QRect extents;
        // Paths of this application's objects.
        QStringList children;
        // The page a frame embeds (the EMBEDS relation).
        std::optional<QString> embeds;
        QMap<QString, QString> documentAttributes;
        // Methods this object receives and never answers.
        QStringList silentMethods;
        // Methods this object answers with a text where the protocol wants another type.
        QStringList garbledMethods;
    };
    // Objects by path; the application's root is rootPath.
    using Tree = QMap<QString, Node>;

    explicit FakeAccessibilityPeer(bool switchOn = true);
    ~FakeAccessibilityPeer();

    bool isValid() const;

    // Joins the registry, which announces it; gives the application's bus name.
    QString addApplication(const Tree &tree);
    // Leaves the bus, as a browser that quits; the registry announces it.
    void removeApplication(const QString &busName);

    // Turns the switch as another program would, announcing the change.
    void setSwitch(bool on);
    bool isSwitchOn() const;
    // Calls received so far, as "interface.method path".
    QStringList calls() const;
    // Events registered with the registry and not deregistered, in order.
    QStringList registeredEvents() const;
    // An event from one of the applications, as applications send them: (detail, detail1, 0, any_data, {}).
    void sendEvent(const QString &busName, const QString &path, const QString &interface, const QString &member,
                   const QString &detail, int detail1, const QVariant &anyData);
    // Renames an object; nothing is announced.
    void setName(const QString &busName, const QString &path, const QString &name);
    // Turns an object's active state; nothing is announced.
    void setActive(const QString &busName, const QString &path, bool active);
    // Which methods an object answers with a text where the protocol wants another type.
    void setGarbledMethods(const QString &busName, const QString &path, const QStringList &methods);
    // Which methods an object receives and never answers.
    void setSilentMethods(const QString &busName, const QString &path, const QStringList &methods);

    // A browser window shaped as Firefox ESR shows it: one ACTIVE frame, the address under DocURL.
    static Tree firefoxShaped(const QString &windowTitle, const QString &pageTitle, const QString &address);
    // Shaped as Chromium shows it: the window frame (its ACTIVE state missing until it is focused
    // once) beside two nameless pop-up frames, the address under URI.
    static Tree chromiumShaped(const QString &frameName, const QString &pageTitle, const QString &address,
                               bool active = false);

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace tallowmark
