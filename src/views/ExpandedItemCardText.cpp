#include "views/ExpandedItemCardText.h"

#include "views/ItemRowText.h"
#include "views/PlatformTexts.h"
#include "views/UiWords.h"

#include <QCoreApplication>

namespace tallowmark::ExpandedItemCardText {

QString kindLabel(const NoteRecord &item)
{
    switch (item.type) {
    case NoteType::note: return QCoreApplication::translate("ExpandedCard", "Note");
    case NoteType::task: return item.completed ? QCoreApplication::translate("ExpandedCard", "Done Task") : QCoreApplication::translate("ExpandedCard", "Task");
    case NoteType::link: return QCoreApplication::translate("ExpandedCard", "Link");
    case NoteType::media: return QCoreApplication::translate("ExpandedCard", "Media");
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
        return QCoreApplication::translate("ExpandedCard", "Image");
    }
    return std::nullopt;
}

QList<ActionButton> actionButtons(const NoteRecord &item)
{
    const ActionButton pin{item.pinned ? QCoreApplication::translate("ExpandedCard", "Unpin") : QCoreApplication::translate("ExpandedCard", "Pin"), Action::togglePin};
    const ActionButton edit{QCoreApplication::translate("ExpandedCard", "Edit"), Action::edit};
    switch (item.type) {
    case NoteType::note: return {edit, pin};
    case NoteType::task:
        return {{item.completed ? QCoreApplication::translate("ExpandedCard", "Mark Open") : QCoreApplication::translate("ExpandedCard", "Complete"), Action::toggleTask}, edit,
                pin};
    case NoteType::link:
        return {{QCoreApplication::translate("ExpandedCard", "Open"), Action::openLink, true}, {QCoreApplication::translate("ExpandedCard", "Copy"), Action::copyLink}, edit, pin};
    case NoteType::media:
        return {{QCoreApplication::translate("ExpandedCard", "Preview"), Action::preview, true},
                {UiWords::copyImage.toString(), Action::copyImage},
                {PlatformTexts::text(u"Reveal"), Action::reveal},
                {QCoreApplication::translate("ExpandedCard", "Edit Caption"), Action::edit},
                pin};
    }
    return {};
}

} // namespace tallowmark::ExpandedItemCardText
