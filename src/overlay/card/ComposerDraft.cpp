#include "overlay/card/ComposerDraft.h"

#include "core/OutsideText.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/ContextLock.h"

#include <array>

namespace tallowmark {

ComposerDraft::ComposerDraft(FileManager &files, std::optional<QString> fallbackFolder, const ContextLock &lock,
                           CardStatusLine &statusLine, QObject *parent)
    : QObject(parent)
    , m_lock(lock)
    , m_statusLine(statusLine)
    , m_keptDraftFile(files, std::move(fallbackFolder))
{
    // Drafts an earlier run could not save wait for their contexts' next opening.
    m_keptDrafts = m_keptDraftFile.read();
    m_persistedDrafts = m_keptDrafts;
    if (!m_keptDrafts.isEmpty())
        cardLog(QStringLiteral("kept drafts read count=") + QString::number(m_keptDrafts.size()));
}

void ComposerDraft::setText(const QString &text)
{
    publish(this, m_text, text, &ComposerDraft::textChanged);
}

void ComposerDraft::setTab(QuickCardTab tab)
{
    publish(this, m_tab, tab, &ComposerDraft::tabChanged);
}

void ComposerDraft::setPendingMedia(std::optional<ClipboardImagePayload> payload)
{
    publish(this, m_pendingMedia, std::move(payload), &ComposerDraft::pendingMediaChanged);
}

std::optional<ClipboardImagePayload> ComposerDraft::keptPendingMedia() const
{
    // The place of an image still on its way holds nothing to keep.
    if (m_pendingMedia && m_pendingMedia->imageData.isEmpty())
        return std::nullopt;
    return m_pendingMedia;
}

bool ComposerDraft::canSave() const
{
    return m_pendingMedia.has_value() || !OutsideText::isBlank(m_text);
}

bool ComposerDraft::holdsWork() const
{
    return !OutsideText::isBlank(m_text) || m_pendingMedia;
}

QString ComposerDraft::placeholder() const
{
    // Whole sentences in English, each in the catalogue: the card shows them in the user's language.
    if (m_tab == QuickCardTab::media)
        return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Paste an image to save media..."));
    enum Noun { none, app, project, website };
    Noun noun = none;
    switch (m_lock.visible().contextType) {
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
    const std::size_t lead = m_tab == QuickCardTab::links ? 1 : m_tab == QuickCardTab::tasks ? 2 : 0;
    return QString::fromUtf8(sentences[lead][std::size_t(noun)]);
}

void ComposerDraft::clear()
{
    setText(QString());
    m_editingItem.reset();
    setPendingMedia(std::nullopt);
    m_draftSaveFailed = false;
    // Saved or dismissed: an unsaved draft of the open card leaves the file.
    persistKeptDrafts();
}

void ComposerDraft::markUnsaved()
{
    m_draftSaveFailed = true;
    persistKeptDrafts();
}

void ComposerDraft::persistKeptDrafts()
{
    KeptDraftFile::Drafts drafts = m_keptDrafts;
    const std::optional<ClipboardImagePayload> media = keptPendingMedia();
    if (m_lock.locked() && m_draftSaveFailed && (!OutsideText::isBlank(m_text) || media))
        drafts.insert(m_lock.visible().contextKey, {m_text, media});
    if (drafts == m_persistedDrafts) {
        m_draftKeptNowhere = false;
        return;
    }
    switch (m_keptDraftFile.write(drafts)) {
    case KeptDraftFile::Kept::besideTheStore:
        m_draftKeptNowhere = false;
        m_persistedDrafts = std::move(drafts);
        cardLog(QStringLiteral("kept drafts written count=") + QString::number(m_persistedDrafts.size()));
        break;
    case KeptDraftFile::Kept::inTheStateFolder:
        m_draftKeptNowhere = false;
        m_persistedDrafts = std::move(drafts);
        cardLog(QStringLiteral("kept drafts written count=") + QString::number(m_persistedDrafts.size())
                    + QStringLiteral(" in the state folder, the store's folder cannot be written"),
                TallowMarkDiagnosticsLevel::warning);
        break;
    case KeptDraftFile::Kept::nowhere:
        m_draftKeptNowhere = true;
        cardLog(QStringLiteral("kept drafts not written"), TallowMarkDiagnosticsLevel::error);
        break;
    }
}

void ComposerDraft::keepFailedDraft()
{
    const std::optional<ClipboardImagePayload> media = keptPendingMedia();
    if (!m_draftSaveFailed || (m_text.trimmed().isEmpty() && !media))
        return;
    const QString key = m_lock.visible().contextKey;
    m_keptDrafts.insert(key, {m_text, media});
    cardLog(QStringLiteral("kept unsaved draft for the next opening contextKey=") + key);
}

void ComposerDraft::offerKeptDraft()
{
    const auto kept = m_keptDrafts.find(m_lock.visible().contextKey);
    if (kept == m_keptDrafts.end() || !m_text.isEmpty() || m_pendingMedia)
        return;
    const KeptDraftFile::Draft draft = *kept;
    m_keptDrafts.erase(kept);
    setText(draft.text);
    if (draft.image) {
        setTab(QuickCardTab::media);
        setPendingMedia(draft.image);
    }
    // Still not stored: a hide before the next save keeps it again.
    m_draftSaveFailed = true;
    m_statusLine.show(keptDraftRestoredMessage, CardStatusLine::hintColor());
    cardLog(QStringLiteral("offered kept draft contextKey=") + m_lock.visible().contextKey);
}

void ComposerDraft::keepFailedImage(const QString &contextKey, const QString &caption, const ClipboardImagePayload &image)
{
    if (m_keptDrafts.contains(contextKey))
        return;
    m_keptDrafts.insert(contextKey, {caption, image});
    persistKeptDrafts();
    cardLog(QStringLiteral("kept unsaved image for the next opening contextKey=") + contextKey);
}

} // namespace tallowmark
