#include "overlay/card/ItemEditing.h"

#include "core/OutsideText.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/ComposerRefusals.h"
#include "overlay/card/StoredContext.h"
#include "store/NoteRepository.h"
#include "views/ComposerRules.h"

namespace tallowmark {

namespace {

const QString inlineSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save changes. Try again."));

} // namespace

ItemEditing::ItemEditing(NoteRepository &notes, Parts parts)
    : m_notes(notes)
    , m_parts(parts)
{
}

void ItemEditing::editInComposer(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    const std::optional<NoteRecord> whole = wholeItemToEdit(item);
    if (!whole)
        return;
    m_parts.draft.setEditingItem(*whole);
    m_parts.draft.setText(whole->content);
    m_parts.window.requestInputFocus();
}

void ItemEditing::editInline(const NoteRecord &item)
{
    m_parts.selection.select(item.id);
    const std::optional<NoteRecord> whole = wholeItemToEdit(item);
    if (!whole)
        return;
    // The expanded card's editor opens on the text its item holds: the whole one. (The lists change
    // here, and `item` may be one of their rows.)
    if (whole->content != item.content)
        m_parts.lists.showWholeItem(*whole);
    m_parts.selection.editInline(whole->id);
}

std::optional<NoteRecord> ItemEditing::wholeItemToEdit(const NoteRecord &item)
{
    if (refuseOverlongItem(item))
        return std::nullopt;
    if (!item.isShortened())
        return item;
    // No longer than an item holds, so this read stays short.
    std::optional<NoteRecord> whole;
    try {
        whole = m_notes.note(item.id);
    } catch (const std::exception &error) {
        m_parts.errorLine.setMessage(CardErrorLine::storageMessageFor(error));
        cardLog(QStringLiteral("item read failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error),
                TallowMarkDiagnosticsLevel::error);
        return std::nullopt;
    }
    if (!whole) {
        // Gone meanwhile (a data clear, an import): the lists show what is left.
        m_parts.storedContext.reloadLists(true);
        return std::nullopt;
    }
    if (refuseOverlongItem(*whole))
        return std::nullopt;
    return whole;
}

bool ItemEditing::refuseOverlongItem(const NoteRecord &item)
{
    // A shortened row tells its size in UTF-8 bytes: no character takes more than four, so past four
    // bytes a character of the limit it is past the limit; below, the whole text is read and counted.
    const qint64 length = item.isShortened() ? *item.wholeContentBytes / 4 : item.content.size();
    if (length <= ComposerRules::maximumItemTextLength)
        return false;
    // The expanded view shows only the error line; the quick card shows it in its status line.
    m_parts.errorLine.setMessage(itemTooLongToEditMessage);
    cardLog(QStringLiteral("edit refused; item too long itemId=") + item.id + QStringLiteral(" length=")
                + QString::number(length),
            TallowMarkDiagnosticsLevel::warning);
    return true;
}

bool ItemEditing::update(const NoteRecord &item, const QString &content)
{
    const QString text = content.trimmed();
    // A caption may be emptied; a note or task may not.
    if (OutsideText::isBlank(text) && item.type != NoteType::media)
        return false;
    if (m_parts.refusals.refuseOverlongText(text))
        return false;
    std::optional<NoteRecord> updated;
    try {
        updated = m_notes.updateNote(item.id, text);
    } catch (const std::exception &error) {
        m_parts.errorLine.setMessage(inlineSaveFailedMessage);
        cardLog(QStringLiteral("inline update failed itemId=") + item.id + QStringLiteral(" error=") + errorText(error),
                TallowMarkDiagnosticsLevel::error);
        return false;
    }
    if (!updated) {
        // Deleted elsewhere meanwhile: the editor stays open with the text.
        m_parts.errorLine.setMessage(CardErrorLine::editedItemGoneMessage);
        cardLog(QStringLiteral("inline update failed itemId=") + item.id
                    + QStringLiteral(" error=the item no longer exists"),
                TallowMarkDiagnosticsLevel::error);
        return false;
    }
    m_parts.selection.editInline(std::nullopt);
    m_parts.selection.select(item.id);
    m_parts.storedContext.reloadLists(true);
    return true;
}

} // namespace tallowmark
