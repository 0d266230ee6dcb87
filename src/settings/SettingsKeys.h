#pragma once

#include "core/EnumText.h"
#include "platform/UserDefaults.h"
#include "settings/CardStylePreference.h"
#include "settings/ThemePreference.h"

#include <QString>

#include <utility>
#include <vector>

namespace tallowmark {

// A switch kept in user defaults: its key, the former product's key for the same switch, its
// value when nothing is stored, and the one way it is read (the defaults' Bool reading: numbers
// and "yes"/"true" texts count) and written (a Bool).
class BoolSettingsKey {
public:
    constexpr BoolSettingsKey(const char *name, QString (*formerName)(), bool defaultValue = false)
        : m_name(name)
        , m_formerName(formerName)
        , m_default(defaultValue)
    {
    }

    QString name() const { return QString::fromLatin1(m_name); }
    QString formerName() const { return m_formerName(); }

    bool read(const UserDefaults &defaults) const
    {
        return defaults.hasValue(name()) ? defaults.boolValue(name()) : m_default;
    }
    void write(UserDefaults &defaults, bool value) const { defaults.setBool(name(), value); }

private:
    const char *m_name;
    QString (*m_formerName)();
    bool m_default;
};

// A choice kept in user defaults as its stored word. Anything stored that is not the text of a
// case (another word, a number) reads as the default and is left as it is.
template <typename Enum, std::size_t Count>
class ChoiceSettingsKey {
public:
    constexpr ChoiceSettingsKey(const char *name, QString (*formerName)(), Enum defaultValue,
                                const EnumText<Enum, Count> &text)
        : m_name(name)
        , m_formerName(formerName)
        , m_default(defaultValue)
        , m_text(text)
    {
    }

    QString name() const { return QString::fromLatin1(m_name); }
    QString formerName() const { return m_formerName(); }

    Enum read(const UserDefaults &defaults) const { return m_text.parse(defaults.string(name())).value_or(m_default); }
    void write(UserDefaults &defaults, Enum value) const { defaults.setString(name(), m_text.word(value)); }

private:
    const char *m_name;
    QString (*m_formerName)();
    Enum m_default;
    const EnumText<Enum, Count> &m_text;
};

// The settings store's seven preferences.
namespace SettingsKeys {

extern const ChoiceSettingsKey<ThemePreference, 2> themePreference;
extern const ChoiceSettingsKey<CardStylePreference, 2> cardStylePreference;
extern const BoolSettingsKey reduceTransparency;
extern const BoolSettingsKey reduceMotion;
extern const BoolSettingsKey developerModeEnabled;
extern const BoolSettingsKey showContextInspector;
extern const BoolSettingsKey showLogs;

// (former key, current key) of the seven, in the order above: the order the former product's
// values are taken over in.
std::vector<std::pair<QString, QString>> formerKeyPairs();

} // namespace SettingsKeys

} // namespace tallowmark
