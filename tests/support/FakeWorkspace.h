#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QMetaMethod>
#include <QStringList>

namespace tallowmark {

// A desktop scripted by the test; remembers the URLs it was asked to open and the files to reveal.
class FakeWorkspace final : public Workspace {
    Q_OBJECT

public:
    using Workspace::Workspace;

    bool isAvailable() const override { return true; }
    std::optional<RunningApplication> frontmostApplication() override
    {
        ++frontmostRequests;
        return frontmost;
    }
    QList<RunningApplication> runningApplications() override { return running; }
    using Workspace::runningApplications;
    std::optional<QString> urlForApplication(const QString &bundleIdentifier) override
    {
        const auto it = installedPaths.constFind(bundleIdentifier);
        return it == installedPaths.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QImage iconForFile(const QString &path) override { return fileIcons.value(path); }
    std::optional<RunningApplication> fileManagerApplication() override { return fileManager; }
    bool openURL(const QUrl &url) override
    {
        openedURLs.append(url);
        return opensURLs;
    }
    void revealFile(const QString &path) override { revealedPaths.append(path); }
    bool announcesWindowChanges() const override { return announcesChanges; }
    bool frontmostIsUnreadable() override { return unreadableFront; }

    // Makes the application frontmost and announces it, as the desktop would.
    void activate(std::optional<RunningApplication> application)
    {
        frontmost = std::move(application);
        emit applicationActivated();
    }

    // The window in front took a new title; announced as the desktop would.
    void retitle() { emit frontmostWindowTitleChanged(); }

    // Someone listens for activations.
    bool isObserved() const { return isSignalConnected(QMetaMethod::fromSignal(&Workspace::applicationActivated)); }

    std::optional<RunningApplication> frontmost;
    bool announcesChanges = false;
    // A window in front that cannot be read, as a Wayland window without the compositor's list.
    bool unreadableFront = false;
    QList<RunningApplication> running;
    QHash<QString, QString> installedPaths;
    QHash<QString, QImage> fileIcons;
    std::optional<RunningApplication> fileManager;
    bool opensURLs = true;
    QList<QUrl> openedURLs;
    QStringList revealedPaths;
    int frontmostRequests = 0;
};

} // namespace tallowmark
