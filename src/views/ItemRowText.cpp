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

QStringList paintedStates(const NoteRecord &item)
{
    QStringList states;
    if (item.type == NoteType::task && item.completed)
        states.append(QCoreApplication::translate("Words", "Completed"));
    if (item.pinned)
        states.append(QCoreApplication::translate("Words", "Pinned"));
    // Only the start of a long text is listed.
    if (item.isShortened())
        states.append(QCoreApplication::translate("Words", "Shortened"));
    return states;
}

QString readerFacts(const NoteRecord &item, bool showsImage, const QDateTime &now)
{
    // The kind is said for every row, a captioned image's too, which writes only its age.
    QStringList facts{kindWord(item.type), RelativeAgeFormatter::text(item.updatedAt, now)};
    if (item.type == NoteType::link && item.domain && !item.domain->isEmpty())
        facts.append(*item.domain);
    facts += paintedStates(item);
    if (item.type == NoteType::media && !showsImage)
        facts.append(QCoreApplication::translate("Words", "No image"));
    return facts.join(UiWords::factSeparator);
}

int primaryMaxLines(NoteType type)
{
    return type == NoteType::note ? Theme::ItemRow::noteMaxLines : Theme::ItemRow::otherMaxLines;
}

} // namespace tallowmark::ItemRowText
