#pragma once

#include "core/QuickCardTab.h"
#include "store/ClipboardImagePayload.h"
#include "store/KeptDraftFile.h"
#include "store/NoteRecord.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

class CardStatusLine;
class ContextLock;
class FileManager;

// What the card's composer holds: its text, the tab it writes to, a pasted image waiting to be saved,
// and the item it edits. A draft whose save failed is kept (on disk too) until the next opening on its
// context, even across a restart.
class ComposerDraft final : public QObject {
    Q_OBJECT

public:
    // A draft whose save failed, offered again at the next opening on its context.
    static inline const QString keptDraftRestoredMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Restored what couldn’t be saved last time."));

    // fallbackFolder: where kept drafts go when the store's folder cannot be written.
    ComposerDraft(FileManager &files, std::optional<QString> fallbackFolder, const ContextLock &lock,
                 CardStatusLine &statusLine, QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    QuickCardTab tab() const { return m_tab; }
    void setTab(QuickCardTab tab);
    const std::optional<ClipboardImagePayload> &pendingMedia() const { return m_pendingMedia; }
    void setPendingMedia(std::optional<ClipboardImagePayload> payload);
    // The pending image as a kept draft holds it: none while only its place is shown.
    std::optional<ClipboardImagePayload> keptPendingMedia() const;
    // The stored item the composer's text updates when saved, instead of making a new one.
    const std::optional<NoteRecord> &editingItem() const { return m_editingItem; }
    void setEditingItem(std::optional<NoteRecord> item) { m_editingItem = std::move(item); }

    // A pending image is saved by every entry point before the text is looked at.
    bool canSave() const;
    // Text that is not blank, or an image.
    bool holdsWork() const;
    QString placeholder() const;

    // Saved or dismissed: text, edited item and image go, and so does a kept copy of them.
    void clear();
    // The composer's draft was not stored (a failed or refused save): it is kept, on disk too.
    void markUnsaved();
    // A hide: the draft of a failed save waits for the next opening on the visible context.
    void keepFailedDraft();
    // An opening: a kept draft of the visible context comes back into an empty composer.
    void offerKeptDraft();
    // An image whose save failed after the card was hidden: kept for its context's next opening.
    void keepFailedImage(const QString &contextKey, const QString &caption, const ClipboardImagePayload &image);
    // A draft whose save failed could be kept neither beside the store nor in the state folder:
    // quitting now loses it.
    bool hasDraftKeptNowhere() const { return m_draftKeptNowhere; }

signals:
    void textChanged();
    void tabChanged();
    void pendingMediaChanged();

private:
    // Brings the file of kept drafts in line with the drafts kept and the open card's unsaved one.
    void persistKeptDrafts();

    const ContextLock &m_lock;
    CardStatusLine &m_statusLine;
    QString m_text;
    QuickCardTab m_tab = QuickCardTab::notes;
    std::optional<ClipboardImagePayload> m_pendingMedia;
    std::optional<NoteRecord> m_editingItem;
    // The composer holds a draft whose last save failed.
    bool m_draftSaveFailed = false;
    bool m_draftKeptNowhere = false;
    KeptDraftFile m_keptDraftFile;
    // Drafts whose save failed, by context key, until the next opening on that context; read from
    // their file at start, so a restart loses none.
    KeptDraftFile::Drafts m_keptDrafts;
    // What the file holds now.
    KeptDraftFile::Drafts m_persistedDrafts;
};

} // namespace tallowmark
