#pragma once

#include "dashboard/DashboardData.h"
#include "store/NoteRepository.h"
#include "store/StoreProblem.h"

#include <QString>

#include <expected>
#include <optional>

namespace tallowmark {

class AttachmentRepository;
class ContextRepository;

// Why a load failed: the store's description for the log, and its kind for the user's sentence.
struct DashboardLoadFailure {
    QString description;
    StoreProblem problem = StoreProblem::other;
};

// The dashboard's one read of the store: contexts, items, per-context counts and images.
class DashboardDataLoader final {
public:
    static constexpr qint64 itemLimit = 1000;
    // What the first page reads before the window shows: more rows than a tall window shows.
    static constexpr qint64 firstPageLimit = 60;

    DashboardDataLoader(ContextRepository &contexts, NoteRepository &notes, AttachmentRepository &attachments);

    // All four collections, or the description of the first read that failed and none of them,
    // so a failure never leaves new items beside old counts.
    std::expected<DashboardData, DashboardLoadFailure> load();
    // The same with the per-context counts taken as given instead of read: the counting read goes
    // over every stored item, and a write that changes no item's kind, context or archive state
    // leaves its result as it was.
    std::expected<DashboardData, DashboardLoadFailure> load(QHash<QString, qint64> knownCounts);
    // A read whose cost does not grow with the store: the first firstPageLimit items, their contexts
    // and images, marked firstPageOnly, with `counts` and `stored` as the counts; or, when every
    // active item fits, all of load(), as it reads.
    std::expected<DashboardData, DashboardLoadFailure> loadFirstPage(
        std::optional<QHash<QString, qint64>> knownCounts, QHash<QString, qint64> counts,
        std::optional<NoteRepository::ItemCountsByKind> stored);

    // The same for a context's page: the context, its items among the first itemLimit (as a whole
    // load lists them) up to firstPageLimit, their images and the context's own count beside
    // `counts`; a read bounded by itemLimit. When every active item fits in a page, all of load().
    std::expected<DashboardData, DashboardLoadFailure> loadContextFirstPage(
        const QString &contextId, std::optional<QHash<QString, qint64>> knownCounts, QHash<QString, qint64> counts,
        std::optional<NoteRepository::ItemCountsByKind> stored);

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

private:
    std::expected<DashboardData, DashboardLoadFailure> read(std::optional<QHash<QString, qint64>> knownCounts,
                                                            std::optional<std::vector<NoteRecord>> items = std::nullopt);
    // The image of each of `items` that has one, by item id.
    QHash<QString, AttachmentRecord> attachmentsOf(const std::vector<NoteRecord> &items);

    ContextRepository &m_contexts;
    NoteRepository &m_notes;
    AttachmentRepository &m_attachments;
};

} // namespace tallowmark
