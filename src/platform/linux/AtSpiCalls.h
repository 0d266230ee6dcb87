#pragma once

#include "platform/BrowserAccessibility.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVariant>

#include <chrono>
#include <expected>
#include <optional>

namespace tallowmark {

// An object of another program on the accessibility bus; paths are not stable, so objects are
// always reached through the references their neighbours give.
struct AtSpiReference {
    QString service;
    QString path;
};

// The end of one read; every call waits at most for the time left.
class AtSpiDeadline {
public:
    explicit AtSpiDeadline(std::chrono::milliseconds budget);

    bool passed() const;
    // At least 1: a call is never sent without a time-out of its own.
    int remainingMilliseconds() const;
    AccessibleTabError timedOut() const;

private:
    std::chrono::milliseconds m_budget;
    std::chrono::steady_clock::time_point m_end;
};

// Calls bounded by a deadline, sent without waiting so that independent ones travel together, and
// the decoding of their answers. Answers come from other programs: each is decoded only when its
// D-Bus signature is the one expected, and lists are cut at a sane length.
namespace AtSpiCalls {

// The names every reader of the accessibility bus and the session's switch calls.
inline const QString a11yBusService = QStringLiteral("org.a11y.Bus");
inline const QString a11yBusPath = QStringLiteral("/org/a11y/bus");
inline const QString statusInterface = QStringLiteral("org.a11y.Status");
inline const QString switchProperty = QStringLiteral("IsEnabled");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
inline const QString objectEventInterface = QStringLiteral("org.a11y.atspi.Event.Object");
inline const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
inline const QString busDriverService = QStringLiteral("org.freedesktop.DBus");
inline const QString busDriverPath = QStringLiteral("/org/freedesktop/DBus");

QDBusPendingCall send(const QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments, const AtSpiDeadline &deadline);
QDBusPendingCall getProperty(const QDBusConnection &bus, const QString &service, const QString &path,
                             const QString &interface, const QString &property, const AtSpiDeadline &deadline);
// Waits for the call; its first argument, or why it failed.
std::expected<QVariant, AccessibleTabError> answer(QDBusPendingCall &call, const AtSpiDeadline &deadline);

bool isTimeout(const QString &errorName);

// A property's value without its D-Bus variant wrapping.
QVariant unwrapped(const QVariant &value);
// a(so): children and applications.
QList<AtSpiReference> references(const QVariant &value, qsizetype limit);
// (so): one object, as an event names it.
std::optional<AtSpiReference> reference(const QVariant &value);
// au: the first word of a state set, where ACTIVE lives.
uint firstStateWord(const QVariant &value);
// a(ua(so)): the first target of the relation of that type.
std::optional<AtSpiReference> relationTarget(const QVariant &value, uint relationType);
// a{ss}
QMap<QString, QString> attributes(const QVariant &value);
// (iiii)
std::optional<QRect> extents(const QVariant &value);

} // namespace AtSpiCalls

} // namespace tallowmark
