#pragma once

#include "dashboard/DashboardItem.h"

#include <QObject>
#include <QThreadPool>

namespace tallowmark {

class MediaStorageService;
class Pasteboard;
class Workspace;

// The item actions that hand something to the desktop: the clipboard, the browser, the file
// manager. They change no stored data and report nothing; missing data makes them do nothing.
// Stored links and paths are outside input (an import fills them): only http(s) links are
// opened, and only regular files inside Attachments are revealed or read.
class DashboardHandoffActions final : public QObject {
    Q_OBJECT

public:
    DashboardHandoffActions(Pasteboard &pasteboard, Workspace &workspace, const MediaStorageService &mediaStorage,
                            QObject *parent = nullptr);
    ~DashboardHandoffActions() override;

    // A note's text, trimmed; nothing for other kinds or blank text.
    void copyText(const DashboardItem &item);
    // The link exactly as stored.
    void copyLink(const DashboardItem &item);
    void copyContextKey(const DashboardItem &item);
    // A sidebar context's website, else its display name; nothing when that is empty.
    void copyContextName(const ContextRecord &context);
    // The image is read on a worker and written to the clipboard back on the main thread; an
    // unreadable file leaves the clipboard as it was.
    void copyMedia(const DashboardItem &item);
    void openLink(const DashboardItem &item);
    void revealMedia(const DashboardItem &item);

    // Waits for images being read (tests).
    void waitForPendingWork();

signals:
    // A copied image reached the clipboard.
    void imageCopied();

private:
    Pasteboard &m_pasteboard;
    Workspace &m_workspace;
    const MediaStorageService &m_mediaStorage;
    QThreadPool m_pool;
};

} // namespace tallowmark
