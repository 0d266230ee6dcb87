#include "views/ItemRowText.h"

#include "views/UiWords.h"

#include "views/RelativeAgeFormatter.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QStringList>

namespace tallowmark::ItemRowText {

QString primaryText(const NoteRecord &item)
{
    switch (item.type) {
    case NoteType::note:
    case NoteType::task: return item.content;
    case NoteType::link:
        for (const auto *value : {&item.linkTitle, &item.domain, &item.url}) {
            if (value->has_value())
                return **value;
        }
        return item.content;
    case NoteType::media: return item.content.isEmpty() ? QCoreApplication::translate("Words", "Image") : item.content;
    }
    return item.content;
}

std::optional<QString> linkComment(const NoteRecord &item)
{
    const QString trimmed = item.content.trimmed();
    if (trimmed.isEmpty() || (item.url && trimmed == *item.url))
        return std::nullopt;
    if (item.isShortened() && contentIsAddress(item))
        return std::nullopt;
    return trimmed;
}

bool contentIsAddress(const NoteRecord &item)
{
    if (!item.url)
        return false;
    if (!item.isShortened())
        return *item.url == item.content;
    return item.url->toUtf8().size() == *item.wholeContentBytes && item.url->startsWith(item.content);
}

QString archiveQuestion(NoteType type)
{
    // One sentence per kind: a language may inflect the article by the word.
    switch (type) {
    case NoteType::note: return QCoreApplication::translate("Words", "Archive this note?");
    case NoteType::task: return QCoreApplication::translate("Words", "Archive this task?");
    case NoteType::link: return QCoreApplication::translate("Words", "Archive this link?");
    case NoteType::media: return QCoreApplication::translate("Words", "Archive this media?");
    }
    return {};
}

QString deleteQuestion(NoteType type)
{
    switch (type) {
    case NoteType::note: return QCoreApplication::translate("Words", "Delete this note?");
    case NoteType::task: return QCoreApplication::translate("Words", "Delete this task?");
    case NoteType::link: return QCoreApplication::translate("Words", "Delete this link?");
    case NoteType::media: return QCoreApplication::translate("Words", "Delete this media?");
    }
    return {};
}

QString kindWord(NoteType type)
{
    switch (type) {
    case NoteType::note: return QCoreApplication::translate("Words", "Note");
    case NoteType::task: return QCoreApplication::translate("Words", "Task");
    case NoteType::link: return QCoreApplication::translate("Words", "Link");
    case NoteType::media: return QCoreApplication::translate("Words", "Media");
    }
    return {};
}

QString metadataText(const NoteRecord &item, const QDateTime &now)
{
    const QString age = RelativeAgeFormatter::text(item.updatedAt, now);
    const QString separator = UiWords::factSeparator.toString();
    if (item.type == NoteType::link && item.domain && !item.domain->isEmpty())
        return QStringList{kindWord(item.type), age, *item.domain}.join(separator);
    if (item.type == NoteType::media && !item.content.trimmed().isEmpty())
        return age;
    return kindWord(item.type) + separator + age;
}

int primaryMaxLines(NoteType type)
{
    return type == NoteType::note ? Theme::ItemRow::noteMaxLines : Theme::ItemRow::otherMaxLines;
}

} // namespace tallowmark::ItemRowText
