#include "overlay/TallowMarkOverlayPanel.h"

#include "store/TallowMarkDiagnostics.h"
#include "views/TextFieldPaste.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMetaMethod>

namespace tallowmark {

namespace {

// The slot of Qt's text widgets (QLineEdit, QTextEdit, QPlainTextEdit) and the action's name in
// the diagnostic line.
struct StandardEdit {
    PanelKeyAction action;
    const char *slot;
    const char *name;
};

constexpr StandardEdit standardEdits[] = {
    {PanelKeyAction::cut, "cut()", "cut:"},
    {PanelKeyAction::copy, "copy()", "copy:"},
    {PanelKeyAction::paste, "paste()", "paste:"},
    {PanelKeyAction::selectAll, "selectAll()", "selectAll:"},
    {PanelKeyAction::undo, "undo()", "undo:"},
    {PanelKeyAction::redo, "redo()", "redo:"},
};

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nil");
    QString text;
    QDebug(&text).nospace().noquote() << widget;
    return text;
}

} // namespace

TallowMarkOverlayPanel::TallowMarkOverlayPanel(PanelWindowSystem &windowSystem, OverlayPanelCallbacks callbacks,
                                               QWidget *parent)
    : FloatingPanel(windowSystem, QStringLiteral("TallowMark"), parent)
    , m_callbacks(std::move(callbacks))
{
    onEscapePressed = m_callbacks.onEscapePressed;
    // A middle click's paste that finds nothing says why on the card's line, as Ctrl+V does.
    TextFieldPaste::shared().setProblemReporter(*this, m_callbacks.onPasteProblem);
}

bool TallowMarkOverlayPanel::performKeyEquivalent(const QKeyEvent &event)
{
    const PanelKeyAction action =
        classifyPanelKey({event.key(), event.modifiers(), windowSystem().isCapsLockOn(event)});
    const auto run = [](const std::function<void()> &callback) {
        if (callback)
            callback();
        return true;
    };
    switch (action) {
    case PanelKeyAction::toggleExpansion: return run(m_callbacks.onToggleExpansionPressed);
    case PanelKeyAction::focusSearch: return run(m_callbacks.onFocusSearchPressed);
    case PanelKeyAction::focusInput: return run(m_callbacks.onFocusInputPressed);
    case PanelKeyAction::openDashboard: return run(m_callbacks.onOpenDashboardPressed);
    case PanelKeyAction::archiveSelected: return run(m_callbacks.onArchiveSelectedPressed);
    case PanelKeyAction::cut:
    case PanelKeyAction::copy:
    case PanelKeyAction::paste:
    case PanelKeyAction::selectAll:
    case PanelKeyAction::undo:
    case PanelKeyAction::redo: return sendStandardEdit(action);
    case PanelKeyAction::none:
    case PanelKeyAction::escape: return false;
    }
    return false;
}

// Like an action sent to the first responder: the focused widget, else the first of its parents
// inside the panel that has the slot, takes it.
bool TallowMarkOverlayPanel::sendStandardEdit(PanelKeyAction action)
{
    const StandardEdit *edit = nullptr;
    for (const StandardEdit &candidate : standardEdits) {
        if (candidate.action == action)
            edit = &candidate;
    }
    if (!edit)
        return false;

    QWidget *responder = focusWidget();
    bool handled = false;
    for (QWidget *target = responder; target; target = target == this ? nullptr : target->parentWidget()) {
        if (action == PanelKeyAction::paste) {
            // Read without waiting for the app that copied; what it gives goes in when it comes.
            if (!TextFieldPaste::isPasteTarget(target))
                continue;
            TextFieldPaste::shared().paste(*target, m_callbacks.onPasteProblem);
            handled = true;
            break;
        }
        const int index = target->metaObject()->indexOfMethod(edit->slot);
        if (index >= 0) {
            handled = target->metaObject()->method(index).invoke(target, Qt::DirectConnection);
            break;
        }
    }
    // A paste with no field to take it is still taken: nothing else in the card pastes.
    if (action == PanelKeyAction::paste)
        handled = true;

    using TallowMarkDiagnostics::boolText;
    TallowMarkDiagnostics::log(QStringLiteral("standard edit selector=") + QLatin1String(edit->name)
                                   + QStringLiteral(" keyWindow=") + boolText(isActiveWindow())
                                   + QStringLiteral(" firstResponder=") + describe(responder)
                                   + QStringLiteral(" handled=") + boolText(handled),
                               QStringLiteral("[TallowMarkPaste]"), m_logger);
    return handled;
}

void TallowMarkOverlayPanel::leaveEvent(QEvent *event)
{
    FloatingPanel::leaveEvent(event);
    m_sincePointerLeft.start();
    // A menu or popover of the card takes the pointer while it is open; the card is still in use.
    if (m_callbacks.onPointerLeft && !QApplication::activePopupWidget())
        m_callbacks.onPointerLeft();
}

// Where the keyboard follows the pointer (sway's focus_follows_mouse, "focus follows mouse" in a
// window manager), the pointer leaving the open card gave the keyboard to the window below, and
// typing went there while the card still looked ready for it. The card keeps the keyboard while it
// is open: a loss that comes with the pointer leaving it, to a window not ours, is taken back. A
// click into another window, or a switch by keyboard, still takes the keyboard away.
void TallowMarkOverlayPanel::didResignKey()
{
    if (!isVisible() || QGuiApplication::focusWindow() || !m_sincePointerLeft.isValid()
        || m_sincePointerLeft.elapsed() > keyboardFollowsPointerWithin.count())
        return;
    m_sincePointerLeft.invalidate();
    TallowMarkDiagnostics::log(QStringLiteral("keyboard followed the pointer off the open card; taken back"),
                               QStringLiteral("[TallowMarkOverlay]"), m_logger);
    // A compositor may only mark the card as asking (sway's default for an activation request); a
    // window shown anew is given the keyboard everywhere.
    makeKeyAndOrderFront(0, [this](bool isKey) {
        if (isKey || !isVisible())
            return;
        orderOut();
        makeKeyAndOrderFront(0);
    });
}

} // namespace tallowmark

#include "moc_TallowMarkOverlayPanel.cpp"
