#pragma once

#include "store/NoteRecord.h"
#include "transfer/TallowMarkExportBundle.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace tallowmark {

// A backup document read the way a large import needs it: its records decoded one at a time, never
// the whole document parsed at once, and its items left in the document's text and decoded again
// when they are stored, so that an import of many items never holds them all, and their parsed
// form, beside the text. Reading gives what TallowMarkExportBundle::decoded gives and refuses what
// it refuses, with the same errors.
class BackupItemStream final {
public:
    // Told as the document is gone through, so that a long read shows its progress: (done, whole) in
    // bytes of two passes over the document (where the records lie, then each record checked), first
    // (0, whole), last (whole, whole).
    using Checking = std::function<void(qint64 done, qint64 whole)>;

    // Reads and checks the whole document (every item decoded once and let go): throws as
    // TallowMarkExportBundle::decoded does. `data` must outlive this.
    explicit BackupItemStream(const QByteArray &data, const Checking &checking = {});

    // The document without its items (`notes` empty).
    TallowMarkExportBundle &bundle() { return m_bundle; }
    qint64 itemCount() const { return m_itemCount; }

    // Each item in the document's order, decoded anew.
    void forEachItem(const std::function<void(NoteRecord &)> &take) const;

    // Where an array of records lies in the document's text, and how many elements it holds.
    struct TextSpan {
        qsizetype start = -1;
        qsizetype end = -1;
        qint64 count = 0;
    };

private:
    // `take(item, end)`: `end` where the item's text ends in the document.
    void readItems(const std::function<void(NoteRecord &, qsizetype end)> &take) const;

    const QByteArray &m_data;
    TallowMarkExportBundle m_bundle;
    // Where the items' array lies in the text; none when they were decoded with the rest.
    std::optional<TextSpan> m_items;
    std::vector<NoteRecord> m_decodedItems;
    qint64 m_itemCount = 0;
};

} // namespace tallowmark
