#pragma once

#include "core/QuickCardTab.h"
#include "store/NoteRecord.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tallowmark {

class AttachmentRepository;
class CardErrorLine;
class CardLists;
class CardMediaPreview;
class CardSelection;
class CardStatusLine;
class CardWindow;
class ComposerDraft;
class ContextLock;
class ItemEditing;
class MediaStorageService;
class NoteRepository;
class Pasteboard;
class StoredContext;
class Workspace;

// What the user does to the listed items of either face: the quick card's tabs and row taps, links
// opened, flags toggled, items archived or deleted, texts copied.
class ItemActions final : public QObject {
    Q_OBJECT

public:
    struct Services {
        NoteRepository &notes;
        AttachmentRepository &attachments;
        MediaStorageService &mediaStorage;
        Pasteboard &pasteboard;
        Workspace &workspace;
    };
    struct Parts {
        ComposerDraft &draft;
        CardSelection &selection;
        const CardLists &lists;
        StoredContext &storedContext;
        CardMediaPreview &mediaPreview;
        ItemEditing &editing;
        const ContextLock &lock;
        CardErrorLine &errorLine;
        CardStatusLine &statusLine;
        CardWindow &window;
    };

    ItemActions(Services services, Parts parts, QObject *parent = nullptr);

    void selectTab(QuickCardTab tab);
    // A row tap: previews an image, opens a link, loads a note or task into the composer.
    void tap(const NoteRecord &item);
    void openLink(const NoteRecord &item);
    // The flags are inverted from what the row showed, not read again from the store.
    void toggleTask(const NoteRecord &item);
    void togglePin(const NoteRecord &item);
    void archive(const NoteRecord &item);
    // The selected item, from the panel's shortcut.
    void archiveSelected();
    void remove(const NoteRecord &item);
    void copyLink(const NoteRecord &item);
    void copyText(const NoteRecord &item);
    void copyContextKey();

private:
    // A store change of one listed item. On failure the card's error line and the log line
    // "<action> failed itemId=...", and false.
    bool changeItem(const NoteRecord &item, const QString &action, const std::function<void()> &change);
    // After an archive or delete: the composer, the in-card preview and the preview panel let go.
    void releaseRemovedItem(const QString &itemId);
    // Writes a copied text to the clipboard and says so; an empty text is not copied.
    void copy(const QString &text);

    const Services m_services;
    const Parts m_parts;
};

} // namespace tallowmark
