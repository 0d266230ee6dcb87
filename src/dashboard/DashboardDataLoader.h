#pragma once

#include "dashboard/DashboardData.h"
#include "store/NoteRepository.h"
#include "store/StoreProblem.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace tallowmark {

class AttachmentRepository;
class ContextRepository;

// Why a load failed: the store's description for the log, and its kind for the user's sentence.
struct DashboardLoadFailure {
    QString description;
    StoreProblem problem = StoreProblem::other;
};

// The dashboard's reads of the store: contexts, the rows of the list shown, per-context counts and
// images. Each list (All Memory, Tasks, Links, Media, a context's page) reads its own rows, a page
// at a time.
class DashboardDataLoader final {
public:
    // The rows a list reads at a time.
    static constexpr qint64 itemLimit = 1000;
    // What the first page reads before the window shows: more rows than a tall window shows.
    static constexpr qint64 firstPageLimit = 60;

    DashboardDataLoader(ContextRepository &contexts, NoteRepository &notes, AttachmentRepository &attachments);

    // All four collections for All Memory's first itemLimit rows, or the description of the first
    // read that failed and none of them, so a failure never leaves new items beside old counts.
    std::expected<DashboardData, DashboardLoadFailure> load();
    // The same with the per-context counts taken as given instead of read: the counting read goes
    // over every stored item, and a write that changes no item's kind, context or archive state
    // leaves its result as it was.
    std::expected<DashboardData, DashboardLoadFailure> load(QHash<QString, qint64> knownCounts);
    // The same for the first `rowLimit` rows of `list`; of those that match `search` when it is not
    // blank (the global search's match on a utility page, the context search's on a context's).
    // `stillWanted` is asked between the pages a search reads: once it says no, the rows found so far
    // are the answer (a newer search drops it). `knownStored`: the kinds' counts when they still hold
    // (no write since they were read), in place of counting every stored item again.
    std::expected<DashboardData, DashboardLoadFailure> load(const DashboardSidebarSelection &list, qint64 rowLimit,
                                                            std::optional<QHash<QString, qint64>> knownCounts,
                                                            const QString &search = {},
                                                            const std::function<bool()> &stillWanted = {},
                                                            std::optional<NoteRepository::ItemCountsByKind> knownStored = {});
    // A read whose cost does not grow with the store: the list's first firstPageLimit rows, their
    // contexts (and a context page's own) and images, marked firstPageOnly, with `counts` and
    // `stored` as the counts (a context's page reads its own count beside them); or, when every
    // active item fits in a page, all of load(), as it reads.
    std::expected<DashboardData, DashboardLoadFailure> loadFirstPage(
        const DashboardSidebarSelection &list, std::optional<QHash<QString, qint64>> knownCounts,
        QHash<QString, qint64> counts, std::optional<NoteRepository::ItemCountsByKind> stored);

    // The first `limit` rows of a list, in its order, after the first `offset`.
    std::vector<NoteRecord> listRows(const DashboardSidebarSelection &list, qint64 limit, qint64 offset = 0);
    // The first `limit` rows of `list` that match `search`, in the list's order: the store's search
    // index gives the rows that may (ItemSearch), a page at a time, and the page's own match decides;
    // a shortened row matches by its whole text. `contexts` name the rows' contexts. Stops early once
    // `stillWanted` says no.
    std::vector<NoteRecord> matchingRows(const DashboardSidebarSelection &list, qint64 limit, const QString &search,
                                         const std::vector<ContextRecord> &contexts,
                                         const std::function<bool()> &stillWanted = {});

    // The listed row of one item as a load reads it, or nothing when it cannot be read.
    std::optional<NoteRecord> listedItem(const QString &itemId);
    // The stored context, or nothing when it cannot be read.
    std::optional<ContextRecord> context(const QString &contextId);

    // Replaces the loaded row of the item by the whole one when its text was shortened and the
    // whole fits an item (ComposerRules::maximumItemTextLength); a longer one is not read. A read
    // bounded by that limit.
    void readWhole(DashboardData &data, const QString &itemId);

    // The store's changes so far (NoteRepository::storeChanges), or nothing when they cannot be read.
    std::optional<NoteRepository::StoreChanges> storeChanges();
    // Per-context counts read when the store stood at `then`, carried to `now`: one more for the
    // context of each item added since, one less for each archived. None when another row was
    // written since other than in place.
    std::optional<QHash<QString, qint64>> carriedCounts(QHash<QString, qint64> counts,
                                                        const NoteRepository::StoreChanges &then,
                                                        const NoteRepository::StoreChanges &now) const;

    // The image of each of `items` that has one, by item id.
    QHash<QString, AttachmentRecord> attachmentsOf(const std::vector<NoteRecord> &items);

private:
    // `items`: the list's rows when they were read already and are all there are.
    std::expected<DashboardData, DashboardLoadFailure> read(const DashboardSidebarSelection &list, qint64 rowLimit,
                                                            std::optional<QHash<QString, qint64>> knownCounts,
                                                            std::optional<std::vector<NoteRecord>> items = std::nullopt,
                                                            const QString &search = {},
                                                            const std::function<bool()> &stillWanted = {},
                                                            std::optional<NoteRepository::ItemCountsByKind> knownStored = {});

    ContextRepository &m_contexts;
    NoteRepository &m_notes;
    AttachmentRepository &m_attachments;
};

} // namespace tallowmark
