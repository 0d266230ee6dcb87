#pragma once

#include "platform/FileDialogs.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace tallowmark {

// The desktop's own choosers through the desktop portal (org.freedesktop.portal.FileChooser):
// GNOME's, KDE's or whatever backend the desktop installs, opened over the asking window and
// starting in the home folder. Where no portal answers (no session bus, no portal, no chooser
// behind it) the fallback asks, in the home folder too. A reply the portal gives is read as
// outside input: only local absolute paths are taken.
class PortalFileDialogs final : public FileDialogs {
public:
    PortalFileDialogs(const QDBusConnection &bus, FileDialogs &fallback);

    std::optional<QString> chooseSaveLocation(const SaveRequest &request) override;
    std::optional<QString> chooseItemToOpen(const OpenRequest &request) override;

    // The chosen local path from a portal's answer; nothing for a cancel or anything else.
    static std::optional<QString> chosenPath(uint response, const QVariantMap &results);

private:
    // The answer; an empty outer optional when no portal answered the request at all.
    std::optional<std::optional<QString>> ask(const QString &method, const QString &title, QVariantMap options);

    QDBusConnection m_bus;
    FileDialogs &m_fallback;
};

// The portal's one answer to a request, caught from its Request object.
class PortalRequestAnswer final : public QObject {
    Q_OBJECT

public:
    bool answered = false;
    uint response = 2;
    QVariantMap results;

signals:
    void arrived();

public slots:
    void Response(uint code, const QVariantMap &values);
};

} // namespace tallowmark
