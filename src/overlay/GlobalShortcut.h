#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

namespace tallowmark {

class UserDefaults;

// A key press as the shortcut recorder hands it over: the key by its place on the keyboard (a macOS
// virtual key code, see KeyCodeTable), the modifiers held in Qt's words, and the key's characters
// without modifiers (empty for keys that type nothing).
struct RecordedKeyEvent {
    quint32 keyCode = 0;
    Qt::KeyboardModifiers modifiers;
    QString charactersIgnoringModifiers;
};

// One desktop-wide key combination, in the form stored and shared with the macOS product: macOS key
// code, Carbon modifier bits, the key as a menu key equivalent and its shown name. Ctrl stands for
// command, Alt for option, Super for control, Shift for shift.
struct GlobalShortcut {
    static constexpr quint32 commandModifier = 0x100;
    static constexpr quint32 shiftModifier = 0x200;
    static constexpr quint32 optionModifier = 0x800;
    static constexpr quint32 controlModifier = 0x1000;

    quint32 keyCode = 49;
    quint32 carbonModifiers = commandModifier | shiftModifier;
    QString keyEquivalent = QStringLiteral(" ");
    QString keyDisplay = QStringLiteral("Space");

    bool operator==(const GlobalShortcut &) const = default;

    // Stored as a JSON object of the four fields, kept as a data value under storageKey(); the former
    // product kept the same document under formerStorageKey().
    static QString storageKey();
    static QString formerStorageKey();

    QByteArray toJson() const;
    // All four fields with their JSON types are required. Any combination is read as stored, also
    // one without Ctrl, Alt or Super (see takesAKeyFromEveryApp()).
    static std::optional<GlobalShortcut> fromJson(const QByteArray &json);

    // Without Ctrl, Alt or Super (Shift alone does not count), taken for the whole desktop, the key
    // would no longer reach any other app: F5 would reload no page, Shift+A type no capital A. The
    // recorder never records one; only a hand-edited or former product's setting holds it.
    bool takesAKeyFromEveryApp() const;

    // The stored value, taking over the former product's first; the default when none is readable.
    static GlobalShortcut load(UserDefaults &userDefaults);
    void store(UserDefaults &userDefaults) const;

    // A recorded key press as a shortcut. Escape records nothing; a press without Ctrl, Alt or Super
    // records nothing and calls beep.
    static std::optional<GlobalShortcut> from(const RecordedKeyEvent &event, const std::function<void()> &beep);
    static quint32 carbonModifiersFrom(Qt::KeyboardModifiers modifiers);
    static QString keyEquivalentFor(const RecordedKeyEvent &event);
    static QString keyDisplayFor(const RecordedKeyEvent &event);
    // The fixed names of keys that type nothing readable, by key code, as stored.
    static std::optional<QString> keyDisplayName(quint32 keyCode);

    // The shown form in Linux words: "Ctrl+Shift+" and "Ctrl+Shift+Space".
    QString modifierDisplayString() const;
    QString displayString() const;
    // The same combination for menus; empty when Qt has no key for it.
    QKeySequence keySequence() const;
};

} // namespace tallowmark

Q_DECLARE_METATYPE(tallowmark::GlobalShortcut)
