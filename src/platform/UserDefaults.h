#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tallowmark {

// A typed key-value store of settings, one domain per program.
// Values are bool, qint64, double, QString, QByteArray, QVariantList and QVariantMap (nested freely).
// An absent key reads as an invalid QVariant, which is distinct from a stored false.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual QVariant object(const QString &key) const = 0;
    // An invalid value, or one of an unsupported type, removes the key.
    virtual void setObject(const QString &key, const QVariant &value) = 0;
    virtual void removeObject(const QString &key) = 0;
    virtual QVariantMap dictionaryRepresentation() const = 0;
    // Another program's whole domain, read-only; nothing when it has none.
    virtual std::optional<QVariantMap> persistentDomain(const QString &domain) const = 0;
    // Where this run keeps a settings file it could not read (and so started from the defaults);
    // nothing when the file was read or there was none.
    virtual std::optional<QString> unreadableFileKeptAt() const { return std::nullopt; }

    bool hasValue(const QString &key) const { return object(key).isValid(); }
    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    double doubleValue(const QString &key) const;
    // Null when absent or not text.
    QString string(const QString &key) const;
    // Empty when absent or not data.
    QByteArray data(const QString &key) const;

    void setBool(const QString &key, bool value) { setObject(key, QVariant(value)); }
    void setInteger(const QString &key, qint64 value) { setObject(key, QVariant(value)); }
    void setDouble(const QString &key, double value) { setObject(key, QVariant(value)); }
    void setString(const QString &key, const QString &value) { setObject(key, QVariant(value)); }
    void setData(const QString &key, const QByteArray &value) { setObject(key, QVariant(value)); }

    // The value in the canonical form every implementation stores, or nothing when unsupported.
    static std::optional<QVariant> normalizedValue(const QVariant &value);

    // This program's own domain.
    static UserDefaults &standard();
    // nullptr restores the real domain. The caller keeps ownership.
    static void setStandardForTesting(UserDefaults *defaults);
};

} // namespace tallowmark
