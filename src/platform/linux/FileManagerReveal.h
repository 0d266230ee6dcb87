#pragma once

#include <QDBusConnection>
#include <QString>
#include <QUrl>

#include <functional>

namespace tallowmark {

// Shows a file selected in the desktop's file manager through org.freedesktop.FileManager1
// (ShowItems); where no file manager answers on the bus, opens the file's folder instead.
class FileManagerReveal final {
public:
    using FolderOpener = std::function<void(const QUrl &folder)>;

    FileManagerReveal(QDBusConnection connection, FolderOpener openFolder);

    // Returns at once; the answer of the bus is awaited on the event loop.
    void reveal(const QString &path) const;

private:
    QDBusConnection m_connection;
    FolderOpener m_openFolder;
};

} // namespace tallowmark
