#include "overlay/card/LinkTitleLookup.h"

#include "capture/LinkMetadataService.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/StoredContext.h"
#include "store/NoteRepository.h"

namespace tallowmark {

LinkTitleLookup::LinkTitleLookup(LinkMetadataService &linkMetadata, NoteRepository &notes, StoredContext &storedContext,
                                 QObject *parent)
    : QObject(parent)
    , m_linkMetadata(linkMetadata)
    , m_notes(notes)
    , m_storedContext(storedContext)
{
}

void LinkTitleLookup::lookUp(const NoteRecord &item, const DetectedURL &detected)
{
    QString domain = detected.domain.toLower();
    if (domain.startsWith(QLatin1String("www.")))
        domain = domain.mid(4);
    // The title first, then the favicon; both answers come back on the main thread, and none once
    // the card is gone.
    m_linkMetadata.fetchBestTitle(
        detected.url, domain, this, [this, item, url = detected.url, domain](std::optional<QString> title) {
            m_linkMetadata.faviconPath(url, domain, this,
                                       [this, item, title](QString faviconPath) { apply(item, title, faviconPath); });
        });
}

// Only what the look-up found is written: offline, a link keeps the title and icon it was saved with.
void LinkTitleLookup::apply(const NoteRecord &item, const std::optional<QString> &title, const QString &faviconPath)
{
    if (!title && faviconPath.isEmpty()) {
        cardLog(QStringLiteral("link metadata not found; saved title and icon kept itemId=") + item.id);
        return;
    }
    const QString linkTitle = title ? *title : item.linkTitle.value_or(QString());
    const std::optional<QString> favicon = faviconPath.isEmpty() ? item.faviconPath : std::optional(faviconPath);
    try {
        m_notes.updateLinkMetadata(item.id, linkTitle, favicon);
    } catch (const std::exception &error) {
        cardLog(QStringLiteral("link metadata update failed itemId=") + item.id + QStringLiteral(" error=")
                    + errorText(error),
                TallowMarkDiagnosticsLevel::error);
        return;
    }
    // The card may show another context by now; its lists are read again only for the item's own.
    if (m_storedContext.row() && m_storedContext.row()->id == item.contextId)
        m_storedContext.reloadLists(true);
}

} // namespace tallowmark
