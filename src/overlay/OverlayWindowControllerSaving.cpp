// What Return, Ctrl+Return and "Save current page" store: notes, tasks and links of the locked context.
#include "overlay/OverlayWindowController.h"

#include "capture/CaptureLogRedaction.h"
#include "capture/DomainDisplayNameFormatter.h"
#include "capture/URLDetector.h"
#include "core/OutsideText.h"
#include "store/NoteRepository.h"
#include "views/ComposerRules.h"
#include "views/PlatformTexts.h"

#include <algorithm>
#include <array>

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

// --- Derived values ---

bool OverlayWindowController::canSaveCurrentPage() const
{
    const ResolvedContext &context = visibleOverlayContext();
    return context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain;
}

// --- Entry points ---

void OverlayWindowController::saveDraftFromView()
{
    if (m_draft.pendingMedia())
        m_pastedImages.save();
    else
        saveDraftForSelectedTab();
}

void OverlayWindowController::saveTaskFromView()
{
    if (m_draft.pendingMedia())
        m_pastedImages.save();
    else
        saveDraft(NoteType::task, SaveSource::taskShortcut);
}

void OverlayWindowController::saveDraftForSelectedTab()
{
    switch (m_draft.tab()) {
    case QuickCardTab::notes: saveDraft(NoteType::note, SaveSource::selectedTab); return;
    case QuickCardTab::links: saveLinkForSelectedTab(); return;
    case QuickCardTab::tasks: saveDraft(NoteType::task, SaveSource::selectedTab); return;
    case QuickCardTab::media:
        if (m_draft.pendingMedia())
            m_pastedImages.save();
        else
            showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste an image to save media.")), hintStatusColor());
        return;
    }
}

void OverlayWindowController::failSave(const QString &message, const QString &failure)
{
    m_statusLine.clear();
    setStorageErrorMessage(message);
    m_draft.markUnsaved();
    log(QStringLiteral("save failed ") + failure, TallowMarkDiagnosticsLevel::error);
}

// --- Notes and tasks ---

void OverlayWindowController::saveDraft(NoteType type, SaveSource source)
{
    if (m_draft.pendingMedia()) {
        m_pastedImages.save();
        return;
    }
    const QString text = m_draft.text().trimmed();
    if (OutsideText::isBlank(text))
        return;
    if (refuseOverlongText(text) || discardInternalDiagnosticDraftIfNeeded(text)) {
        // Refused, not stored: the text is kept as a failed save's is, across a hide too.
        m_draft.markUnsaved();
        return;
    }
    if (!m_storedContext.ensureReady() || !m_storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_draft.markUnsaved();
        return;
    }

    NoteRecord saved;
    NoteType savedType = type;
    try {
        if (m_draft.editingItem()) {
            const std::optional<NoteRecord> updated = m_noteRepository.updateNote(m_draft.editingItem()->id, text);
            if (!updated) {
                // Deleted elsewhere since it was picked: nothing was stored. The text stays, and the
                // next save creates an item instead of updating one that is gone.
                const QString itemId = m_draft.editingItem()->id;
                m_draft.setEditingItem(std::nullopt);
                failSave(editedItemGoneMessage,
                         QStringLiteral("itemId=") + itemId + QStringLiteral(" error=the item no longer exists"));
                return;
            }
            saved = *updated;
            savedType = m_draft.editingItem()->type;
        } else {
            if (type != NoteType::note && type != NoteType::task)
                return;
            saved = m_noteRepository.createNote(m_storedContext.row()->id, text, type);
        }
    } catch (const std::exception &error) {
        failSave(saveFailureMessage(itemSaveFailedMessage, error), QStringLiteral("error=") + errorText(error));
        return;
    }

    const bool updatedAnEdit = m_draft.editingItem().has_value();
    log(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=") + rawValue(saved.type)
        + QStringLiteral(" databaseContextId=") + m_storedContext.row()->id);
    m_draft.clear();
    m_storedContext.reloadLists(true);
    m_selection.select(saved.id);
    showSaveStatus(savedStatusFor(savedType), successStatusColor());
    if (updatedAnEdit || source == SaveSource::selectedTab)
        m_draft.setTab(tabFor(savedType));
    requestInputFocus();
}

// --- Links ---

void OverlayWindowController::saveLinkForSelectedTab()
{
    const QString text = m_draft.text().trimmed();
    const QString hint = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste a URL to save a link."));
    if (OutsideText::isBlank(text)) {
        showSaveStatus(hint, hintStatusColor());
        return;
    }
    if (refuseOverlongText(text) || discardInternalDiagnosticDraftIfNeeded(text)) {
        m_draft.markUnsaved();
        return;
    }
    const std::optional<DetectedURL> detected = URLDetector::detect(text);
    if (!detected) {
        showSaveStatus(hint, hintStatusColor());
        return;
    }
    if (!m_storedContext.ensureReady() || !m_storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_draft.markUnsaved();
        return;
    }

    const QString &url = detected->absoluteString;
    const QString content = detected->remainingText.isEmpty() ? url : detected->remainingText;
    NoteRecord saved;
    try {
        // The site's name stands as the title until the page's own is found.
        saved = m_noteRepository.createLink(m_storedContext.row()->id, content, url, detected->domain,
                                            DomainDisplayNameFormatter::displayName(detected->domain), std::nullopt);
    } catch (const std::exception &error) {
        failSave(saveFailureMessage(linkSaveFailedMessage, error), QStringLiteral("error=") + errorText(error));
        return;
    }

    log(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=link databaseContextId=")
        + m_storedContext.row()->id);
    m_draft.clear();
    m_storedContext.reloadLists(true);
    m_selection.select(saved.id);
    showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Link saved")), successStatusColor());
    enrichLinkMetadataAsync(saved, *detected);
    log(QStringLiteral("detected URL=") + redacted(detected->url) + QStringLiteral(" domain=") + detected->domain);
    requestInputFocus();
}

