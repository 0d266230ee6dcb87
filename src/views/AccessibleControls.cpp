#include "views/AccessibleControls.h"

#include "platform/AccessibleShowing.h"

#include "views/CapsuleButton.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemCardText.h"
#include "views/ItemRowText.h"
#include "views/Mirror.h"
#include "views/OverlayItemRow.h"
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
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <array>

namespace tallowmark {

namespace {

const char *const roleProperty = "tallowmarkAccessibleRole";
const char *const selectedProperty = "tallowmarkAccessibleSelected";
// Set on a picture read by its name (markPicture); an image without it is decorative.
const char *const namedPictureProperty = "tallowmarkNamedPicture";

// A widget's painted choices (markPaintedChoices), kept beside the widget for its descriptions.
class ChoiceList final : public QObject {
public:
    ChoiceList(QWidget &widget, AccessibleControls::PaintedChoices choices)
        : QObject(&widget)
        , choices(std::move(choices))
    {
    }

    static ChoiceList *of(const QObject *widget)
    {
        if (!widget)
            return nullptr;
        for (QObject *child : widget->children()) {
            if (auto *found = dynamic_cast<ChoiceList *>(child))
                return found;
        }
        return nullptr;
    }

    AccessibleControls::PaintedChoices choices;
};

// One painted choice: no widget of its own, so an interface of its own.
class ChoiceAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChoiceAccessible(QWidget &widget, int index)
        : m_widget(&widget)
        , m_index(index)
    {
    }

