#pragma once

#include "core/EnumText.h"
#include "platform/UserDefaults.h"
#include "store/TallowMarkDefaultsMigration.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tallowmark {

// How a type of value is kept in the user defaults: decode() gives nothing for an absent or
// unreadable entry. Bool, integer, double, text and data are given; StrictBool and
// EnumSettingsValue (a stored enumeration, by its EnumText table) are chosen per key.
template <typename T>
struct SettingsValue;

// Read as the user defaults' own accessor of that type reads (a Bool accepts numbers and "yes"/"true"
// text, as the defaults' Bool reading always has), once the key holds anything.
template <typename T, T (UserDefaults::*accessor)(const QString &) const>
struct AccessorSettingsValue {
    static std::optional<T> decode(const UserDefaults &defaults, const QString &key)
    {
        return defaults.hasValue(key) ? std::optional<T>((defaults.*accessor)(key)) : std::nullopt;
    }
    static QVariant encode(T value) { return QVariant(value); }
};

template <>
struct SettingsValue<bool> : AccessorSettingsValue<bool, &UserDefaults::boolValue> {};
template <>
struct SettingsValue<qint64> : AccessorSettingsValue<qint64, &UserDefaults::integer> {};
template <>
struct SettingsValue<double> : AccessorSettingsValue<double, &UserDefaults::doubleValue> {};

template <>
struct SettingsValue<QString> {
    static std::optional<QString> decode(const UserDefaults &defaults, const QString &key)
    {
        const QString text = defaults.string(key);
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }
    static QVariant encode(const QString &value) { return value; }
};

template <>
struct SettingsValue<QByteArray> {
    static std::optional<QByteArray> decode(const UserDefaults &defaults, const QString &key)
    {
        const QVariant value = defaults.object(key);
        return value.typeId() == QMetaType::QByteArray ? std::optional<QByteArray>(value.toByteArray()) : std::nullopt;
    }
    static QVariant encode(const QByteArray &value) { return value; }
};

// A Bool that only a stored Bool sets: numbers and text read as absent.
struct StrictBool {
    static std::optional<bool> decode(const UserDefaults &defaults, const QString &key)
    {
        const QVariant value = defaults.object(key);
        return value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
    }
    static QVariant encode(bool value) { return value; }
};

// A stored enumeration, kept as its word; a word the table lacks reads as absent.
//   SettingsKey<ThemePreference, EnumSettingsValue<themePreferenceText>> theme{...};
template <const auto &table>
struct EnumSettingsValue {
    static auto decode(const UserDefaults &defaults, const QString &key) { return table.parse(defaults.string(key)); }
    static QVariant encode(auto value) { return table.word(value); }
};

// One setting of the user defaults, declared once beside the code that reads it: its key, the type
// it is read as, what it reads as while absent or unreadable, and the former product's key for the
// same setting (from LegacyProductMigration; none for settings the former product did not have).
// Every read and write of the setting goes through here, never through a repeated key string.
//
//   inline const SettingsKey<bool> developerModeEnabledKey{"tallowmark.settings.developerModeEnabled", false,
//                                                         &LegacyProductMigration::settingsDeveloperModeKey};
//   if (developerModeEnabledKey.read(defaults)) ...
template <typename T, typename Coding = SettingsValue<T>>
class SettingsKey {
public:
    using LegacyName = QString (*)();

    SettingsKey(const char *name, T defaultValue, LegacyName legacyName = nullptr)
        : m_name(QString::fromLatin1(name))
        , m_defaultValue(std::move(defaultValue))
        , m_legacyName(legacyName)
    {
    }

    const QString &name() const { return m_name; }
    const T &defaultValue() const { return m_defaultValue; }
    std::optional<QString> legacyName() const
    {
        return m_legacyName ? std::optional<QString>(m_legacyName()) : std::nullopt;
    }

    T read(const UserDefaults &defaults) const
    {
        return Coding::decode(defaults, m_name).value_or(m_defaultValue);
    }
    // The former product's value, read the same way.
    T readLegacy(const UserDefaults &defaults) const
    {
        if (!m_legacyName)
            return m_defaultValue;
        return Coding::decode(defaults, m_legacyName()).value_or(m_defaultValue);
    }
    bool isSet(const UserDefaults &defaults) const { return defaults.hasValue(m_name); }
    void write(UserDefaults &defaults, const T &value) const { defaults.setObject(m_name, Coding::encode(value)); }
    void remove(UserDefaults &defaults) const { defaults.removeObject(m_name); }

    // Copies the former product's value while this key holds none; the former key stays.
    void takeOverLegacyValue(UserDefaults &defaults) const
    {
        if (m_legacyName)
            TallowMarkDefaultsMigration::migrateValue(m_legacyName(), m_name, defaults);
    }

private:
    QString m_name;
    T m_defaultValue;
    LegacyName m_legacyName;
};

} // namespace tallowmark
