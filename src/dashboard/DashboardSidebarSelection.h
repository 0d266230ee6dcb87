#pragma once

#include <QHashFunctions>
#include <QString>

#include <utility>

namespace tallowmark {

// Which page the dashboard shows: one of the four utility pages or the page of one context.
struct DashboardSidebarSelection {
    enum class Page { allNotes, tasks, links, media, context };

    Page page = Page::allNotes;
    // The context's id; empty for every other page.
    QString contextId;

    static DashboardSidebarSelection allNotes() { return {Page::allNotes, {}}; }
    static DashboardSidebarSelection tasks() { return {Page::tasks, {}}; }
    static DashboardSidebarSelection links() { return {Page::links, {}}; }
    static DashboardSidebarSelection media() { return {Page::media, {}}; }
    static DashboardSidebarSelection context(QString id) { return {Page::context, std::move(id)}; }

    bool isContext() const { return page == Page::context; }

    bool operator==(const DashboardSidebarSelection &) const = default;
};

inline size_t qHash(const DashboardSidebarSelection &selection, size_t seed = 0) noexcept
{
    const int page = static_cast<int>(selection.page);
    return selection.isContext() ? qHashMulti(seed, page, selection.contextId) : qHashMulti(seed, page);
}

} // namespace tallowmark
