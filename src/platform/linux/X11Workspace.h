#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ProcessFiles.h"
#include "platform/linux/X11AppIdentity.h"

#include <QHash>

namespace tallowmark {

class X11Session;

// The frontmost application from the window manager's active window (_NET_ACTIVE_WINDOW), its
// identity from the window's properties and the installed .desktop files.
class X11Workspace final : public Workspace {
    Q_OBJECT

public:
    // The size an app's icon is asked of the icon theme in.
    static constexpr int themeIconSize = 128;
    // An app's icon by its theme name or file path, at that size. Main thread only.
    static QImage loadThemeIcon(const QString &iconName);

    explicit X11Workspace(QObject *parent = nullptr);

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

    // Whether the icon read from the window is still kept.
    bool keepsIconOf(quint32 window) const { return m_windowIcons.contains(window); }

private:
    std::optional<RunningApplication> applicationOfWindow(quint32 window);
    RunningApplication applicationOfWindow(quint32 window, const X11WindowFacts &facts);
    QImage windowIcon(quint32 window);
    void forgetIconsOfClosedWindows(const QList<quint32> &openWindows);
    QImage themeIcon(const QString &iconName);

    X11Session *m_session;
    DesktopEntryIndex m_index;
    ProcessFiles m_processFiles;
    QHash<quint32, QImage> m_windowIcons;
    QHash<QString, QImage> m_themeIcons;
};

} // namespace tallowmark
