#include "dashboard/DashboardSidebarRows.h"

#include "core/ContextTitle.h"
#include "dashboard/DashboardTr.h"
#include "views/Symbols.h"

#include <QLocale>

namespace tallowmark {

bool DashboardSidebarSections::hasSavedContextSections() const
{
    return !projects.empty() || !apps.empty() || !websites.empty() || !globalContexts.empty();
}

namespace DashboardSidebarRows {

namespace {

using Kind = DashboardSidebarRow::Kind;

DashboardSidebarRow utilityRow(const QString &title, QStringView symbol, qint64 count,
                               const DashboardSidebarSelection &target, const DashboardSidebarSelection &selection)
{
    DashboardSidebarRow row;
    row.kind = Kind::utility;
    row.title = title;
    row.symbolName = symbol;
    row.count = count;
    row.target = target;
    row.isSelected = selection == target;
    return row;
}

void appendSection(std::vector<DashboardSidebarRow> &rows, const QString &title,
                   const std::vector<DashboardContextSummary> &contexts, const DashboardSidebarSelection &selection)
{
    if (contexts.empty())
        return;
    DashboardSidebarRow heading;
    heading.kind = Kind::heading;
    heading.title = title;
    rows.push_back(std::move(heading));
    for (const DashboardContextSummary &summary : contexts) {
        DashboardSidebarRow row;
        row.kind = Kind::context;
        row.title = polishedContextTitle(summary.context.title);
        row.subtitle = dashboardTypeTitle(summary.context);
        row.count = summary.totalMemoryCount;
        row.target = DashboardSidebarSelection::context(summary.context.id);
        row.isSelected = selection == row.target;
        row.context = summary.context;
        rows.push_back(std::move(row));
    }
}

} // namespace

DashboardSidebarSections group(const std::vector<DashboardContextSummary> &contexts)
{
    DashboardSidebarSections sections;
    for (const DashboardContextSummary &summary : contexts) {
        if (summary.totalMemoryCount < 1)
            continue;
        const QString &type = summary.context.type;
        if (type == QLatin1String("project"))
            sections.projects.push_back(summary);
        else if (type == QLatin1String("app"))
            sections.apps.push_back(summary);
        else if (type == QLatin1String("browser_domain") || type == QLatin1String("browser_url"))
            sections.websites.push_back(summary);
        else if (type == QLatin1String("global"))
            sections.globalContexts.push_back(summary);
    }
    return sections;
}

DashboardUtilityCounts utilityCounts(const std::vector<DashboardItem> &items,
                                     const std::optional<NoteRepository::ItemCountsByKind> &stored)
{
    if (stored)
        return {stored->all(), stored->openTasks + stored->completedTasks, stored->links, stored->media};
    DashboardUtilityCounts counts;
    counts.allNotes = qint64(items.size());
    for (const DashboardItem &item : items) {
        switch (item.note.type) {
        case NoteType::task: ++counts.tasks; break;
        case NoteType::link: ++counts.links; break;
        case NoteType::media: ++counts.media; break;
        case NoteType::note: break;
        }
    }
    return counts;
}

std::vector<DashboardSidebarRow> rows(const DashboardSidebarSelection &selection,
                                      const std::vector<DashboardContextSummary> &contexts,
                                      const DashboardUtilityCounts &counts)
{
    std::vector<DashboardSidebarRow> result{
        utilityRow(DashboardTr::tr("All Memory"), SymbolName::trayFullFill, counts.allNotes, DashboardSidebarSelection::allNotes(),
                   selection),
        utilityRow(DashboardTr::tr("Tasks"), SymbolName::checkmarkCircleFill, counts.tasks, DashboardSidebarSelection::tasks(), selection),
        utilityRow(DashboardTr::tr("Links"), SymbolName::link, counts.links, DashboardSidebarSelection::links(), selection),
        utilityRow(DashboardTr::tr("Media"), SymbolName::photoOnRectangle, counts.media, DashboardSidebarSelection::media(), selection),
    };
    const DashboardSidebarSections sections = group(contexts);
    appendSection(result, DashboardTr::tr("Projects"), sections.projects, selection);
    appendSection(result, DashboardTr::tr("Apps"), sections.apps, selection);
    appendSection(result, DashboardTr::tr("Websites"), sections.websites, selection);
    appendSection(result, DashboardTr::tr("Global"), sections.globalContexts, selection);
    if (!sections.hasSavedContextSections() && counts.allNotes == 0) {
        DashboardSidebarRow hint;
        hint.kind = Kind::hint;
        hint.title = DashboardTr::tr("Saved contexts will appear here after you add your first memory.");
        result.push_back(std::move(hint));
    }
    return result;
}

DashboardSidebarCopyEntry copyEntry(const ContextRecord &context)
{
    const bool website = context.type == QLatin1String("browser_domain") || context.type == QLatin1String("browser_url");
    DashboardSidebarCopyEntry entry;
    entry.title = website ? DashboardTr::tr("Copy Website") : DashboardTr::tr("Copy Name");
    if (context.key.startsWith(QLatin1String("domain:")))
        entry.value = context.key.mid(7);
    else if (context.key.startsWith(QLatin1String("url:")))
        entry.value = context.key.mid(4);
    else
        entry.value = polishedContextTitle(context.title);
    return entry;
}

QString badgeText(qint64 count)
{
    return QLocale().toString(count);
}

} // namespace DashboardSidebarRows

} // namespace tallowmark
