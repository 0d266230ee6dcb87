#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// One running application as the desktop reports it.
struct RunningApplication {
    // Empty when the desktop knows no name for it.
    QString localizedName;
    // The desktop-file id where one is known, else the window class.
    std::optional<QString> bundleIdentifier;
    qint32 processIdentifier = 0;
    // The application's .desktop file, else its executable; an absolute path.
    std::optional<QString> bundlePath;
    // Null when the application shows no icon of its own.
    QImage icon;
    // What the app was known by before its process was asked for its desktop id (its program's
    // name), where that differs and the installed entry starts that very program: notes stored
    // under the former key are found under the new one.
    std::optional<QString> formerBundleIdentifier = std::nullopt;
};

// The desktop's applications: which one is in front, which run, where they are installed.
class Workspace : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False where the desktop cannot be asked (no X11 display); every answer is then empty.
    virtual bool isAvailable() const = 0;

    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Applications with a window on the desktop, front to back, each once.
    virtual QList<RunningApplication> runningApplications() = 0;
    // The installed application's location (its .desktop file) for an identifier.
    virtual std::optional<QString> urlForApplication(const QString &bundleIdentifier) = 0;
    // The icon that stands for the file: an application's icon for its .desktop file; null otherwise.
    virtual QImage iconForFile(const QString &path) = 0;
    // The user's file manager (default handler of folders), running or not (process id 0).
    virtual std::optional<RunningApplication> fileManagerApplication() = 0;
    virtual bool openURL(const QUrl &url) = 0;
    // Shows the file selected in the file manager, else opens its folder. Returns at once.
    virtual void revealFile(const QString &path) = 0;
    // True when the desktop announces every change of the frontmost window and of its title
    // (applicationActivated, frontmostWindowTitleChanged), so nobody needs to ask it on a timer.
    virtual bool announcesWindowChanges() const { return false; }
    // True when a window is in front that the desktop does not let us read: no application, and
    // no other one, stands for it (a Wayland window where the compositor does not list its windows).
    virtual bool frontmostIsUnreadable() { return false; }

    // Running applications whose identifier equals the given one exactly (letter case included).
    QList<RunningApplication> runningApplications(const QString &bundleIdentifier);

    static Workspace &shared();

signals:
    // Another application (or window) came to the front.
    void applicationActivated();
    // The window in front changed its title.
    void frontmostWindowTitleChanged();
};

} // namespace tallowmark