void OverlayWindowController::saveCurrentPageFromView()
{
    const ResolvedContext context = visibleOverlayContext();
    if (!context.browserURL || !context.browserDomain) {
        setStorageErrorMessage(noWebsiteMessage);
        return;
    }
    if (!m_storedContext.ensureReady() || !m_storedContext.row()) {
        // The preparation has put the store's failure on the card.
        m_draft.markUnsaved();
        return;
    }

    QString draft = m_draft.text().trimmed();
    // Our own log text is not stored with the page, and it stays in the composer for the user.
    const bool refusedDraft = isInternalDiagnosticDraft(draft);
    if (refusedDraft)
        draft.clear();
    const QString browserTitle = context.browserTitle.value_or(QString()).trimmed();
    const QString title = browserTitle.isEmpty() ? context.displayTitle : browserTitle;
    const QString url = context.browserURL->toString(QUrl::FullyEncoded);
    NoteRecord saved;
    try {
        saved = m_noteRepository.createLink(m_storedContext.row()->id, draft.isEmpty() ? url : draft, url,
                                            *context.browserDomain, title, context.iconPath);
    } catch (const std::exception &error) {
        setStorageErrorMessage(saveFailureMessage(pageSaveFailedMessage, error));
        if (!m_draft.text().trimmed().isEmpty())
            m_draft.markUnsaved();
        log(QStringLiteral("save current page failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return;
    }

    m_draft.setTab(QuickCardTab::links);
    m_selection.select(saved.id);
    if (!refusedDraft)
        m_draft.clear();
    m_storedContext.reloadLists(true);
    showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Page saved")), successStatusColor());
    enrichLinkMetadataAsync(saved, DetectedURL{*context.browserURL, *context.browserDomain, draft, url});
    log(QStringLiteral("saved current page itemId=") + saved.id + QStringLiteral(" url=") + redacted(*context.browserURL)
        + QStringLiteral(" domain=") + *context.browserDomain);
}

// --- Our own log output ---

bool OverlayWindowController::isInternalDiagnosticDraft(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    if (lowered.isEmpty())
        return false;
    static const std::array<QString, 3> frameWords{QStringLiteral("visibleframe"), QStringLiteral("screenframe"),
                                                   QStringLiteral("panelframe")};
    if (lowered.startsWith(QLatin1String("[tallowmark")))
        return true;
    for (const QString &word : frameWords) {
        if (lowered.startsWith(word))
            return true;
    }
    const auto containsAny = [&lowered](const auto &words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&lowered](const QString &word) { return lowered.contains(word); });
    };
    static const std::array<QString, 3> frameMarks{QStringLiteral("{{"), QStringLiteral("}, {"),
                                                   QStringLiteral("frame=")};
    if (containsAny(frameWords) && containsAny(frameMarks))
        return true;
    static const std::array<QString, 9> internalDiagnosticTokens{
        QStringLiteral("source="),        QStringLiteral("mode=quickcard"), QStringLiteral("visibleframe"),
        QStringLiteral("screenframe"),    QStringLiteral("panelframe"),     QStringLiteral("lockedcontext="),
        QStringLiteral("livecontext="),   QStringLiteral("trigger="),       QStringLiteral("resolutionsource=")};
    const auto tokens = std::count_if(internalDiagnosticTokens.begin(), internalDiagnosticTokens.end(),
                                      [&lowered](const QString &token) { return lowered.contains(token); });
    return tokens >= 2;
}

bool OverlayWindowController::discardInternalDiagnosticDraftIfNeeded(const QString &text)
{
    if (!isInternalDiagnosticDraft(text))
        return false;
    // Refused, never destroyed: the text may be the user's own that happens to read like ours.
    setStorageErrorMessage(std::nullopt);
    showSaveStatus(diagnosticTextSkippedMessage, hintStatusColor());
    log(QStringLiteral("blocked diagnostic draft save"));
    requestInputFocus();
    return true;
}

void OverlayWindowController::refusePasteTooLongFromView()
{
    showSaveStatus(PlatformTexts::text(pasteTooLongMessage), hintStatusColor());
    log(QStringLiteral("paste refused; text too long"), TallowMarkDiagnosticsLevel::warning);
}

bool OverlayWindowController::refuseOverlongText(const QString &text)
{
    if (text.size() <= ComposerRules::maximumItemTextLength)
        return false;
    showSaveStatus(PlatformTexts::text(textTooLongMessage), hintStatusColor());
    log(QStringLiteral("save refused; text too long length=") + QString::number(text.size()),
        TallowMarkDiagnosticsLevel::warning);
    requestInputFocus();
    return true;
}

} // namespace tallowmark
