// What the user does to the listed items: tabs, taps, links, inline edits, flags, archive, delete, copy.
#include "overlay/OverlayWindowController.h"

#include "core/OutsideText.h"
#include "overlay/OverlayContextSource.h"
#include "platform/OpenableLink.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"
#include "views/ComposerRules.h"

#include <algorithm>
#include <iterator>

namespace tallowmark {

namespace {

const QString openLinkFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t open that link."));
const QString inlineSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save changes. Try again."));

} // namespace

// --- Tabs and selection ---

void OverlayWindowController::setQuickCardTabFromView(QuickCardTab tab)
{
    // Leaving the media tab drops a pasted image; its caption stays in the composer.
    if (m_draft.pendingMedia() && tab != QuickCardTab::media)
        m_draft.setPendingMedia(std::nullopt);
    m_draft.setTab(tab);
    resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::selectQuickItemFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    switch (item.type) {
    case NoteType::media: openMediaPreviewFromView(item); return;
    case NoteType::link: openLinkFromView(item); return;
    case NoteType::note:
    case NoteType::task: selectItemForEditingFromView(item); return;
    }
}

void OverlayWindowController::selectItemForEditingFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    const std::optional<NoteRecord> whole = wholeItemToEdit(item);
    if (!whole)
        return;
    m_draft.setEditingItem(*whole);
    m_draft.setText(whole->content);
    requestInputFocus();
}

void OverlayWindowController::editItemInlineFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    const std::optional<NoteRecord> whole = wholeItemToEdit(item);
    if (!whole)
        return;
    // The expanded card's editor opens on the text its item holds: the whole one. (The lists change
    // here, and `item` may be one of their rows.)
    if (whole->content != item.content)
        showWholeItem(*whole);
    m_selection.editInline(whole->id);
}

std::optional<NoteRecord> OverlayWindowController::wholeItemToEdit(const NoteRecord &item)
{
    if (refuseEditingOverlongItem(item))
        return std::nullopt;
    if (!item.isShortened())
        return item;
    // No longer than an item holds, so this read stays short.
    std::optional<NoteRecord> whole;
    try {
        whole = m_noteRepository.note(item.id);
    } catch (const std::exception &error) {
        setStorageErrorMessage(storageMessageFor(error));
        log(QStringLiteral("item read failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error),
            TallowMarkDiagnosticsLevel::error);
        return std::nullopt;
    }
    if (!whole) {
        // Gone meanwhile (a data clear, an import): the lists show what is left.
        m_storedContext.reloadLists(true);
        return std::nullopt;
    }
    if (refuseEditingOverlongItem(*whole))
        return std::nullopt;
    return whole;
}

void OverlayWindowController::showWholeItem(const NoteRecord &whole)
{
    m_lists.showWholeItem(whole);
}

bool OverlayWindowController::refuseEditingOverlongItem(const NoteRecord &item)
{
    // A shortened row tells its size in UTF-8 bytes: no character takes more than four, so past four
    // bytes a character of the limit it is past the limit; below, the whole text is read and counted.
    const qint64 length = item.isShortened() ? *item.wholeContentBytes / 4 : item.content.size();
    if (length <= ComposerRules::maximumItemTextLength)
        return false;
    // The expanded view shows only the error line; the quick card shows it in its status line.
    setStorageErrorMessage(itemTooLongToEditMessage);
    log(QStringLiteral("edit refused; item too long itemId=") + item.id + QStringLiteral(" length=")
            + QString::number(length),
        TallowMarkDiagnosticsLevel::warning);
    return true;
}

void OverlayWindowController::openLinkFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    const std::optional<QUrl> url = item.url ? openableWebLink(*item.url) : std::nullopt;
    if (!url || !m_workspace.openURL(*url))
        setStorageErrorMessage(openLinkFailedMessage);
}

// --- Inline edit, flags ---

