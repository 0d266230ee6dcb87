#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QPair>

namespace tallowmark {

// The desktop portal's settings (org.freedesktop.portal.Settings) on the test's private session
// bus, answering Read on a connection of its own; a setting it does not hold gets the portal's
// "not found" error.
class FakeDesktopPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // How Read hands the value over: older portals put it inside a second variant.
    enum class Wrapping { once, twice };

    FakeDesktopPortal();
    ~FakeDesktopPortal() override;

    bool isValid() const { return m_valid; }

    // What Read answers from now on.
    void setSetting(const QString &group, const QString &key, const QVariant &value,
                    Wrapping wrapping = Wrapping::twice);
    void clearSettings();
    // Changes a setting as the desktop does, announcing it with SettingChanged.
    void changeSetting(const QString &group, const QString &key, const QVariant &value);
    // Returns once the client has taken in everything the portal sent it before: the answer to a
    // call of its own comes after them on the same connection, and is handled after them.
    bool roundTrip(const QDBusConnection &client);

public slots:
    QDBusVariant Read(const QString &group, const QString &key);

private:
    QDBusConnection connection() const;

    QMap<QPair<QString, QString>, QDBusVariant> m_answers;
    bool m_valid = false;
};

} // namespace tallowmark
