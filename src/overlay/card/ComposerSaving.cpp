#include "overlay/card/ComposerSaving.h"

#include "capture/CaptureLogRedaction.h"
#include "capture/DomainDisplayNameFormatter.h"
#include "capture/URLDetector.h"
#include "core/OutsideText.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/ComposerRefusals.h"
#include "overlay/card/LinkTitleLookup.h"
#include "overlay/card/PastedImages.h"
#include "overlay/card/StoredContext.h"
#include "store/NoteRepository.h"

namespace tallowmark {

namespace {

const QString itemSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save this item. Try again."));
const QString linkSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save this link. Try again."));
const QString pageSaveFailedMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Couldn’t save this page. Try again."));
const QString noWebsiteMessage =
    QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Website detection unavailable. TallowMark will save to the browser app instead."));

QuickCardTab tabFor(NoteType type)
{
    switch (type) {
    case NoteType::note: return QuickCardTab::notes;
    case NoteType::task: return QuickCardTab::tasks;
    case NoteType::link: return QuickCardTab::links;
    case NoteType::media: return QuickCardTab::media;
    }
    return QuickCardTab::notes;
}

QString savedStatusFor(NoteType type)
{
    switch (type) {
    case NoteType::note: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Note saved"));
    case NoteType::task: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Task added"));
    case NoteType::link: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Link saved"));
    case NoteType::media: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Media saved"));
    }
    return {};
}

QString redacted(const QUrl &url)
{
    return CaptureLogRedaction::redactedURL(url);
}

} // namespace

ComposerSaving::ComposerSaving(NoteRepository &notes, Parts parts)
    : m_notes(notes)
    , m_parts(parts)
{
}

bool ComposerSaving::canSaveCurrentPage() const
{
    const ResolvedContext &context = m_parts.lock.visible();
    return context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain;
}

void ComposerSaving::save()
{
    if (m_parts.draft.pendingMedia())
        m_parts.pastedImages.save();
    else
        saveForSelectedTab();
}

void ComposerSaving::saveTask()
{
    if (m_parts.draft.pendingMedia())
        m_parts.pastedImages.save();
    else
        saveText(NoteType::task, SaveSource::taskShortcut);
}

void ComposerSaving::saveForSelectedTab()
{
    switch (m_parts.draft.tab()) {
    case QuickCardTab::notes: saveText(NoteType::note, SaveSource::selectedTab); return;
    case QuickCardTab::links: saveLink(); return;
    case QuickCardTab::tasks: saveText(NoteType::task, SaveSource::selectedTab); return;
    case QuickCardTab::media:
        if (m_parts.draft.pendingMedia())
            m_parts.pastedImages.save();
        else
            m_parts.statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste an image to save media.")),
                                    CardStatusLine::hintColor());
        return;
    }
}

void ComposerSaving::failSave(const QString &message, const QString &failure)
{
    m_parts.statusLine.clear();
    m_parts.errorLine.setMessage(message);
    m_parts.draft.markUnsaved();
    cardLog(QStringLiteral("save failed ") + failure, TallowMarkDiagnosticsLevel::error);
}

// --- Notes and tasks ---

void ComposerSaving::saveText(NoteType type, SaveSource source)
{
    if (m_parts.draft.pendingMedia()) {
        m_parts.pastedImages.save();
        return;
    }
    const QString text = m_parts.draft.text().trimmed();
    if (OutsideText::isBlank(text))
        return;
    if (m_parts.refusals.refuseOverlongText(text) || m_parts.refusals.refuseDiagnosticText(text)) {
        // Refused, not stored: the text is kept as a failed save's is, across a hide too.
        m_parts.draft.markUnsaved();
        return;
    }
    if (!m_parts.storedContext.ensureReady() || !m_parts.storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_parts.draft.markUnsaved();
        return;
    }

    NoteRecord saved;
    NoteType savedType = type;
    try {
        if (m_parts.draft.editingItem()) {
            const std::optional<NoteRecord> updated = m_notes.updateNote(m_parts.draft.editingItem()->id, text);
            if (!updated) {
                // Deleted elsewhere since it was picked: nothing was stored. The text stays, and the
                // next save creates an item instead of updating one that is gone.
                const QString itemId = m_parts.draft.editingItem()->id;
                m_parts.draft.setEditingItem(std::nullopt);
                failSave(CardErrorLine::editedItemGoneMessage,
                         QStringLiteral("itemId=") + itemId + QStringLiteral(" error=the item no longer exists"));
                return;
            }
            saved = *updated;
            savedType = m_parts.draft.editingItem()->type;
        } else {
            if (type != NoteType::note && type != NoteType::task)
                return;
            saved = m_notes.createNote(m_parts.storedContext.row()->id, text, type);
        }
    } catch (const std::exception &error) {
        failSave(CardErrorLine::saveFailureMessage(itemSaveFailedMessage, error),
                 QStringLiteral("error=") + errorText(error));
        return;
    }

    const bool updatedAnEdit = m_parts.draft.editingItem().has_value();
    cardLog(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=") + rawValue(saved.type)
            + QStringLiteral(" databaseContextId=") + m_parts.storedContext.row()->id);
    m_parts.draft.clear();
    m_parts.storedContext.reloadLists(true);
    m_parts.selection.select(saved.id);
    m_parts.statusLine.show(savedStatusFor(savedType), CardStatusLine::successColor());
    if (updatedAnEdit || source == SaveSource::selectedTab)
        m_parts.draft.setTab(tabFor(savedType));
    m_parts.window.requestInputFocus();
}

