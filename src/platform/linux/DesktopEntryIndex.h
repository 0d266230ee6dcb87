#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tallowmark {

// What identifies an installed application: the [Desktop Entry] group of its .desktop file.
struct DesktopEntry {
    // The desktop-file id: the path below the applications folder, "/" as "-", without ".desktop".
    QString id;
    QString path;
    QString name;
    QString icon;
    QString startupWMClass;
    // The file name of the program its Exec line starts (after any "env NAME=value"); empty when none.
    QString executable;
};

// The installed applications' .desktop files, read on first use and again on a miss when a folder
// changed (checked at most every few seconds).
class DesktopEntryIndex {
public:
    // Folders in precedence order: an id found in an earlier folder hides the same id in later ones.
    // The mime-apps files are read in order too; the first default that names an installed entry wins.
    DesktopEntryIndex(QStringList applicationDirectories, QStringList mimeAppsFiles);

    // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS.
    static QStringList standardApplicationDirectories();
    // $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then the applications folders (mimeapps.list in each).
    static QStringList standardMimeAppsFiles();

    std::optional<DesktopEntry> entryForId(const QString &id);
    // The entry whose StartupWMClass equals the class exactly.
    std::optional<DesktopEntry> entryForStartupWMClass(const QString &wmClass);
    std::optional<DesktopEntry> entryForPath(const QString &path);
    // The one entry whose Exec line starts a program of that file name; nothing when none or several
    // do (interpreters and launchers start many apps).
    std::optional<DesktopEntry> entryForExecutable(const QString &fileName);
    // The first installed default application of the type.
    std::optional<DesktopEntry> defaultApplication(const QString &mimeType);

    // Nothing for a file that is not an application entry, is hidden, or cannot be read.
    static std::optional<DesktopEntry> parse(const QString &path, const QString &id);

private:
    void ensureLoaded(bool missed);
    void load();

    QStringList m_applicationDirectories;
    QStringList m_mimeAppsFiles;
    QHash<QString, DesktopEntry> m_byId;
    QHash<QString, QString> m_idByWMClass;
    QHash<QString, QString> m_idByPath;
    QHash<QString, QStringList> m_idsByExecutable;
    QList<qint64> directoryStamps() const;

    bool m_loaded = false;
    std::chrono::steady_clock::time_point m_checkedAt;
    QList<qint64> m_stamps;
};

} // namespace tallowmark
