#include "overlay/card/CardSelection.h"

#include "overlay/card/CardSupport.h"

namespace tallowmark {

CardSelection::CardSelection(QObject *parent)
    : QObject(parent)
{
}

void CardSelection::select(std::optional<QString> id)
{
    publish(this, m_selectedItemID, std::move(id), &CardSelection::selectedItemIDChanged);
}

void CardSelection::editInline(std::optional<QString> id)
{
    publish(this, m_inlineEditingItemID, std::move(id), &CardSelection::inlineEditingItemIDChanged);
}

void CardSelection::preview(std::optional<QString> id)
{
    publish(this, m_previewedMediaNoteID, std::move(id), &CardSelection::previewedMediaNoteIDChanged);
}

void CardSelection::clear()
{
    select(std::nullopt);
    editInline(std::nullopt);
    preview(std::nullopt);
}

} // namespace tallowmark