    bool isValid() const override { return list() && m_index < list()->choices.count; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_widget); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? list()->choices.name(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = list()->choices.rect(m_index).toAlignedRect();
        return {m_widget->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return tabs() ? QAccessible::PageTab : QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool chosen = list()->choices.chosen() == m_index;
        if (tabs()) {
            state.selectable = true;
            state.selected = chosen;
        } else {
            state.checkable = true;
            state.checked = chosen;
        }
        state.focusable = m_widget->focusPolicy() != Qt::NoFocus;
        // The widget is one stop of the Tab chain: while it has the keyboard, the choice that holds has it.
        state.focused = chosen && m_widget->hasFocus();
        state.invisible = !m_widget->isVisible();
        state.disabled = !m_widget->isEnabled() || m_widget->testAttribute(Qt::WA_TransparentForMouseEvents);
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && !state().disabled && list()->choices.choose)
            list()->choices.choose(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    ChoiceList *list() const { return ChoiceList::of(m_widget); }
    bool tabs() const { return isValid() && list()->choices.kind == AccessibleControls::PaintedChoices::Kind::tabs; }

    QPointer<QWidget> m_widget;
    int m_index;
};

// The widget that paints the choices: their tab list or their group.
class ChoiceGroupAccessible final : public QAccessibleWidget {
public:
    ChoiceGroupAccessible(QWidget *widget, const AccessibleControls::PaintedChoices &choices)
        : QAccessibleWidget(widget, choices.kind == AccessibleControls::PaintedChoices::Kind::tabs ? QAccessible::PageTabList
                                                                                                   : QAccessible::Grouping)
    {
    }

    ~ChoiceGroupAccessible() override
    {
        for (const QAccessible::Id id : m_choiceIds) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override
    {
        const ChoiceList *list = ChoiceList::of(widget());
        return list ? list->choices.count : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index >= m_choiceIds.size())
            m_choiceIds.resize(index + 1);
        QAccessible::Id &id = m_choiceIds[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new ChoiceAccessible(*widget(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < int(m_choiceIds.size()); ++index) {
            if (m_choiceIds[index] && QAccessible::accessibleInterface(m_choiceIds[index]) == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index) {
            QAccessibleInterface *choice = child(index);
            if (choice && choice->rect().contains(x, y))
                return choice;
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const ChoiceList *list = ChoiceList::of(widget()); list && list->choices.groupName)
                return list->choices.groupName();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface *focusChild() const override
    {
        const ChoiceList *list = ChoiceList::of(widget());
        return list && widget()->hasFocus() ? child(list->choices.chosen()) : nullptr;
    }

private:
    mutable QList<QAccessible::Id> m_choiceIds;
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
        case QAccessible::Description:
            return ItemRowText::readerFacts(row->props().item, row->showsImage(), row->nowForReader());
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
        : m_widget(&card)
        , m_index(index)
    {
    }

    // The parts shown now: none while the card edits (its editor stands there).
    static qsizetype partCount(const ExpandedItemCard &card)
    {
        return card.editor() ? 0 : card.cardLayout().buttons.size() + 2;
    }

    bool isValid() const override { return card() && m_index < partCount(*card()); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_widget); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        if (isText()) {
            QString text = ItemRowText::primaryText(card()->props().item);
            if (const auto secondary = ExpandedItemCardText::secondaryText(card()->props().item, card()->props().attachment))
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
        const ExpandedItemCardLayout &layout = card()->cardLayout();
        const QRectF frame = isText() ? layout.content : isMenu() ? layout.more : button().frame;
        // Where the card draws it: mirrored right to left.
        const QRect local = Mirror(m_widget->isRightToLeft(), m_widget->width()).place(frame).toAlignedRect();
        return {m_widget->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override
    {
        return isText() ? QAccessible::StaticText : isMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !m_widget->isVisible();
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
            card()->pressActionButton(m_index - 1);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The card while it is whole. Its interface deletes its parts as the card is taken down, the
    // card's own members already gone, and Qt 6.11 tells a listening reader of each, its bridge
    // asking the part whether it is valid: from its destructor on the card is a bare QWidget.
    ExpandedItemCard *card() const { return qobject_cast<ExpandedItemCard *>(m_widget.data()); }
    bool isText() const { return m_index == 0; }
    bool isMenu() const { return card() && m_index == partCount(*card()) - 1; }
    const ExpandedItemCardLayout::Button &button() const { return card()->cardLayout().buttons[m_index - 1]; }

    QPointer<QWidget> m_widget;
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
        // What the card draws around its text: its kind, a link's domain or an image's size, its age,
        // and the states it paints.
        const NoteRecord &item = card->props().item;
        QStringList facts{ExpandedItemCardText::kindLabel(item)};
        if (const auto secondary = ExpandedItemCardText::secondaryText(item, card->props().attachment))
            facts.append(*secondary);
        facts.append(RelativeAgeFormatter::text(item.updatedAt, card->nowForReader()));
        facts += ItemRowText::paintedStates(item);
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
        } else if (role() == QAccessible::Graphic && !widget()->property(namedPictureProperty).toBool()) {
            state.invisible = true;
            state.focusable = false;
        }
        return state;
    }
    // A picture hides what it is made of.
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
        // Clear of the window's edge: shown, so that a reader says it, but never met in a review of
        // the window (Orca's flat review reads what touches it), where old sentences would be read.
        announcer->setGeometry(-4, -4, 1, 1);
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
    if (const ChoiceList *choices = ChoiceList::of(object))
        return new ChoiceGroupAccessible(static_cast<QWidget *>(object), choices->choices);
    if (auto *toggle = qobject_cast<ToggleSwitch *>(object))
        return new ToggleSwitchAccessible(toggle);
    if (auto *row = qobject_cast<OverlayItemRow *>(object))
        return new ItemRowAccessible(row);
    if (auto *card = qobject_cast<ExpandedItemCard *>(object))
        return new ExpandedItemCardAccessible(card);
    return nullptr;
}

// While a reader listens, each widget shown is told visible as well as showing (AccessibleShowing).
class ShownWidgets final : public QObject, public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            AccessibleShowing::tellVisible(watched);
        return false;
    }
};

} // namespace

void AccessibleControls::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&describe);
    static ShownWidgets shown;
    QAccessible::installActivationObserver(&shown);
    shown.accessibilityActiveChanged(QAccessible::isActive());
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

void AccessibleControls::markPaintedChoices(QWidget *widget, PaintedChoices choices)
{
    install();
    if (!widget || ChoiceList::of(widget))
        return;
    new ChoiceList(*widget, std::move(choices));
    // A reader may have asked about the widget already: that description is dropped, so that the
    // next question gets this one.
    if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(widget);
        described && !dynamic_cast<ChoiceGroupAccessible *>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void AccessibleControls::notifyChoiceChanged(QWidget *widget, int previousIndex, int index)
{
    const ChoiceList *list = ChoiceList::of(widget);
    QAccessibleInterface *group = list ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!group)
        return;
    if (previousIndex != index) {
        for (const int changed : {previousIndex, index}) {
            QAccessibleInterface *choice = group->child(changed);
            if (!choice)
                continue;
            // A tab's change is told as a selection, a radio button's as its checked state: the bridge
            // passes a change on only so.
            if (list->choices.kind == PaintedChoices::Kind::tabs) {
                notifySelected(choice, changed == index);
            } else {
                QAccessible::State checked;
                checked.checked = true;
                QAccessibleStateChangeEvent event(choice, checked);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    if (QAccessibleInterface *choice = group->child(index); choice && widget->hasFocus()) {
        QAccessibleEvent focus(choice, QAccessible::Focus);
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

void AccessibleControls::markPicture(QWidget *widget, const QString &name)
{
    if (!widget)
        return;
    widget->setProperty(namedPictureProperty, true);
    mark(widget, QAccessible::Graphic);
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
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
