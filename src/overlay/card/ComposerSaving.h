#pragma once

#include "store/NoteRecord.h"

#include <QString>

namespace tallowmark {

class CardErrorLine;
class CardSelection;
class CardStatusLine;
class CardWindow;
class ComposerDraft;
class ComposerRefusals;
class ContextLock;
class LinkTitleLookup;
class NoteRepository;
class PastedImages;
class StoredContext;

// What Return, Ctrl+Return and "Save current page" store: notes, tasks and links of the locked context
// (a pending image first, whatever the tab). A text the store cannot take, or that reads like this
// program's own log lines, is refused (ComposerRefusals) and stays in the composer.
class ComposerSaving final {
public:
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
        ComposerRefusals &refusals;
    };

    ComposerSaving(NoteRepository &notes, Parts parts);

    // The visible context is a website with its page's address.
    bool canSaveCurrentPage() const;
    // Return: the selected tab decides what is saved.
    void save();
    // Ctrl+Return: a task, whatever the tab.
    void saveTask();
    void saveCurrentPage();

private:
    enum class SaveSource { selectedTab, taskShortcut };
    void saveForSelectedTab();
    void saveText(NoteType type, SaveSource source);
    void saveLink();
    // A failed note, task or link save: the status line goes, the sentence stays, the draft stays
    // (also across a hide). The failure is logged after "save failed ".
    void failSave(const QString &message, const QString &failure);

    NoteRepository &m_notes;
    const Parts m_parts;
};

} // namespace tallowmark
