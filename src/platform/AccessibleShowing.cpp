#include "platform/AccessibleShowing.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace tallowmark::AccessibleShowing {

void tellVisible(QObject *object)
{
    if (!object || !QAccessible::isActive())
        return;
    // The connection Qt's bridge made to the accessibility bus, by the name the bridge gave it.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(object);
    if (!described || !described->isValid())
        return;
    // The object's path as the bridge names it, and the event as the bridge sends a showing one.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(described));
    QDBusMessage event = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                    QStringLiteral("StateChanged"));
    event << QStringLiteral("visible") << 1 << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap{};
    bus.send(event);
}

} // namespace tallowmark::AccessibleShowing
