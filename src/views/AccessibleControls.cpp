#include "views/AccessibleControls.h"

#include "views/CapsuleButton.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemCardText.h"
#include "views/ItemRowText.h"
#include "views/Mirror.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/RelativeAgeFormatter.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"
#include "views/UiWords.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <array>

namespace tallowmark {

namespace {

const char *const roleProperty = "tallowmarkAccessibleRole";
const char *const selectedProperty = "tallowmarkAccessibleSelected";

// One tab of the switcher: no widget of its own, so an interface of its own.
class SegmentTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentTabAccessible(QuickCardSegmentedControl &control, QuickCardTab tab)
        : m_control(&control)
        , m_tab(tab)
    {
    }

    bool isValid() const override { return m_control; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QuickCardSegmentedControl::label(m_tab) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_control)
            return {};
        const QRect local = m_control->tabRect(m_tab).toAlignedRect();
        return {m_control->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_control)
            return state;
        state.selectable = true;
        state.selected = m_control->props().selectedTab == m_tab;
        state.focusable = m_control->focusPolicy() != Qt::NoFocus;
        // The switcher is one stop of the Tab chain: while it has the focus, the tab shown has it.
        state.focused = state.selected && m_control->hasFocus();
        state.invisible = !m_control->isVisible();
        state.disabled = !m_control->props().interactive;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_control && m_control->props().interactive)
            m_control->select(m_tab);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QuickCardSegmentedControl> m_control;
    QuickCardTab m_tab;
};

class SegmentedControlAccessible final : public QAccessibleWidget {
public:
    explicit SegmentedControlAccessible(QuickCardSegmentedControl *control)
        : QAccessibleWidget(control, QAccessible::PageTabList)
    {
    }

    ~SegmentedControlAccessible() override
    {
        for (const QAccessible::Id id : m_tabIds) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(allQuickCardTabs.size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id &id = m_tabIds[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new SegmentTabAccessible(
                *static_cast<QuickCardSegmentedControl *>(widget()), allQuickCardTabs[std::size_t(index)]));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            if (m_tabIds[std::size_t(index)] && QAccessible::accessibleInterface(m_tabIds[std::size_t(index)]) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *tab = child(index);
            if (tab && tab->rect().contains(x, y))
                return tab;
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QCoreApplication::translate("QuickCard", "Item kinds");
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!widget()->hasFocus())
            return nullptr;
        const auto *control = static_cast<const QuickCardSegmentedControl *>(widget());
        const auto at = std::find(allQuickCardTabs.begin(), allQuickCardTabs.end(), control->props().selectedTab);
        return at == allQuickCardTabs.end() ? nullptr : child(int(at - allQuickCardTabs.begin()));
    }

private:
    mutable std::array<QAccessible::Id, 4> m_tabIds{};
};

class ToggleSwitchAccessible final : public QAccessibleWidget {
public:
    explicit ToggleSwitchAccessible(ToggleSwitch *toggle)
        : QAccessibleWidget(toggle, QAccessible::CheckBox)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<ToggleSwitch *>(widget())->props().isOn;
        return state;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        auto *toggle = static_cast<ToggleSwitch *>(widget());
        if (name == toggleAction() && toggle->isEnabled())
            toggle->click();
    }
};

class ItemRowAccessible final : public QAccessibleWidget {
public:
    explicit ItemRowAccessible(OverlayItemRow *row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *row = static_cast<OverlayItemRow *>(widget());
        switch (t) {
        case QAccessible::Name: return ItemRowText::primaryText(row->props().item);
        // The age as it is when asked, not as it was drawn: a row may stay open for minutes.
        case QAccessible::Description: return ItemRowText::metadataText(row->props().item, row->nowForReader());
        default: return QAccessibleWidget::text(t);
        }
    }
    // A task is done or open as a check box is checked or not, and read as one: readers tell the
    // state of a check box as it turns, and Qt before 6.5 does not pass "checkable" on for others.
    QAccessible::Role role() const override
    {
        return static_cast<OverlayItemRow *>(widget())->props().item.type == NoteType::task ? QAccessible::CheckBox
                                                                                              : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const NoteRecord &item = static_cast<OverlayItemRow *>(widget())->props().item;
        if (item.type == NoteType::task) {
            state.checkable = true;
            state.checked = item.completed;
        }
        return state;
    }
    QStringList actionNames() const override
    {
        const auto *row = static_cast<OverlayItemRow *>(widget());
        QStringList names{pressAction()};
        if (row->props().item.type == NoteType::task)
            names.append(toggleAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        auto *row = static_cast<OverlayItemRow *>(widget());
        if (name == pressAction())
            row->activate(false);
        else if (name == toggleAction())
            row->activate(true);
    }
};

// What the expanded card paints besides its header, in the order it is seen: its text, the buttons
// of its action row ("Edit", "Pin"...), then its options menu. No widgets of their own, so
// interfaces of their own; a reader reviewing the card line by line meets them there.
class CardPartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardPartAccessible(ExpandedItemCard &card, qsizetype index)
        : m_card(&card)
        , m_index(index)
    {
    }

