#include "platform/linux/PortalSystemAppearance.h"

#include "platform/linux/DesktopPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <optional>

namespace tallowmark {

namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeKey = QStringLiteral("enable-animations");
const QString kdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kdeKey = QStringLiteral("AnimationDurationFactor");

// Read answers with the value inside a second variant (portals before version 2 did, later ones
// still do for their sake); D-Bus itself bounds the nesting.
QVariant unwrappedAll(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// KDE's portal sends the text of its configuration file rather than a number.
std::optional<double> number(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

PortalSystemAppearance::PortalSystemAppearance(QDBusConnection bus, QObject *parent)
    : SystemAppearance(parent)
{
    if (!bus.isConnected())
        return;
    // QtDBus finds the slot's argument types by name, and a name is known only once its type is
    // registered: without this, SettingChanged would reach no slot until something else had done it.
    qRegisterMetaType<QDBusVariant>();
    // Followed before the first answers are asked for, so that no change falls between the two.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(bus, gnomeGroup, gnomeKey);
    read(bus, kdeGroup, kdeKey);
}

void PortalSystemAppearance::read(const QDBusConnection &bus, const QString &group, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << group << key;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher *finished) {
        // An error means no portal, or no such setting on this desktop: nothing is asked for.
        if (!finished->isError())
            take(group, key, finished->reply().arguments().value(0));
        finished->deleteLater();
    });
}

void PortalSystemAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    take(group, key, value.variant());
}

void PortalSystemAppearance::take(const QString &group, const QString &key, const QVariant &answer)
{
    const bool before = reducesMotion();
    const QVariant value = unwrappedAll(answer);
    if (group == gnomeGroup && key == gnomeKey) {
        if (value.typeId() != QMetaType::Bool)
            return;
        m_gnomeReduces = !value.toBool();
    } else if (group == kdeGroup && key == kdeKey) {
        const std::optional<double> factor = number(value);
        if (!factor)
            return;
        m_kdeReduces = *factor <= 0;
    }
    if (reducesMotion() != before)
        emit reducesMotionChanged(reducesMotion());
}

} // namespace tallowmark

#include "moc_PortalSystemAppearance.cpp"
