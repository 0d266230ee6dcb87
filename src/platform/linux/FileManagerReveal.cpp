#include "platform/linux/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QStringList>

namespace tallowmark {

namespace {

// A file manager that is started by the call may take a while to answer.
constexpr int callTimeoutMilliseconds = 5000;

} // namespace

FileManagerReveal::FileManagerReveal(QDBusConnection connection, FolderOpener openFolder)
    : m_connection(std::move(connection))
    , m_openFolder(std::move(openFolder))
{
}

void FileManagerReveal::reveal(const QString &path) const
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    if (!m_connection.isConnected()) {
        m_openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, callTimeoutMilliseconds));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder = m_openFolder, folder](QDBusPendingCallWatcher *finished) {
                         if (finished->isError())
                             openFolder(folder);
                         finished->deleteLater();
                     });
}

} // namespace tallowmark
