#pragma once

#include "store/NoteRecord.h"

#include <QString>

namespace tallowmark {

class CardErrorLine;
class CardSelection;
class CardStatusLine;
class CardWindow;
class ComposerDraft;
class ContextLock;
class LinkTitleLookup;
class NoteRepository;
class PastedImages;
class StoredContext;

// What Return, Ctrl+Return and "Save current page" store: notes, tasks and links of the locked context
// (a pending image first, whatever the tab). A text the store cannot take, or that reads like this
// program's own log lines, is refused with a line that says why, and stays in the composer.
class ComposerSaving final {
public:
    // The card's sentences in English, as tests compare them.
    // Text refused as this program's own log lines; the composer keeps it.
    static inline const QString diagnosticTextSkippedMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Skipped diagnostic text. Your text is kept."));
    // A text longer than an item holds: nothing was stored, the text stays where it was.
    static inline const QString textTooLongMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "QuickCard", "Too long to save: an item holds at most 100,000 characters. Your text is kept."));
    static inline const QString pasteTooLongMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Too long to paste: an item holds at most 100,000 characters."));

    struct Parts {
        ComposerDraft &draft;
        const ContextLock &lock;
        StoredContext &storedContext;
        CardSelection &selection;
        CardErrorLine &errorLine;
        CardStatusLine &statusLine;
        CardWindow &window;
        PastedImages &pastedImages;
        LinkTitleLookup &linkTitles;
    };

    ComposerSaving(NoteRepository &notes, Parts parts);

    // The visible context is a website with its page's address.
    bool canSaveCurrentPage() const;
    // Return: the selected tab decides what is saved.
    void save();
    // Ctrl+Return: a task, whatever the tab.
    void saveTask();
    void saveCurrentPage();
    // The composer refused a paste that would have made the draft longer than an item holds.
    void refusePasteTooLong();
    // Refuses a text longer than an item holds: the status line says so and the text stays.
    bool refuseOverlongText(const QString &text);

private:
    enum class SaveSource { selectedTab, taskShortcut };
    void saveForSelectedTab();
    void saveText(NoteType type, SaveSource source);
    void saveLink();
    bool refuseDiagnosticText(const QString &text);
    // A failed note, task or link save: the status line goes, the sentence stays, the draft stays
    // (also across a hide). The failure is logged after "save failed ".
    void failSave(const QString &message, const QString &failure);

    NoteRepository &m_notes;
    const Parts m_parts;
};

} // namespace tallowmark
