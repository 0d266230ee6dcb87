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

bool OverlayWindowController::canSaveDraft() const
{
    return m_pendingMedia.has_value() || !OutsideText::isBlank(m_draftNote);
}

bool OverlayWindowController::canSaveCurrentPage() const
{
    const ResolvedContext &context = visibleOverlayContext();
    return context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain;
}

QString OverlayWindowController::quickCardPlaceholder() const
{
    // Whole sentences in English, each in the catalogue: the card shows them in the user's language.
    if (m_quickCardTab == QuickCardTab::media)
        return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste an image to save media..."));
    enum Noun { none, app, project, website };
    Noun noun = none;
    switch (visibleOverlayContext().contextType) {
    case AppContextType::app: noun = app; break;
    case AppContextType::project: noun = project; break;
    case AppContextType::browserDomain:
    case AppContextType::browserURL: noun = website; break;
    case AppContextType::global: break;
    }
    static const std::array<std::array<const char *, 4>, 3> sentences{{
        {QT_TRANSLATE_NOOP("QuickCard", "Write a note..."), QT_TRANSLATE_NOOP("QuickCard", "Write a note for this app..."),
         QT_TRANSLATE_NOOP("QuickCard", "Write a note for this project..."),
         QT_TRANSLATE_NOOP("QuickCard", "Write a note for this website...")},
        {QT_TRANSLATE_NOOP("QuickCard", "Paste a link..."), QT_TRANSLATE_NOOP("QuickCard", "Paste a link for this app..."),
         QT_TRANSLATE_NOOP("QuickCard", "Paste a link for this project..."),
         QT_TRANSLATE_NOOP("QuickCard", "Paste a link for this website...")},
        {QT_TRANSLATE_NOOP("QuickCard", "Add a task..."), QT_TRANSLATE_NOOP("QuickCard", "Add a task for this app..."),
         QT_TRANSLATE_NOOP("QuickCard", "Add a task for this project..."),
         QT_TRANSLATE_NOOP("QuickCard", "Add a task for this website...")},
    }};
    const std::size_t lead = m_quickCardTab == QuickCardTab::links ? 1 : m_quickCardTab == QuickCardTab::tasks ? 2 : 0;
    return QString::fromUtf8(sentences[lead][std::size_t(noun)]);
}

// --- Entry points ---

void OverlayWindowController::saveDraftFromView()
{
    if (m_pendingMedia)
        savePendingMedia();
    else
        saveDraftForSelectedTab();
}

void OverlayWindowController::saveTaskFromView()
{
    if (m_pendingMedia)
        savePendingMedia();
    else
        saveDraft(NoteType::task, SaveSource::taskShortcut);
}