// --- Links ---

void ComposerSaving::saveLink()
{
    const QString text = m_parts.draft.text().trimmed();
    const QString hint = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste a URL to save a link."));
    if (OutsideText::isBlank(text)) {
        m_parts.statusLine.show(hint, CardStatusLine::hintColor());
        return;
    }
    if (m_parts.refusals.refuseOverlongText(text) || m_parts.refusals.refuseDiagnosticText(text)) {
        m_parts.draft.markUnsaved();
        return;
    }
    const std::optional<DetectedURL> detected = URLDetector::detect(text);
    if (!detected) {
        m_parts.statusLine.show(hint, CardStatusLine::hintColor());
        return;
    }
    if (!m_parts.storedContext.ensureReady() || !m_parts.storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_parts.draft.markUnsaved();
        return;
    }

    const QString &url = detected->absoluteString;
    const QString content = detected->remainingText.isEmpty() ? url : detected->remainingText;
    NoteRecord saved;
    try {
        // The site's name stands as the title until the page's own is found.
        saved = m_notes.createLink(m_parts.storedContext.row()->id, content, url, detected->domain,
                                   DomainDisplayNameFormatter::displayName(detected->domain), std::nullopt);
    } catch (const std::exception &error) {
        failSave(CardErrorLine::saveFailureMessage(linkSaveFailedMessage, error),
                 QStringLiteral("error=") + errorText(error));
        return;
    }

    cardLog(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=link databaseContextId=")
            + m_parts.storedContext.row()->id);
    m_parts.draft.clear();
    m_parts.storedContext.reloadLists(true);
    m_parts.selection.select(saved.id);
    m_parts.statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Link saved")), CardStatusLine::successColor());
    m_parts.linkTitles.lookUp(saved, *detected);
    cardLog(QStringLiteral("detected URL=") + redacted(detected->url) + QStringLiteral(" domain=") + detected->domain);
    m_parts.window.requestInputFocus();
}

void ComposerSaving::saveCurrentPage()
{
    const ResolvedContext context = m_parts.lock.visible();
    if (!context.browserURL || !context.browserDomain) {
        m_parts.errorLine.setMessage(noWebsiteMessage);
        return;
    }
    if (!m_parts.storedContext.ensureReady() || !m_parts.storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_parts.draft.markUnsaved();
        return;
    }

    QString draft = m_parts.draft.text().trimmed();
    // Our own log text is not stored with the page, and it stays in the composer for the user.
    const bool refusedDraft = ComposerRefusals::isInternalDiagnosticDraft(draft);
    if (refusedDraft)
        draft.clear();
    const QString browserTitle = context.browserTitle.value_or(QString()).trimmed();
    const QString title = browserTitle.isEmpty() ? context.displayTitle : browserTitle;
    const QString url = context.browserURL->toString(QUrl::FullyEncoded);
    NoteRecord saved;
    try {
        saved = m_notes.createLink(m_parts.storedContext.row()->id, draft.isEmpty() ? url : draft, url,
                                   *context.browserDomain, title, context.iconPath);
    } catch (const std::exception &error) {
        m_parts.errorLine.setMessage(CardErrorLine::saveFailureMessage(pageSaveFailedMessage, error));
        if (!m_parts.draft.text().trimmed().isEmpty())
            m_parts.draft.markUnsaved();
        cardLog(QStringLiteral("save current page failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return;
    }

    m_parts.draft.setTab(QuickCardTab::links);
    m_parts.selection.select(saved.id);
    if (!refusedDraft)
        m_parts.draft.clear();
    m_parts.storedContext.reloadLists(true);
    m_parts.statusLine.show(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Page saved")), CardStatusLine::successColor());
    m_parts.linkTitles.lookUp(saved, DetectedURL{*context.browserURL, *context.browserDomain, draft, url});
    cardLog(QStringLiteral("saved current page itemId=") + saved.id + QStringLiteral(" url=") + redacted(*context.browserURL)
            + QStringLiteral(" domain=") + *context.browserDomain);
}

} // namespace tallowmark
