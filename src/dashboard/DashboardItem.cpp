#include "dashboard/DashboardItem.h"

#include "dashboard/DashboardTr.h"
#include "store/RecordHashing.h"

#include <QStringList>

namespace tallowmark {

size_t qHash(const DashboardItem &item, size_t seed)
{
    return RecordHashing::Hasher(seed).add(item.note).add(item.context).add(item.attachment).result();
}

size_t qHash(const DashboardContextSummary &summary, size_t seed)
{
    return RecordHashing::Hasher(seed).add(summary.context).add(summary.totalMemoryCount).result();
}

QString dashboardTypeTitle(const ContextRecord &context)
{
    if (context.type == QLatin1String("project"))
        return DashboardTr::tr("Project");
    if (context.type == QLatin1String("browser_domain") || context.type == QLatin1String("browser_url"))
        return DashboardTr::tr("Website");
    if (context.type == QLatin1String("global"))
        return DashboardTr::tr("Global");
    return DashboardTr::tr("App");
}

bool itemMatches(const DashboardItem &item, const QString &query)
{
    QStringList texts;
    const auto addPresent = [&](const std::optional<QString> &text) {
        if (text)
            texts.append(*text);
    };
    const NoteRecord &note = item.note;
    addPresent(note.title);
    texts.append(note.content);
    addPresent(note.url);
    addPresent(note.domain);
    addPresent(note.linkTitle);
    if (item.attachment)
        texts.append(item.attachment->filePath);
    if (item.context) {
        texts.append(item.context->title);
        addPresent(item.context->subtitle);
        addPresent(item.context->sourceAppName);
    }
    return texts.join(QLatin1Char(' ')).toLower().contains(query.toLower());
}

} // namespace tallowmark