    // The parts shown now: none while the card edits (its editor stands there).
    static qsizetype partCount(const ExpandedItemCard &card)
    {
        return card.editor() ? 0 : card.cardLayout().buttons.size() + 2;
    }

    bool isValid() const override { return m_card && m_index < partCount(*m_card); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_card ? m_card->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_card); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        if (isText()) {
            QString text = ItemRowText::primaryText(m_card->props().item);
            if (const auto secondary = ExpandedItemCardText::secondaryText(m_card->props().item, m_card->props().attachment))
                text += QLatin1Char('\n') + *secondary;
            return text;
        }
        return isMenu() ? Symbols::spokenName(SymbolName::ellipsis) : button().button.title;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const ExpandedItemCardLayout &layout = m_card->cardLayout();
        const QRectF frame = isText() ? layout.content : isMenu() ? layout.more : button().frame;
        // Where the card draws it: mirrored right to left.
        const QRect local = Mirror(m_card->isRightToLeft(), m_card->width()).place(frame).toAlignedRect();
        return {m_card->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override
    {
        return isText() ? QAccessible::StaticText : isMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !m_card->isVisible();
        state.hasPopup = isMenu();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface && !isText() ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (isText())
            return {};
        return {isMenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (isValid() && actionNames().contains(name))
            m_card->pressActionButton(m_index - 1);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isText() const { return m_index == 0; }
    bool isMenu() const { return m_card && m_index == partCount(*m_card) - 1; }
    const ExpandedItemCardLayout::Button &button() const { return m_card->cardLayout().buttons[m_index - 1]; }

    QPointer<ExpandedItemCard> m_card;
    qsizetype m_index;
};

class ExpandedItemCardAccessible final : public QAccessibleWidget {
public:
    explicit ExpandedItemCardAccessible(ExpandedItemCard *card)
        : QAccessibleWidget(card, QAccessible::ListItem)
    {
    }

    ~ExpandedItemCardAccessible() override
    {
        for (const QAccessible::Id id : m_buttonIds) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    // The widgets it holds (the editor while editing), then what it paints.
    int childCount() const override { return QAccessibleWidget::childCount() + paintedCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const qsizetype painted = index - widgets;
        if (painted >= paintedCount())
            return nullptr;
        if (painted >= m_buttonIds.size())
            m_buttonIds.resize(painted + 1);
        QAccessible::Id &id = m_buttonIds[painted];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CardPartAccessible(*static_cast<ExpandedItemCard *>(widget()), painted));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype painted = 0; painted < qMin<qsizetype>(m_buttonIds.size(), paintedCount()); ++painted) {
            if (m_buttonIds[painted] && QAccessible::accessibleInterface(m_buttonIds[painted]) == child)
                return QAccessibleWidget::childCount() + int(painted);
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = QAccessibleWidget::childCount(); index < childCount(); ++index) {
            QAccessibleInterface *button = child(index);
            if (button && button->rect().contains(x, y))
                return button;
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *card = static_cast<ExpandedItemCard *>(widget());
        if (t != QAccessible::Description)
            return QAccessibleWidget::text(t);
        // What the card draws around its text: its kind, a link's domain or an image's size, its age.
        const NoteRecord &item = card->props().item;
        QStringList facts{ExpandedItemCardText::kindLabel(item)};
        if (const auto secondary = ExpandedItemCardText::secondaryText(item, card->props().attachment))
            facts.append(*secondary);
        facts.append(RelativeAgeFormatter::text(item.updatedAt, card->nowForReader()));
        return facts.join(UiWords::factSeparator);
    }
    // A task reads as a check box, as a card row's does.
    QAccessible::Role role() const override
    {
        return static_cast<ExpandedItemCard *>(widget())->props().item.type == NoteType::task ? QAccessible::CheckBox
                                                                                                : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const NoteRecord &item = static_cast<ExpandedItemCard *>(widget())->props().item;
        if (item.type == NoteType::task) {
            state.checkable = true;
            state.checked = item.completed;
        }
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (static_cast<ExpandedItemCard *>(widget())->props().item.type == NoteType::task)
            names.append(toggleAction());
        names.append(showMenuAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        auto *card = static_cast<ExpandedItemCard *>(widget());
        if (name == pressAction())
            card->activate(false);
        else if (name == toggleAction())
            card->activate(true);
        else if (name == showMenuAction()) {
            // Every action of the card, the painted buttons' among them, as the Menu key lists them.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, card->rect().center(), card->mapToGlobal(card->rect().center()));
            QCoreApplication::sendEvent(card, &menu);
        }
    }

private:
    int paintedCount() const
    {
        return int(CardPartAccessible::partCount(*static_cast<ExpandedItemCard *>(widget())));
    }

    mutable QList<QAccessible::Id> m_buttonIds;
};

// A capsule that is only a label (a status badge, a shortcut shown): read as text, not a button.
class LabelCapsuleAccessible final : public QAccessibleWidget {
public:
    explicit LabelCapsuleAccessible(CapsuleButton *capsule)
        : QAccessibleWidget(capsule, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<CapsuleButton *>(widget())->props().text;
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

// A painted label read as its text, a heading, a named group or a page tab: whatever the widget
// was marked as (a TextLabel unmarked is text).
class MarkedAccessible final : public QAccessibleWidget {
public:
    MarkedAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *label = qobject_cast<const TextLabel *>(widget()))
                return label->props().text;
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
                return button->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::PageTab) {
            state.selectable = true;
            state.selected = widget()->property(selectedProperty).toBool();
        } else if (role() == QAccessible::RadioButton) {
            state.checkable = true;
            state.checked = widget()->property(selectedProperty).toBool();
        } else if (role() == QAccessible::AlertMessage || role() == QAccessible::Notification) {
            state.focusable = false;
        } else if (role() == QAccessible::Graphic) {
            state.invisible = true;
            state.focusable = false;
        }
        return state;
    }
    // A decorative picture hides what it is made of.
    int childCount() const override { return role() == QAccessible::Graphic ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return role() == QAccessible::Graphic ? nullptr : QAccessibleWidget::child(index);
    }
    QStringList actionNames() const override
    {
        return qobject_cast<const QAbstractButton *>(widget()) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (button && name == pressAction() && button->isEnabled())
            button->click();
    }
};

void notifySelected(QAccessibleInterface *tab, bool selected)
{
    if (!tab)
        return;
    QAccessibleEvent event(tab, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&event);
}

void mark(QWidget *widget, QAccessible::Role role)
{
    AccessibleControls::install();
    if (!widget || widget->property(roleProperty).toInt() == int(role))
        return;
    widget->setProperty(roleProperty, int(role));
    // The widget may have been described already (Qt describes a button as its text is set): that
    // description is dropped, so that the next question gets the marked one.
    if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(widget); described && described->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The widgets, drawn as nothing, a window's announcements are shown on: a few in turn, so that a
// sentence said right after another does not rename the first before a reader has read it.
const QString announcerName = QStringLiteral("Announcer");
constexpr int announcerCount = 3;

// Hides a window's announcers as the window hides: a child left shown would show again with the
// window, and a reader would read its last sentence again at every opening.
class AnnouncerHider final : public QObject {
public:
    explicit AnnouncerHider(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == parent()) {
            for (QWidget *announcer : static_cast<QWidget *>(watched)->findChildren<QWidget *>(announcerName, Qt::FindDirectChildrenOnly))
                announcer->hide();
        }
        return false;
    }
};

QWidget *nextAnnouncer(QWidget *window)
{
    const QList<QWidget *> made = window->findChildren<QWidget *>(announcerName, Qt::FindDirectChildrenOnly);
    if (made.isEmpty())
        new AnnouncerHider(window);
    if (made.size() < announcerCount) {
        auto *announcer = new QWidget(window);
        announcer->setObjectName(announcerName);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setGeometry(0, 0, 1, 1);
        announcer->setProperty("tallowmarkAnnouncerTurn", 0);
        mark(announcer, QAccessible::Notification);
        return announcer;
    }
    // The one whose sentence is the oldest.
    return *std::ranges::min_element(made, {}, [](QWidget *each) { return each->property("tallowmarkAnnouncerTurn").toInt(); });
}
#endif

QAccessibleInterface *describe(const QString &, QObject *object)
{
    if (object && object->isWidgetType()) {
        const QVariant marked = object->property(roleProperty);
        if (marked.isValid())
            return new MarkedAccessible(static_cast<QWidget *>(object), QAccessible::Role(marked.toInt()));
        if (auto *label = qobject_cast<TextLabel *>(object))
            return new MarkedAccessible(label, QAccessible::StaticText);
    }
    if (auto *capsule = qobject_cast<CapsuleButton *>(object); capsule && !capsule->props().interactive)
        return new LabelCapsuleAccessible(capsule);
    if (auto *control = qobject_cast<QuickCardSegmentedControl *>(object))
        return new SegmentedControlAccessible(control);
    if (auto *toggle = qobject_cast<ToggleSwitch *>(object))
        return new ToggleSwitchAccessible(toggle);
    if (auto *row = qobject_cast<OverlayItemRow *>(object))
        return new ItemRowAccessible(row);
    if (auto *card = qobject_cast<ExpandedItemCard *>(object))
        return new ExpandedItemCardAccessible(card);
    return nullptr;
}

} // namespace

void AccessibleControls::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&describe);
}

