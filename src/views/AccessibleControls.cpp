#include "views/AccessibleControls.h"

#include "views/CapsuleButton.h"
#include "views/ItemRowText.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>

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
            return QStringLiteral("Item kinds");
        return QAccessibleWidget::text(t);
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
        case QAccessible::Description:
            return ItemRowText::metadataText(row->props().item, row->props().now.isValid()
                                                                    ? row->props().now
                                                                    : QDateTime::currentDateTimeUtc());
        default: return QAccessibleWidget::text(t);
        }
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
        }
        return state;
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

void mark(QWidget *widget, QAccessible::Role role)
{
    AccessibleControls::install();
    if (!widget || widget->property(roleProperty).toInt() == int(role))
        return;
    widget->setProperty(roleProperty, int(role));
    // A screen reader may have asked about the widget already (its text set, a child added): the
    // description it got is dropped, so that the next question gets the marked one.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(widget);
            described && described->role() != role)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    }
}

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
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(button, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleControls::markPageTabList(QWidget *widget, const QString &name)
{
    mark(widget, QAccessible::PageTabList);
    if (widget && widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

} // namespace tallowmark
