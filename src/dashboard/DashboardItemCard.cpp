#include "dashboard/DashboardItemCard.h"

#include "core/ContextTitle.h"
#include "dashboard/DashboardTr.h"
#include "views/PlatformTexts.h"
#include "views/UiWords.h"

namespace tallowmark {

namespace {

using enum DashboardItemAction;

QString primaryText(const NoteRecord &note)
{
    switch (note.type) {
    case NoteType::note:
    case NoteType::task:
        return note.content;
    case NoteType::link:
        // A link saved without a title stores an empty one; an empty main line would hide the card.
        for (const std::optional<QString> &candidate : {note.linkTitle, note.domain, note.url}) {
            if (candidate && !candidate->isEmpty())
                return *candidate;
        }
        return note.content;
    case NoteType::media:
        return note.content.isEmpty() ? DashboardTr::tr("Image") : note.content;
    }
    return note.content;
}

DashboardCardLeading leading(const NoteRecord &note)
{
    switch (note.type) {
    case NoteType::note: return DashboardCardLeading::noteSymbol;
    case NoteType::task:
        return note.completed ? DashboardCardLeading::completedTaskSymbol : DashboardCardLeading::openTaskSymbol;
    case NoteType::link: return DashboardCardLeading::favicon;
    case NoteType::media: return DashboardCardLeading::thumbnail;
    }
    return DashboardCardLeading::noteSymbol;
}

std::vector<DashboardCardPill> pills(NoteType type)
{
    switch (type) {
    case NoteType::link: return {{DashboardTr::tr("Open"), openLink, true}, {UiWords::copy.toString(), copyLink, false}};
    case NoteType::media:
        return {{UiWords::copy.toString(), copyMedia, true}, {PlatformTexts::text(u"Reveal"), revealMedia, false}};
    case NoteType::note:
    case NoteType::task:
        break;
    }
    return {};
}

QString kindWord(NoteType type)
{
    switch (type) {
    case NoteType::note: return DashboardTr::tr("Note");
    case NoteType::task: return DashboardTr::tr("Task");
    case NoteType::link: return DashboardTr::tr("Link");
    case NoteType::media: return DashboardTr::tr("Media", "the kind of one item");
    }
    return {};
}

} // namespace

DashboardCard makeCard(const DashboardItem &item, bool showsContext, bool isSelected)
{
    const NoteRecord &note = item.note;
    DashboardCard card;
    card.id = note.id;
    card.type = note.type;
    card.leading = leading(note);
    card.leadingAction = note.type == NoteType::task ? toggleTask : select;
    card.primaryText = primaryText(note);
    card.struckThrough = note.completed;
    card.pinned = note.pinned;
    card.kindWord = kindWord(note.type);
    card.updatedAt = note.updatedAt;
    if (note.type == NoteType::link)
        card.domain = note.domain;
    // A link kept on its own website's page names that website once.
    if (showsContext && item.context) {
        const QString title = polishedContextTitle(item.context->title);
        if (!card.domain || title.compare(*card.domain, Qt::CaseInsensitive) != 0)
            card.contextTitle = title;
    }
    card.pills = pills(note.type);
    const bool hasPills = note.type == NoteType::link || note.type == NoteType::media;
    card.restingControlsOpacity = hasPills ? 0.7 : 0.0;
    card.isSelected = isSelected;
    if (note.type == NoteType::link)
        card.faviconPath = note.faviconPath;
    if (note.type == NoteType::media)
        card.attachment = item.attachment;
    return card;
}

std::optional<QKeySequence> keyForAction(const DashboardItem &item, DashboardItemAction action)
{
    const NoteType type = item.note.type;
    switch (action) {
    case select:
        // Return opens a link; editing it is the desktop's edit key.
        return QKeySequence(type == NoteType::link ? Qt::Key_F2 : Qt::Key_Return);
    case openLink: return QKeySequence(Qt::Key_Return);
    case toggleTask:
        if (type != NoteType::task)
            return std::nullopt;
        return QKeySequence(Qt::Key_Space);
    case copyText:
    case copyLink:
    case copyMedia: return QKeySequence(Qt::CTRL | Qt::Key_C);
    case togglePin: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case archive: return QKeySequence(Qt::Key_Delete);
    case revealMedia: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    case copyContextKey: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    }
    return std::nullopt;
}

std::optional<DashboardItemAction> actionForKey(const DashboardItem &item, QKeyCombination key)
{
    // Keypad Enter is Return; the keypad flag says nothing about the action.
    Qt::Key pressed = key.key();
    if (pressed == Qt::Key_Enter)
        pressed = Qt::Key_Return;
    const QKeySequence wanted(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, pressed));
    // Every action the item's menu offers (developer mode on: the context key is asked for by its
    // key only when it is offered), and selecting, which every kind takes.
    std::vector<DashboardItemAction> offered;
    for (const DashboardMenuEntry &entry : menuActions(item, true)) {
        if (entry.action)
            offered.push_back(*entry.action);
    }
    offered.push_back(select);
    for (const DashboardItemAction action : offered) {
        if (keyForAction(item, action) == wanted)
            return action;
    }
    return std::nullopt;
}

std::vector<DashboardMenuEntry> menuActions(const DashboardItem &item, bool verboseLoggingEnabled)
{
    const NoteRecord &note = item.note;
    const DashboardMenuEntry pin{note.pinned ? DashboardTr::tr("Unpin") : DashboardTr::tr("Pin"), togglePin};
    const DashboardMenuEntry divider{};
    const DashboardMenuEntry archiveEntry{DashboardTr::tr("Archive"), archive};

    std::vector<DashboardMenuEntry> entries;
    switch (note.type) {
    case NoteType::note:
        entries = {{DashboardTr::tr("Edit"), select}, {DashboardTr::tr("Copy Note"), copyText}, pin, divider,
                   archiveEntry};
        break;
    case NoteType::task:
        entries = {{note.completed ? DashboardTr::tr("Mark Open") : DashboardTr::tr("Complete"), toggleTask}, pin,
                   divider, archiveEntry};
        break;
    case NoteType::link:
        entries = {{DashboardTr::tr("Open"), openLink}, {UiWords::copyLink.toString(), copyLink},
                   {DashboardTr::tr("Edit"), select}, pin, divider, archiveEntry};
        break;
    case NoteType::media:
        entries = {{DashboardTr::tr("Edit Caption"), select}, {UiWords::copyImage.toString(), copyMedia},
                   {QStringLiteral("Reveal in Finder"), revealMedia}, pin, divider, archiveEntry};
        break;
    }
    if (item.context && verboseLoggingEnabled) {
        entries.push_back(divider);
        entries.push_back({DashboardTr::tr("Copy Context Key"), copyContextKey});
    }
    return entries;
}

} // namespace tallowmark
