#include "platform/linux/PortalFileDialogs.h"

#include "platform/linux/DesktopPortal.h"
#include "platform/linux/QtFileDialogs.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace tallowmark {

namespace {

const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's handle for a request is made from the caller's bus name and a token of its own.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString parentWindow()
{
    const QWidget *window = QApplication::activeWindow();
    if (!window || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return {};
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

QByteArray homeFolder()
{
    // The portal takes the folder as bytes ending in a NUL.
    return QFile::encodeName(QDir::homePath()) + '\0';
}

} // namespace

void PortalRequestAnswer::Response(uint code, const QVariantMap &values)
{
    if (answered)
        return;
    answered = true;
    response = code;
    results = values;
    emit arrived();
}

PortalFileDialogs::PortalFileDialogs(const QDBusConnection &bus, FileDialogs &fallback)
    : m_bus(bus)
    , m_fallback(fallback)
{
}

std::optional<QString> PortalFileDialogs::chosenPath(uint response, const QVariantMap &results)
{
    if (response != 0)
        return std::nullopt;
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (uris.isEmpty())
        return std::nullopt;
    const QUrl url(uris.constFirst());
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isAbsolute())
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::optional<QString> PortalFileDialogs::chooseSaveLocation(const SaveRequest &request)
{
    QVariantMap options;
    options.insert(QStringLiteral("current_name"),
                   QtFileDialogs::withRequiredExtension(request.proposedName, request.requiredExtension));
    options.insert(QStringLiteral("current_folder"), homeFolder());
    if (const auto answer = ask(QStringLiteral("SaveFile"), request.title, options)) {
        if (!*answer)
            return std::nullopt;
        return QtFileDialogs::withRequiredExtension(**answer, request.requiredExtension);
    }
    return m_fallback.chooseSaveLocation(request);
}

std::optional<QString> PortalFileDialogs::chooseItemToOpen(const OpenRequest &request)
{
    QVariantMap options;
    options.insert(QStringLiteral("directory"), request.canChooseDirectories);
    options.insert(QStringLiteral("multiple"), request.allowsMultipleSelection);
    options.insert(QStringLiteral("current_folder"), homeFolder());
    if (const auto answer = ask(QStringLiteral("OpenFile"), request.title, options))
        return *answer;
    return m_fallback.chooseItemToOpen(request);
}

std::optional<std::optional<QString>> PortalFileDialogs::ask(const QString &method, const QString &title,
                                                             QVariantMap options)
{
    if (!m_bus.isConnected())
        return std::nullopt;
    static int requests = 0;
    const QString token = QStringLiteral("tallowmark%1").arg(++requests);
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);

    // Listen before asking: the answer may come before the call's own reply.
    PortalRequestAnswer answer;
    QString handle = requestPath(m_bus, token);
    m_bus.connect(portalService, handle, requestInterface, QStringLiteral("Response"), &answer,
                  SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, chooserInterface, method);
    call << parentWindow() << title << options;
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call));
    QDBusServiceWatcher portalGone(portalService, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    QEventLoop loop;
    QObject::connect(&answer, &PortalRequestAnswer::arrived, &loop, &QEventLoop::quit);
    QObject::connect(&portalGone, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = watcher;
        if (reply.isError()) {
            loop.quit();
            return;
        }
        // An older portal chooses its own handle.
        const QString given = reply.value().path();
        if (given != handle && !answer.answered) {
            m_bus.disconnect(portalService, handle, requestInterface, QStringLiteral("Response"), &answer,
                             SLOT(Response(uint, QVariantMap)));
            handle = given;
            m_bus.connect(portalService, handle, requestInterface, QStringLiteral("Response"), &answer,
                          SLOT(Response(uint, QVariantMap)));
        }
    });
    if (!answer.answered)
        loop.exec(QEventLoop::DialogExec);
    m_bus.disconnect(portalService, handle, requestInterface, QStringLiteral("Response"), &answer,
                     SLOT(Response(uint, QVariantMap)));
    // Not answered: no portal took the request (or it went away), and the fallback asks instead.
    if (!answer.answered)
        return std::nullopt;
    return chosenPath(answer.response, answer.results);
}

} // namespace tallowmark

#include "moc_PortalFileDialogs.cpp"