bool OverlayWindowController::updateItemFromView(const NoteRecord &item, const QString &content)
{
    const QString text = content.trimmed();
    // A caption may be emptied; a note or task may not.
    if (OutsideText::isBlank(text) && item.type != NoteType::media)
        return false;
    if (refuseOverlongText(text))
        return false;
    std::optional<NoteRecord> updated;
    try {
        updated = m_noteRepository.updateNote(item.id, text);
    } catch (const std::exception &error) {
        setStorageErrorMessage(inlineSaveFailedMessage);
        log(QStringLiteral("inline update failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return false;
    }
    if (!updated) {
        // Deleted elsewhere meanwhile: the editor stays open with the text.
        setStorageErrorMessage(editedItemGoneMessage);
        log(QStringLiteral("inline update failed itemId=") + item.id + QStringLiteral(" error=the item no longer exists"), TallowMarkDiagnosticsLevel::error);
        return false;
    }
    m_selection.editInline(std::nullopt);
    m_selection.select(item.id);
    m_storedContext.reloadLists(true);
    return true;
}

bool OverlayWindowController::changeItem(const NoteRecord &item, const QString &action,
                                         const std::function<void()> &change)
{
    try {
        change();
    } catch (const std::exception &error) {
        setStorageErrorMessage(storageMessageFor(error));
        log(action + QStringLiteral(" failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return false;
    }
    return true;
}

// The flag is inverted from what the row showed, not read again from the store.
void OverlayWindowController::toggleTaskFromView(const NoteRecord &item)
{
    if (changeItem(item, QStringLiteral("complete task"),
                   [&] { m_noteRepository.completeTask(item.id, !item.completed); }))
        m_storedContext.reloadLists(true);
}

void OverlayWindowController::togglePinFromView(const NoteRecord &item)
{
    if (changeItem(item, QStringLiteral("pin item"), [&] { m_noteRepository.pinNote(item.id, !item.pinned); }))
        m_storedContext.reloadLists(true);
}

// --- Archive and delete ---

void OverlayWindowController::archiveItemFromView(const NoteRecord &item)
{
    if (!changeItem(item, QStringLiteral("archive item"), [&] { m_noteRepository.archiveNote(item.id); }))
        return;
    releaseRemovedItem(item.id);
    m_storedContext.reloadLists(true);
}

void OverlayWindowController::deleteItemFromView(const NoteRecord &item)
{
    std::optional<AttachmentRecord> attachment;
    if (!changeItem(item, QStringLiteral("delete item"), [&] {
            if (item.type == NoteType::media)
                attachment = m_attachmentRepository.attachment(item.id);
            m_noteRepository.deleteNote(item.id);
        }))
        return;
    releaseRemovedItem(item.id);
    if (attachment) {
        // The storage removes only regular files of its own folders; a failure changes nothing here.
        const auto removeQuietly = [this](const QString &path) {
            try {
                m_mediaStorageService.removeFileIfPresent(path);
            } catch (const std::exception &) {
            }
        };
        removeQuietly(attachment->filePath);
        if (attachment->thumbnailPath)
            removeQuietly(*attachment->thumbnailPath);
    }
    m_storedContext.reloadLists(true);
}

void OverlayWindowController::releaseRemovedItem(const QString &itemId)
{
    if (m_draft.editingItem() && m_draft.editingItem()->id == itemId)
        m_draft.clear();
    if (m_selection.previewedMediaNoteID() == itemId)
        m_selection.preview(std::nullopt);
    if (m_mediaPreview.shownItemID() == itemId)
        m_mediaPreview.close(false);
}

// --- Copying ---

void OverlayWindowController::copyLinkFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    if (!item.url)
        return;
    m_pasteboard.writeText(*item.url);
    showSaveStatus(QStringLiteral("Copied"), successStatusColor());
}

void OverlayWindowController::copyItemTextFromView(const NoteRecord &item)
{
    m_selection.select(item.id);
    if (!item.isShortened()) {
        copyText(item.content.trimmed());
        return;
    }
    // A row shows only the start of a long text: the whole one is read, and trimmed, on the store's
    // worker.
    NoteRepository &notes = m_noteRepository;
    m_storedContext.worker().run<std::optional<QString>>(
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
                        setStorageErrorMessage(storageMessageFor(error));
                        log(QStringLiteral("copy failed itemId=") + id + QStringLiteral(" error=") + errorText(error),
                            TallowMarkDiagnosticsLevel::error);
                    } catch (...) {
                    }
                    return;
                }
                if (*outcome)
                    copyText(**outcome);
            }));
}

void OverlayWindowController::copyText(const QString &text)
{
    if (text.isEmpty())
        return;
    m_pasteboard.writeText(text);
    showSaveStatus(QStringLiteral("Copied"), successStatusColor());
}

void OverlayWindowController::copyContextKeyFromView()
{
    if (!m_contextLock.locked())
        return;
    const QString key = m_contextLock.locked()->contextKey;
    m_pasteboard.writeText(key);
    showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Context key copied")), successStatusColor());
    log(QStringLiteral("context key copied key=") + key);
}

// --- Values the views show ---

} // namespace tallowmark
