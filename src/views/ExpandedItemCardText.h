#pragma once

#include "store/AttachmentRecord.h"
#include "store/NoteRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace tallowmark {

// What an item card of the expanded card writes and offers. Pure functions.
namespace ExpandedItemCardText {

// "Note", "Task", "Done Task", "Link", "Media" (drawn in capitals).
QString kindLabel(const NoteRecord &item);

// The line under the main text: a link's domain, or its domain and its text; an image's pixel size
// ("1920 × 1080"), else "Image"; nothing for notes and tasks.
std::optional<QString> secondaryText(const NoteRecord &item, const std::optional<AttachmentRecord> &attachment);

enum class Action { openLink, copyLink, toggleTask, preview, copyImage, reveal, edit, togglePin };

struct ActionButton {
    QString title;
    Action action;
    // Drawn in the accent colour (the kind's main action), else secondary.
    bool accent = false;

    bool operator==(const ActionButton &) const = default;
};

// The buttons of the card's action row, left to right.
QList<ActionButton> actionButtons(const NoteRecord &item);

} // namespace ExpandedItemCardText

} // namespace tallowmark
