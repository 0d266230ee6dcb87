#pragma once

#include "store/NoteRecord.h"

#include <QString>

#include <optional>

namespace tallowmark {

class CardErrorLine;
class CardLists;
class CardSelection;
class CardWindow;
class ComposerDraft;
class ComposerRefusals;
class NoteRepository;
class StoredContext;

// A listed item opened for editing: in the quick card's composer, or in the expanded view's inline
// editor, and the inline edit stored. An editor always opens on the item's whole text (a listed row
// holds only the start of a long one), and never on an item longer than an item may be (from an older
// store or a backup), which would hold the window for minutes.
class ItemEditing final {
public:
    static inline const QString itemTooLongToEditMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "QuickCard", "Too long to edit: this item holds more than 100,000 characters. It is shown shortened."));

    struct Parts {
        ComposerDraft &draft;
        CardSelection &selection;
        CardLists &lists;
        StoredContext &storedContext;
        CardErrorLine &errorLine;
        CardWindow &window;
        ComposerRefusals &refusals;
    };

    ItemEditing(NoteRepository &notes, Parts parts);

    // Into the composer, whose save then updates the item.
    void editInComposer(const NoteRecord &item);
    // The expanded view's card clicked: selected and opened for inline editing, unless too long to edit.
    void editInline(const NoteRecord &item);
    // The expanded view's inline edit; true when stored.
    bool update(const NoteRecord &item, const QString &content);

private:
    // The whole item to open in an editor; none when it is refused as too long, or could not be read
    // (the line says why).
    std::optional<NoteRecord> wholeItemToEdit(const NoteRecord &item);
    // Refuses to open an item longer than an item holds in an editor: the line says so.
    bool refuseOverlongItem(const NoteRecord &item);

    NoteRepository &m_notes;
    const Parts m_parts;
};

} // namespace tallowmark
