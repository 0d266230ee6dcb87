#pragma once

#include "store/AttachmentRecord.h"
#include "views/ExpandedSections.h"

#include <QDateTime>
#include <QHash>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <optional>

namespace tallowmark {

class ExpandedItemCard;
class ImageCache;
class RowListKeys;
class TextLabel;

// The scrolling list of the expanded card: titled sections of item cards, or one empty-state card.
// A context may hold thousands of items, so cards are made a page at a time: the first pages when
// the list is shown, the next one whenever the user scrolls near the end. A section may hold only
// the first part of its list (the controller reads long lists a page at a time too): when the user
// scrolls to its last card, the list asks for more. Every item is thus reachable by scrolling. Cards
// are kept by section and item id, so a reload never rebuilds the card whose editor holds the
// keyboard.
class ExpandedItemList final : public QScrollArea {
    Q_OBJECT

public:
    // Cards made at a time.
    static constexpr qsizetype pageSize = 30;

    struct Props {
        ExpandedSections::Content content;
        QHash<QString, AttachmentRecord> mediaAttachmentsByNoteID;
        std::optional<QString> activeEditingItemID;
        // The titles of the sections that hold only the first part of their list.
        QSet<QString> partialSections;
        // The moment ages are counted to; the time of apply() when invalid.
        QDateTime now;
    };
    struct Callbacks {
        std::function<void(const NoteRecord &)> onSelectItem;
        std::function<bool(const NoteRecord &, const QString &)> onUpdateItem;
        std::function<void()> onCancelEditing;
        std::function<void(const NoteRecord &)> onToggleTask;
        std::function<void(const NoteRecord &)> onTogglePin;
        std::function<void(const NoteRecord &)> onArchive;
        std::function<void(const NoteRecord &)> onDelete;
        std::function<void(const NoteRecord &)> onOpenLink;
        std::function<void(const NoteRecord &)> onCopyLink;
        std::function<void(const NoteRecord &)> onOpenMediaPreview;
        std::function<void(const NoteRecord &)> onCopyMedia;
        std::function<void(const NoteRecord &)> onRevealMedia;
        // The user scrolled to the last card of a partial section.
        std::function<void()> onLoadMore;
    };

    ExpandedItemList(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);
    ~ExpandedItemList() override;

    void apply(Props props);
    // Where the focus goes when the last card it was on leaves.
    void setFocusWhenEmpty(QWidget *fallback);
    const Props &props() const { return m_props; }

    // How many entries (section titles and cards) the list holds, and how many are made now.
    qsizetype entryCount() const { return m_entries.size(); }
    qsizetype madeCount() const { return m_made; }
    // The cards made now, in order, and the section titles shown.
    QList<ExpandedItemCard *> cards() const;
    QStringList sectionTitles() const;
    // The empty-state card's title, when it shows.
    std::optional<QString> emptyStateTitle() const;
    // Makes the next page, as scrolling near the end does.
    void makeNextPage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A section title (item < 0) or a card: indexes into the sections.
    struct Entry {
        qsizetype section = 0;
        qsizetype item = -1;
    };
    QString keyOf(const Entry &entry) const;
    const NoteRecord &itemOf(const Entry &entry) const;
    QWidget *makeWidget(const Entry &entry);
    void refreshWidget(QWidget *widget, const Entry &entry);
    void makeUpTo(qsizetype count);
    void placeWidgets();
    void fillViewport();
    void askForMoreWhenAPartialSectionEndsInView();
    void refreshEmptyState();

    ImageCache &m_images;
    Props m_props;
    Callbacks m_callbacks;
    QDateTime m_now;
    QWidget *m_content;
    QWidget *m_emptyState = nullptr;
    TextLabel *m_emptyTitle = nullptr;
    TextLabel *m_emptySubtitle = nullptr;
    QList<Entry> m_entries;
    qsizetype m_made = 0;
    QList<QWidget *> m_widgets; // the first m_made entries'
    QHash<QString, QWidget *> m_widgetsByKey;
    bool m_placing = false;
    // While rows are made or matched, the rows, their count and their keys disagree. A scroll then
    // (a card taking the keyboard back is scrolled into view) makes no page: apply() fills up after.
    bool m_building = false;
    bool m_askedForMore = false;
    RowListKeys *m_keys = nullptr;
};

} // namespace tallowmark