void OverlayWindowController::saveDraftForSelectedTab()
{
    switch (m_quickCardTab) {
    case QuickCardTab::notes: saveDraft(NoteType::note, SaveSource::selectedTab); return;
    case QuickCardTab::links: saveLinkForSelectedTab(); return;
    case QuickCardTab::tasks: saveDraft(NoteType::task, SaveSource::selectedTab); return;
    case QuickCardTab::media:
        if (m_pendingMedia)
            savePendingMedia();
        else
            showSaveStatus(QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste an image to save media.")), hintStatusColor());
        return;
    }
}

void OverlayWindowController::failSave(const QString &message, const QString &failure)
{
    m_statusLine.clear();
    setStorageErrorMessage(message);
    markDraftUnsaved();
    log(QStringLiteral("save failed ") + failure, TallowMarkDiagnosticsLevel::error);
}

// --- Notes and tasks ---

void OverlayWindowController::saveDraft(NoteType type, SaveSource source)
{
    if (m_pendingMedia) {
        savePendingMedia();
        return;
    }
    const QString text = m_draftNote.trimmed();
    if (OutsideText::isBlank(text))
        return;
    if (refuseOverlongText(text) || discardInternalDiagnosticDraftIfNeeded(text)) {
        // Refused, not stored: the text is kept as a failed save's is, across a hide too.
        markDraftUnsaved();
        return;
    }
    if (!ensureDatabaseContextReady() || !m_databaseContext) {
        // The preparation has put the store's failure on the card.
        markDraftUnsaved();
        return;
    }

    NoteRecord saved;
    NoteType savedType = type;
    try {
        if (m_editingItem) {
            const std::optional<NoteRecord> updated = m_noteRepository.updateNote(m_editingItem->id, text);
            if (!updated) {
                // Deleted elsewhere since it was picked: nothing was stored. The text stays, and the
                // next save creates an item instead of updating one that is gone.
                const QString itemId = m_editingItem->id;
                m_editingItem.reset();
                failSave(editedItemGoneMessage,
                         QStringLiteral("itemId=") + itemId + QStringLiteral(" error=the item no longer exists"));
                return;
            }
            saved = *updated;
            savedType = m_editingItem->type;
        } else {
            if (type != NoteType::note && type != NoteType::task)
                return;
            saved = m_noteRepository.createNote(m_databaseContext->id, text, type);
        }
    } catch (const std::exception &error) {
        failSave(saveFailureMessage(itemSaveFailedMessage, error), QStringLiteral("error=") + errorText(error));
        return;
    }

    const bool updatedAnEdit = m_editingItem.has_value();
    log(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=") + rawValue(saved.type)
        + QStringLiteral(" databaseContextId=") + m_databaseContext->id);
    clearDraft();
    loadItemsForCurrentDatabaseContext(true);
    m_selection.select(saved.id);
    showSaveStatus(savedStatusFor(savedType), successStatusColor());
    if (updatedAnEdit || source == SaveSource::selectedTab)
        setQuickCardTab(tabFor(savedType));
    requestInputFocus();
}

// --- Links ---

void OverlayWindowController::saveLinkForSelectedTab()
{
    const QString text = m_draftNote.trimmed();
    const QString hint = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste a URL to save a link."));
    if (OutsideText::isBlank(text)) {
        showSaveStatus(hint, hintStatusColor());
        return;
    }
    if (refuseOverlongText(text) || discardInternalDiagnosticDraftIfNeeded(text)) {
        markDraftUnsaved();
        return;
    }
    const std::optional<DetectedURL> detected = URLDetector::detect(text);
    if (!detected) {
        showSaveStatus(hint, hintStatusColor());
        return;
    }
    if (!ensureDatabaseContextReady() || !m_databaseContext) {
        // The preparation has put the store's failure on the card.
        markDraftUnsaved();
        return;
    }

    const QString &url = detected->absoluteString;
    const QString content = detected->remainingText.isEmpty() ? url : detected->remainingText;
    NoteRecord saved;
    try {
        // The site's name stands as the title until the page's own is found.
        saved = m_noteRepository.createLink(m_databaseContext->id, content, url, detected->domain,
                                            DomainDisplayNameFormatter::displayName(detected->domain), std::nullopt);
    } catch (const std::exception &error) {
        failSave(saveFailureMessage(linkSaveFailedMessage, error), QStringLiteral("error=") + errorText(error));
        return;
    }

    log(QStringLiteral("saved item id=") + saved.id + QStringLiteral(" type=link databaseContextId=")
        + m_databaseContext->id);
    clearDraft();
    loadItemsForCurrentDatabaseContext(true);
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
    if (!ensureDatabaseContextReady() || !m_databaseContext) {
        // The preparation has put the store's failure on the card.
        markDraftUnsaved();
        return;
    }

    QString draft = m_draftNote.trimmed();
    // Our own log text is not stored with the page, and it stays in the composer for the user.
    const bool refusedDraft = isInternalDiagnosticDraft(draft);
    if (refusedDraft)
        draft.clear();
    const QString browserTitle = context.browserTitle.value_or(QString()).trimmed();
    const QString title = browserTitle.isEmpty() ? context.displayTitle : browserTitle;
    const QString url = context.browserURL->toString(QUrl::FullyEncoded);
    NoteRecord saved;
    try {
        saved = m_noteRepository.createLink(m_databaseContext->id, draft.isEmpty() ? url : draft, url,
                                            *context.browserDomain, title, context.iconPath);
    } catch (const std::exception &error) {
        setStorageErrorMessage(saveFailureMessage(pageSaveFailedMessage, error));
        if (!m_draftNote.trimmed().isEmpty())
            markDraftUnsaved();
        log(QStringLiteral("save current page failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return;
    }

    setQuickCardTab(QuickCardTab::links);
    m_selection.select(saved.id);
    if (!refusedDraft)
        clearDraft();
    loadItemsForCurrentDatabaseContext(true);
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
