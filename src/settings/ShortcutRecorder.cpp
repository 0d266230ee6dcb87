#include "settings/ShortcutRecorder.h"

#include "platform/KeyCodeTable.h"

#include <QKeyEvent>

namespace tallowmark::ShortcutRecorder {

namespace {

constexpr quint32 escapeKeyCode = 53;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// The key's own character: Qt names a printable key by its character, shifted but without Ctrl.
QString charactersOf(const QKeyEvent &event)
{
    const int key = event.key();
    if (key <= 0 || key >= Qt::Key_Escape)
        return {};
    const char32_t codePoint = char32_t(key);
    const QString text = QString::fromUcs4(&codePoint, 1);
    return text.at(0).isPrint() ? text : QString();
}

} // namespace

std::optional<RecordedKeyEvent> recordedKeyEvent(const QKeyEvent &event)
{
    const std::optional<quint32> keyCode = KeyCodeTable::macKeyCodeFromXKeyCode(event.nativeScanCode());
    if (!keyCode)
        return std::nullopt;
    return RecordedKeyEvent{*keyCode, event.modifiers(), charactersOf(event)};
}

Result handle(const QKeyEvent &event, bool recording, const std::function<void()> &beep)
{
    if (!recording || event.isAutoRepeat() || isModifierKey(event.key()))
        return {};
    const std::optional<RecordedKeyEvent> press = recordedKeyEvent(event);
    if (event.key() == Qt::Key_Escape || (press && press->keyCode == escapeKeyCode))
        return {Outcome::cancelled, std::nullopt};
    if (!press) {
        if (beep)
            beep();
        return {Outcome::refused, std::nullopt};
    }
    if (std::optional<GlobalShortcut> shortcut = GlobalShortcut::from(*press, beep))
        return {Outcome::recorded, std::move(shortcut)};
    return {Outcome::refused, std::nullopt};
}

} // namespace tallowmark::ShortcutRecorder
