#pragma once

#include "capture/DetectedURL.h"
#include "store/NoteRecord.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

class LinkMetadataService;
class NoteRepository;
class StoredContext;

// After a link is saved, its page's title and its site's favicon are looked up without making the user
// wait, and written into the item.
class LinkTitleLookup final : public QObject {
    Q_OBJECT

public:
    LinkTitleLookup(LinkMetadataService &linkMetadata, NoteRepository &notes, StoredContext &storedContext,
                    QObject *parent = nullptr);

    void lookUp(const NoteRecord &item, const DetectedURL &detected);

private:
    void apply(const NoteRecord &item, const std::optional<QString> &title, const QString &faviconPath);

    LinkMetadataService &m_linkMetadata;
    NoteRepository &m_notes;
    StoredContext &m_storedContext;
};

} // namespace tallowmark
