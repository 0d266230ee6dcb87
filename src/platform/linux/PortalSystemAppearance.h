#pragma once

#include "platform/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusVariant>

namespace tallowmark {

// The wish as the desktop portal publishes it (org.freedesktop.portal.Settings): GNOME and most
// GTK desktops as org.gnome.desktop.interface enable-animations (false: reduce), KDE as
// org.kde.kdeglobals.KDE AnimationDurationFactor (0: reduce); either one asking is enough. Both are
// read without waiting when it is made and followed through SettingChanged. Without a portal or
// without the setting, motion stays on; an answer of another type changes nothing.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT

public:
    explicit PortalSystemAppearance(QDBusConnection bus, QObject *parent = nullptr);

    bool reducesMotion() const override { return m_gnomeReduces || m_kdeReduces; }

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void read(const QDBusConnection &bus, const QString &group, const QString &key);
    void take(const QString &group, const QString &key, const QVariant &answer);

    bool m_gnomeReduces = false;
    bool m_kdeReduces = false;
};

} // namespace tallowmark
