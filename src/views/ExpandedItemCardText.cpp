#include "views/ExpandedItemCardText.h"

#include "views/ItemRowText.h"
#include "views/PlatformTexts.h"
#include "views/UiWords.h"

namespace tallowmark::ExpandedItemCardText {

QString kindLabel(const NoteRecord &item)
{
    switch (item.type) {
    case NoteType::note: return QStringLiteral("Note");
    case NoteType::task: return item.completed ? QStringLiteral("Done Task") : QStringLiteral("Task");
    case NoteType::link: return QStringLiteral("Link");
    case NoteType::media: return QStringLiteral("Media");
    }
    return {};
}

std::optional<QString> secondaryText(const NoteRecord &item, const std::optional<AttachmentRecord> &attachment)
{
    switch (item.type) {
    case NoteType::note:
    case NoteType::task: return std::nullopt;
    case NoteType::link:
        if (ItemRowText::contentIsAddress(item))
            return item.domain;
        if (!item.content.isEmpty() && item.domain)
            return *item.domain + QStringLiteral(" - ") + item.content;
        return item.domain;
    case NoteType::media:
        if (attachment && attachment->width && attachment->height)
            return QString::number(*attachment->width) + QStringLiteral(" \u00D7 ")
                + QString::number(*attachment->height);
        return QStringLiteral("Image");
    }
    return std::nullopt;
}

QList<ActionButton> actionButtons(const NoteRecord &item)
{
    const ActionButton pin{item.pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), Action::togglePin};
    const ActionButton edit{QStringLiteral("Edit"), Action::edit};
    switch (item.type) {
    case NoteType::note: return {edit, pin};
    case NoteType::task:
        return {{item.completed ? QStringLiteral("Mark Open") : QStringLiteral("Complete"), Action::toggleTask}, edit,
                pin};
    case NoteType::link:
        return {{QStringLiteral("Open"), Action::openLink, true}, {UiWords::copyLink.toString(), Action::copyLink}, edit, pin};
    case NoteType::media:
        return {{QStringLiteral("Preview"), Action::preview, true},
                {UiWords::copyImage.toString(), Action::copyImage},
                {PlatformTexts::text(u"Reveal"), Action::reveal},
                {QStringLiteral("Edit Caption"), Action::edit},
                pin};
    }
    return {};
}

} // namespace tallowmark::ExpandedItemCardText
