#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <QHash>

#include <memory>

namespace tallowmark {

class ActiveToplevelSource;
class X11Workspace;

// The frontmost application in a Wayland session. Our windows and every X11 program run through
// Xwayland and are read as on X11; a native Wayland window in front is read from the compositor's
// toplevel list (its app id and title) where the compositor offers one, from KWin, or from the
// accessibility service's window events (its process and title), and is unreadable otherwise.
// Everything else (installed applications, icons, opening and revealing) is the X11 workspace's.
class WaylandWorkspace final : public Workspace {
    Q_OBJECT

public:
    // toplevels: nullptr where the compositor does not list its windows.
    WaylandWorkspace(std::unique_ptr<X11Workspace> x11, ActiveToplevelSource *toplevels, QObject *parent = nullptr);
    ~WaylandWorkspace() override;

    bool isAvailable() const override;
    std::optional<RunningApplication> frontmostApplication() override;
    QList<RunningApplication> runningApplications() override;
    using Workspace::runningApplications;
    std::optional<QString> urlForApplication(const QString &bundleIdentifier) override;
    QImage iconForFile(const QString &path) override;
    std::optional<RunningApplication> fileManagerApplication() override;
    bool openURL(const QUrl &url) override;
    void revealFile(const QString &path) override;
    bool announcesWindowChanges() const override;
    bool frontmostIsUnreadable() override;

    // A native window's identity from its app id, resolved as a window class is on X11.
    static RunningApplication applicationForAppId(const QString &appId, DesktopEntryIndex &index,
                                                  std::optional<DesktopEntry> *matchedEntry = nullptr);

    // A native window's identity from its process, where the source names it.
    static RunningApplication applicationForProcess(qint32 processId, DesktopEntryIndex &index,
                                                    std::optional<DesktopEntry> *matchedEntry = nullptr,
                                                    const QString &procRoot = QStringLiteral("/proc"));

private:
    bool listening() const;
    QImage themeIcon(const QString &iconName);

    std::unique_ptr<X11Workspace> m_x11;
    ActiveToplevelSource *m_toplevels;
    DesktopEntryIndex m_index;
    QHash<QString, QImage> m_themeIcons;
};

} // namespace tallowmark
