#include "dashboard/DashboardHandoffActions.h"

#include "core/RunAndPost.h"
#include "dashboard/DashboardSidebarRows.h"
#include "platform/OpenableLink.h"
#include "platform/Pasteboard.h"
#include "platform/RegularFile.h"
#include "platform/Workspace.h"
#include "store/MediaStorageService.h"

#include <QImage>
#include <QUrl>

namespace tallowmark {

namespace {

// Far above any pasted image; a larger file is not copied.
constexpr qint64 maximumImageBytes = 256LL * 1024 * 1024;

} // namespace

DashboardHandoffActions::DashboardHandoffActions(Pasteboard &pasteboard, Workspace &workspace,
                                                 const MediaStorageService &mediaStorage, QObject *parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
    , m_workspace(workspace)
    , m_mediaStorage(mediaStorage)
{
    m_pool.setMaxThreadCount(1);
}

DashboardHandoffActions::~DashboardHandoffActions()
{
    m_pool.waitForDone();
}

void DashboardHandoffActions::copyText(const DashboardItem &item)
{
    if (item.note.type != NoteType::note)
        return;
    const QString trimmed = item.note.content.trimmed();
    if (!trimmed.isEmpty())
        m_pasteboard.writeText(trimmed);
}

void DashboardHandoffActions::copyLink(const DashboardItem &item)
{
    if (item.note.url)
        m_pasteboard.writeText(*item.note.url);
}

void DashboardHandoffActions::copyContextKey(const DashboardItem &item)
{
    if (item.context)
        m_pasteboard.writeText(item.context->key);
}

void DashboardHandoffActions::copyContextName(const ContextRecord &context)
{
    const QString value = DashboardSidebarRows::copyEntry(context).value;
    if (!value.isEmpty())
        m_pasteboard.writeText(value);
}

void DashboardHandoffActions::copyMedia(const DashboardItem &item)
{
    if (!item.attachment)
        return;
    const QString path = item.attachment->filePath;
    const MediaStorageService &mediaStorage = m_mediaStorage;
    runAndPost(
        &m_pool, this,
        [path, &mediaStorage] {
            if (!mediaStorage.isAttachmentFile(path))
                return QImage();
            try {
                // Read without following a link or blocking: the name may have changed since the check.
                return QImage::fromData(RegularFile::read(path, maximumImageBytes));
            } catch (const FileManagerError &) {
                return QImage();
            }
        },
        [this](const QImage &image) {
            if (image.isNull())
                return;
            m_pasteboard.writeImage(image);
            emit imageCopied();
        });
}

void DashboardHandoffActions::openLink(const DashboardItem &item)
{
    if (!item.note.url)
        return;
    if (const std::optional<QUrl> url = openableWebLink(*item.note.url))
        m_workspace.openURL(*url);
}

void DashboardHandoffActions::revealMedia(const DashboardItem &item)
{
    if (item.attachment && m_mediaStorage.isAttachmentFile(item.attachment->filePath))
        m_workspace.revealFile(item.attachment->filePath);
}

void DashboardHandoffActions::waitForPendingWork()
{
    m_pool.waitForDone();
}

} // namespace tallowmark

#include "moc_DashboardHandoffActions.cpp"
