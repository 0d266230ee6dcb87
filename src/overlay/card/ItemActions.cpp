#include "overlay/card/ItemActions.h"

#include "core/GuardedCompletion.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardMediaPreview.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/ItemEditing.h"
#include "overlay/card/StoredContext.h"
#include "platform/OpenableLink.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"

namespace tallowmark {

namespace {

const QString openLinkFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t open that link."));

} // namespace

ItemActions::ItemActions(Services services, Parts parts, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_parts(parts)
{
}

void ItemActions::selectTab(QuickCardTab tab)
{
    // Leaving the media tab drops a pasted image; its caption stays in the composer.
    if (m_parts.draft.pendingMedia() && tab != QuickCardTab::media)
        m_parts.draft.setPendingMedia(std::nullopt);
    m_parts.draft.setTab(tab);
    m_parts.window.resizeQuickCardToContentIfNeeded(true);
}

void ItemActions::tap(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    switch (item.type) {
    case NoteType::media: m_parts.mediaPreview.open(item); return;
    case NoteType::link: openLink(item); return;
    case NoteType::note:
    case NoteType::task: m_parts.editing.editInComposer(item); return;
    }
}

void ItemActions::openLink(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    const std::optional<QUrl> url = item.url ? openableWebLink(*item.url) : std::nullopt;
    if (!url || !m_services.workspace.openURL(*url))
        m_parts.errorLine.setMessage(openLinkFailedMessage);
}

// --- Flags ---

bool ItemActions::changeItem(const NoteRecord &item, const QString &action, const std::function<void()> &change)
{
    try {
        change();
    } catch (const std::exception &error) {
        m_parts.errorLine.setMessage(CardErrorLine::storageMessageFor(error));
        cardLog(action + QStringLiteral(" failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error),
                TallowMarkDiagnosticsLevel::error);
        return false;
    }
    return true;
}

void ItemActions::toggleTask(const NoteRecord &item)
{
    if (changeItem(item, QStringLiteral("complete task"),
                   [&] { m_services.notes.completeTask(item.id, !item.completed); }))
        m_parts.storedContext.reloadLists(true);
}

void ItemActions::togglePin(const NoteRecord &item)
{
    if (changeItem(item, QStringLiteral("pin item"), [&] { m_services.notes.pinNote(item.id, !item.pinned); }))
        m_parts.storedContext.reloadLists(true);
}

// --- Archive and delete ---

void ItemActions::archive(const NoteRecord &item)
{
    if (!changeItem(item, QStringLiteral("archive item"), [&] { m_services.notes.archiveNote(item.id); }))
        return;
    releaseRemovedItem(item.id);
    m_parts.storedContext.reloadLists(true);
}

void ItemActions::remove(const NoteRecord &item)
{
    std::optional<AttachmentRecord> attachment;
    if (!changeItem(item, QStringLiteral("delete item"), [&] {
            if (item.type == NoteType::media)
                attachment = m_services.attachments.attachment(item.id);
            m_services.notes.deleteNote(item.id);
        }))
        return;
    releaseRemovedItem(item.id);
    if (attachment) {
        // The storage removes only regular files of its own folders; a failure changes nothing here.
        const auto removeQuietly = [this](const QString &path) {
            try {
                m_services.mediaStorage.removeFileIfPresent(path);
            } catch (const std::exception &) {
            }
        };
        removeQuietly(attachment->filePath);
        if (attachment->thumbnailPath)
            removeQuietly(*attachment->thumbnailPath);
    }
    m_parts.storedContext.reloadLists(true);
}

void ItemActions::releaseRemovedItem(const QString &itemId)
{
    if (m_parts.draft.editingItem() && m_parts.draft.editingItem()->id == itemId)
        m_parts.draft.clear();
    if (m_parts.selection.previewedMediaNoteID() == itemId)
        m_parts.selection.preview(std::nullopt);
    if (m_parts.mediaPreview.shownItemID() == itemId)
        m_parts.mediaPreview.close(false);
}

// --- Copying ---

void ItemActions::copyLink(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    if (!item.url)
        return;
    m_services.pasteboard.writeText(*item.url);
    m_parts.statusLine.show(QStringLiteral("Copied"), CardStatusLine::successColor());
}

void ItemActions::copyText(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    if (!item.isShortened()) {
        copy(item.content.trimmed());
        return;
    }
    // A row shows only the start of a long text: the whole one is read, and trimmed, on the store's
    // worker.
    NoteRepository &notes = m_services.notes;
    m_parts.storedContext.worker().run<std::optional<QString>>(
        [&notes, id = item.id]() -> std::optional<QString> {
            const std::optional<NoteRecord> whole = notes.note(id);
            return whole ? std::optional(whole->content.trimmed()) : std::nullopt;
        },
        GuardedCompletion<StoreWorker::Outcome<std::optional<QString>>>(
            this, [this, id = item.id](const StoreWorker::Outcome<std::optional<QString>> &outcome) {
                if (!outcome) {
                    try {
                        std::rethrow_exception(outcome.error());
                    } catch (const std::exception &error) {
                        m_parts.errorLine.setMessage(CardErrorLine::storageMessageFor(error));
                        cardLog(QStringLiteral("copy failed itemId=") + id + QStringLiteral(" error=") + errorText(error),
                                TallowMarkDiagnosticsLevel::error);
                    } catch (...) {
                    }
                    return;
                }
                if (*outcome)
                    copy(**outcome);
            }));
}

void ItemActions::copy(const QString &text)
{
    if (text.isEmpty())
        return;
    m_services.pasteboard.writeText(text);
    m_parts.statusLine.show(QStringLiteral("Copied"), CardStatusLine::successColor());
}

void ItemActions::copyContextKey()
{
    if (!m_parts.lock.locked())
        return;
    const QString key = m_parts.lock.locked()->contextKey;
    m_services.pasteboard.writeText(key);
    m_parts.statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Context key copied")),
                            CardStatusLine::successColor());
    cardLog(QStringLiteral("context key copied key=") + key);
}

// The quick card holds only its own rows, so they are looked in too.
void ItemActions::archiveSelected()
{
    const std::optional<QString> &selected = m_parts.selection.selectedItemID();
    if (!selected)
        return;
    if (const std::optional<NoteRecord> item = m_parts.lists.listedItem(*selected, m_parts.draft.tab()))
        archive(*item);
}

} // namespace tallowmark
