#include "overlay/GlobalShortcut.h"

#include "overlay/StoredJson.h"
#include "platform/UserDefaults.h"
#include "store/LegacyProductMigration.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <limits>
#include <utility>

namespace tallowmark {

namespace {

const QLatin1String keyCodeKey("keyCode");
const QLatin1String carbonModifiersKey("carbonModifiers");
const QLatin1String keyEquivalentKey("keyEquivalent");
const QLatin1String keyDisplayKey("keyDisplay");

constexpr quint32 escapeKeyCode = 53;

// Carbon bit and the Qt modifier that stands for it here.
constexpr std::array<std::pair<quint32, Qt::KeyboardModifier>, 4> modifierPairs{{
    {GlobalShortcut::commandModifier, Qt::ControlModifier},
    {GlobalShortcut::shiftModifier, Qt::ShiftModifier},
    {GlobalShortcut::optionModifier, Qt::AltModifier},
    {GlobalShortcut::controlModifier, Qt::MetaModifier},
}};

struct NamedKey {
    quint32 keyCode;
    const char16_t *name;
};

// As stored, so a shortcut reads the same on both systems.
constexpr std::array<NamedKey, 27> keyDisplayNames{{
    {36, u"Return"}, {48, u"Tab"}, {49, u"Space"}, {51, u"Delete"}, {53, u"Esc"},
    {96, u"F5"}, {97, u"F6"}, {98, u"F7"}, {99, u"F3"}, {100, u"F8"}, {101, u"F9"}, {103, u"F11"},
    {109, u"F10"}, {111, u"F12"}, {114, u"Help"}, {115, u"Home"}, {116, u"Page Up"},
    {117, u"Forward Delete"}, {118, u"F4"}, {119, u"End"}, {120, u"F2"}, {121, u"Page Down"},
    {122, u"F1"}, {123, u"\u2190"}, {124, u"\u2192"}, {125, u"\u2193"}, {126, u"\u2191"},
}};

// The keys whose macOS names a PC keyboard labels otherwise.
constexpr std::array<NamedKey, 3> linuxKeyNames{{
    {51, u"Backspace"}, {114, u"Insert"}, {117, u"Delete"},
}};

constexpr auto qtKeys = std::to_array<std::pair<quint32, Qt::Key>>({
    {36, Qt::Key_Return}, {48, Qt::Key_Tab}, {49, Qt::Key_Space}, {51, Qt::Key_Backspace},
    {53, Qt::Key_Escape}, {76, Qt::Key_Enter}, {96, Qt::Key_F5}, {97, Qt::Key_F6}, {98, Qt::Key_F7},
    {99, Qt::Key_F3}, {100, Qt::Key_F8}, {101, Qt::Key_F9}, {103, Qt::Key_F11}, {105, Qt::Key_F13},
    {106, Qt::Key_F16}, {107, Qt::Key_F14}, {109, Qt::Key_F10}, {111, Qt::Key_F12}, {113, Qt::Key_F15},
    {114, Qt::Key_Insert}, {115, Qt::Key_Home}, {116, Qt::Key_PageUp}, {117, Qt::Key_Delete},
    {118, Qt::Key_F4}, {119, Qt::Key_End}, {120, Qt::Key_F2}, {121, Qt::Key_PageDown}, {122, Qt::Key_F1},
    {123, Qt::Key_Left}, {124, Qt::Key_Right}, {125, Qt::Key_Down}, {126, Qt::Key_Up},
});

template <std::size_t Count>
std::optional<QString> nameIn(const std::array<NamedKey, Count> &table, quint32 keyCode)
{
    for (const NamedKey &key : table) {
        if (key.keyCode == keyCode)
            return QString::fromUtf16(key.name);
    }
    return std::nullopt;
}

// A key's or modifier's name in the user's language: Qt's own catalogue, whose words a key
// sequence's native text is made of ("Strg+Umschalt+Leertaste").
QString keyWord(const char *english)
{
    return QCoreApplication::translate("QShortcut", english);
}

std::optional<quint32> unsigned32(const QJsonValue &value)
{
    const std::optional<qint64> whole = StoredJson::wholeNumber(value);
    if (!whole || *whole < 0 || *whole > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return quint32(*whole);
}

} // namespace

QString GlobalShortcut::storageKey()
{
    return QStringLiteral("tallowmark.globalShortcut");
}

QString GlobalShortcut::formerStorageKey()
{
    return LegacyProductMigration::globalShortcutKey();
}

QByteArray GlobalShortcut::toJson() const
{
    const QJsonObject object{
        {keyCodeKey, qint64(keyCode)},
        {carbonModifiersKey, qint64(carbonModifiers)},
        {keyEquivalentKey, keyEquivalent},
        {keyDisplayKey, keyDisplay},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<GlobalShortcut> GlobalShortcut::fromJson(const QByteArray &json)
{
    const std::optional<QJsonObject> object = StoredJson::object(json);
    if (!object)
        return std::nullopt;
    const std::optional<quint32> code = unsigned32(object->value(keyCodeKey));
    const std::optional<quint32> modifiers = unsigned32(object->value(carbonModifiersKey));
    const QJsonValue equivalent = object->value(keyEquivalentKey);
    const QJsonValue display = object->value(keyDisplayKey);
    if (!code || !modifiers || !equivalent.isString() || !display.isString())
        return std::nullopt;
    return GlobalShortcut{*code, *modifiers, equivalent.toString(), display.toString()};
}

bool GlobalShortcut::takesAKeyFromEveryApp() const
{
    return (carbonModifiers & (commandModifier | optionModifier | controlModifier)) == 0;
}

GlobalShortcut GlobalShortcut::load(UserDefaults &userDefaults)
{
    return StoredJson::load(userDefaults, storageKey(), formerStorageKey(), &GlobalShortcut::fromJson, GlobalShortcut{});
}

void GlobalShortcut::store(UserDefaults &userDefaults) const
{
    userDefaults.setData(storageKey(), toJson());
}

std::optional<GlobalShortcut> GlobalShortcut::from(const RecordedKeyEvent &event, const std::function<void()> &beep)
{
    if (event.keyCode == escapeKeyCode)
        return std::nullopt;
    GlobalShortcut shortcut{event.keyCode, carbonModifiersFrom(event.modifiers), keyEquivalentFor(event), keyDisplayFor(event)};
    if (shortcut.takesAKeyFromEveryApp()) {
        if (beep)
            beep();
        return std::nullopt;
    }
    return shortcut;
}

quint32 GlobalShortcut::carbonModifiersFrom(Qt::KeyboardModifiers modifiers)
{
    quint32 bits = 0;
    for (const auto &[carbon, qt] : modifierPairs) {
        if (modifiers & qt)
            bits |= carbon;
    }
    return bits;
}

QString GlobalShortcut::keyEquivalentFor(const RecordedKeyEvent &event)
{
    switch (event.keyCode) {
    case 36: return QStringLiteral("\r");
    case 48: return QStringLiteral("\t");
    case 49: return QStringLiteral(" ");
    case 51: return QString(QChar(0x7f));
    case 53: return QString(QChar(0x1b));
    default: return event.charactersIgnoringModifiers.toLower();
    }
}

QString GlobalShortcut::keyDisplayFor(const RecordedKeyEvent &event)
{
    if (std::optional<QString> name = keyDisplayName(event.keyCode))
        return *name;
    if (!event.charactersIgnoringModifiers.isEmpty())
        return event.charactersIgnoringModifiers.toUpper();
    return QStringLiteral("Key ") + QString::number(event.keyCode);
}

std::optional<QString> GlobalShortcut::keyDisplayName(quint32 keyCode)
{
    return nameIn(keyDisplayNames, keyCode);
}

QString GlobalShortcut::modifierDisplayString() const
{
    QString text;
    if (carbonModifiers & commandModifier)
        text += keyWord("Ctrl") + u'+';
    if (carbonModifiers & shiftModifier)
        text += keyWord("Shift") + u'+';
    if (carbonModifiers & optionModifier)
        text += keyWord("Alt") + u'+';
    if (carbonModifiers & controlModifier)
        text += QStringLiteral("Super+");
    return text;
}

QString GlobalShortcut::displayString() const
{
    QString key = nameIn(linuxKeyNames, keyCode).value_or(keyDisplay);
    // A named key takes the word the user's language has for it, where Qt's catalogue has one
    // ("Leertaste", "Entf"); arrows and letters stay as they are drawn.
    for (const auto &[code, qtKey] : qtKeys) {
        if (code != keyCode || key.size() < 2)
            continue;
        const QString native = QKeySequence(qtKey).toString(QKeySequence::NativeText);
        if (native != QKeySequence(qtKey).toString(QKeySequence::PortableText))
            key = native;
    }
    return modifierDisplayString() + key;
}

QKeySequence GlobalShortcut::keySequence() const
{
    std::optional<Qt::Key> key;
    for (const auto &[code, qtKey] : qtKeys) {
        if (code == keyCode)
            key = qtKey;
    }
    if (!key && keyEquivalent.size() == 1 && keyEquivalent.at(0).isPrint())
        key = Qt::Key(keyEquivalent.at(0).toUpper().unicode());
    if (!key)
        return {};
    Qt::KeyboardModifiers modifiers;
    for (const auto &[carbon, qt] : modifierPairs) {
        if (carbonModifiers & carbon)
            modifiers |= qt;
    }
    return QKeySequence(QKeyCombination(modifiers, *key));
}

} // namespace tallowmark
