#pragma once

#include <QByteArrayList>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tallowmark {

// A failed file operation; what() is a readable description, errorCode() the system's error number
// when one is known (0 otherwise), so a full disk can be told apart.
class FileManagerError : public std::runtime_error {
public:
    explicit FileManagerError(const std::string &what, int errorCode = 0)
        : std::runtime_error(what)
        , m_errorCode(errorCode)
    {
    }
    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// File operations on local paths and the base folder for application data ("Application Support").
// The operations are virtual so that tests can make one of them fail.
class FileManager {
public:
    // An empty base means the user's data location ($XDG_DATA_HOME).
    explicit FileManager(QString applicationSupportBase = {});
    virtual ~FileManager() = default;

    static FileManager &defaultManager();

    // One name component that cannot lead out of its folder: not empty, "." or "..", and without
    // "/", "\" or NUL. Names that come from outside must pass this before they become paths.
    static bool isPlainFileName(const QString &name);
    static std::filesystem::path nativePath(const QString &path);
    // Writes the pieces to a temporary file beside the target and renames it over the target, so
    // the name never holds a partial file and a link there is replaced, never written through.
    // `synchronize` flushes the file to disk before the rename. Throws FileManagerError.
    // The file is the user's alone (0600), whatever the umask. `wrote` is told the bytes written so
    // far and the whole after each piece. Each piece is let go once written, so that the text of a
    // large file held nowhere else is given back as it is written, not all at once after it.
    static void writeAtomically(const QString &path, QByteArrayList pieces, bool synchronize,
                                const std::function<void(qint64 written, qint64 whole)> &wrote = {});
    // Makes an open file the user's alone (0600). Best effort: a file system without owners
    // (a FAT stick) refuses, and the file is written all the same.
    static void restrictToOwner(QFileDevice &file);

    virtual std::optional<QString> applicationSupportDirectory() const;

    // True for any entry at the path, a dangling symbolic link included.
    virtual bool exists(const QString &path) const;
    // Names of the immediate children, hidden ones included.
    virtual QStringList contentsOfDirectory(const QString &path) const;
    // Copies a file, a symbolic link (as a link) or a folder with its contents; symbolic links
    // inside are copied as links and never followed. Fails when the destination exists. The copies
    // are the user's alone: folders 0700, files 0600.
    virtual void copyItem(const QString &from, const QString &to) const;
    // Copies the regular file open at `descriptor`, from its first byte, to a new file at `to` (which
    // must not exist) that only this user can read; a file longer than `maximumBytes` fails. `from`
    // names the source in errors. Nothing stays at `to` after a failure.
    virtual void copyOpenFile(int descriptor, const QString &from, const QString &to, qint64 maximumBytes) const;
    // Renames within one file system. Fails when the destination exists.
    virtual void moveItem(const QString &from, const QString &to) const;
    // Creates the folder and any missing parents; an existing folder is no failure. The folders
    // asked for are ours: each one made here, and the folder itself even when it was there, is the
    // user's alone (0700) whatever the umask.
    virtual void createDirectory(const QString &path) const;
    // Removes a file, a symbolic link (the link itself, never what it names) or a folder with
    // everything in it, following no link inside; nothing there is no failure.
    virtual void removeItem(const QString &path) const;
    // Swaps the entries at two existing paths of one file system in one step, so that neither
    // path is ever empty. False, with nothing changed, where the file system cannot swap.
    virtual bool exchangeItems(const QString &first, const QString &second) const;
    // Bytes this user may still write on the file system that holds the path; nothing when unknown.
    virtual std::optional<qint64> availableCapacity(const QString &path) const;
    // The size of that file system; nothing when unknown.
    virtual std::optional<qint64> totalCapacity(const QString &path) const;

private:
    QString m_applicationSupportBase;
};

} // namespace tallowmark