void AccessibleControls::markHeading(QWidget *widget)
{
    mark(widget, QAccessible::Heading);
}

void AccessibleControls::markText(QWidget *widget)
{
    mark(widget, QAccessible::StaticText);
}

void AccessibleControls::markGroup(QWidget *widget, const QString &name)
{
    mark(widget, QAccessible::Grouping);
    if (widget && widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void AccessibleControls::markPageTab(QAbstractButton *button, bool selected)
{
    mark(button, QAccessible::PageTab);
    if (!button || button->property(selectedProperty).toBool() == selected)
        return;
    button->setProperty(selectedProperty, selected);
    // Told as a selection: the bridge passes a change of the selected state on only this way.
    notifySelected(QAccessible::queryAccessibleInterface(button), selected);
}

void AccessibleControls::markPageTabList(QWidget *widget, const QString &name)
{
    mark(widget, QAccessible::PageTabList);
    if (widget && widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void AccessibleControls::markChoice(QAbstractButton *button, bool chosen)
{
    mark(button, QAccessible::RadioButton);
    if (!button || (button->property(selectedProperty).isValid() && button->property(selectedProperty).toBool() == chosen))
        return;
    const bool told = button->property(selectedProperty).isValid();
    button->setProperty(selectedProperty, chosen);
    if (!told)
        return;
    // The choice left is told at once, the choice taken after the turn: readers keep only the latest
    // change of a kind in a burst (Orca drops the earlier ones), and the latest must be the new choice
    // whichever order its group was marked in.
    if (!chosen)
        notifyCheckedChanged(button);
    else
        QMetaObject::invokeMethod(button, [button] { notifyCheckedChanged(button); }, Qt::QueuedConnection);
}

void AccessibleControls::notifyCheckedChanged(QWidget *widget)
{
    if (!widget)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleControls::notifySelectedTabChanged(QWidget *tabSwitcher, int previousIndex, int index)
{
    if (!tabSwitcher)
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(tabSwitcher);
    if (!list)
        return;
    if (previousIndex != index) {
        notifySelected(list->child(previousIndex), false);
        notifySelected(list->child(index), true);
    }
    if (QAccessibleInterface *tab = list->child(index); tab && tabSwitcher->hasFocus()) {
        QAccessibleEvent focus(tab, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void AccessibleControls::markAlert(QWidget *widget)
{
    mark(widget, QAccessible::AlertMessage);
}

void AccessibleControls::markDecorative(QWidget *widget)
{
    mark(widget, QAccessible::Graphic);
}

void AccessibleControls::announce(QWidget *source, const QString &text)
{
    if (!source || text.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(source, text);
    QAccessible::updateAccessibility(&said);
#else
    QWidget *window = source->window();
    QWidget *announcer = nextAnnouncer(window);
    static int turns = 0;
    announcer->setProperty("tallowmarkAnnouncerTurn", ++turns);
    // Readers speak a notification when it shows: hidden first, so that the same sentence said
    // again is told again.
    announcer->setAccessibleName(text);
    announcer->hide();
    announcer->show();
    announcer->lower();
#endif
}

} // namespace tallowmark
