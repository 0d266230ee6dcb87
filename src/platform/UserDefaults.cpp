#include "platform/UserDefaults.h"

#include "platform/InfoDictionary.h"
#include "platform/ProcessWide.h"
#include "platform/linux/JsonFileUserDefaults.h"

#include <QStandardPaths>
#include <QVariantList>

#include <atomic>

namespace tallowmark {

namespace {
std::atomic<UserDefaults *> g_testStandard{nullptr};
}

UserDefaults &UserDefaults::standard()
{
    if (UserDefaults *defaults = g_testStandard.load())
        return *defaults;
    return processWide<UserDefaults>([] {
        return new JsonFileUserDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                        InfoDictionary::main().bundleIdentifier());
    });
}

void UserDefaults::setStandardForTesting(UserDefaults *defaults)
{
    g_testStandard.store(defaults);
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("yes") || text == QLatin1String("true") || text.toLongLong() != 0;
    }
    default:
        return false;
    }
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return static_cast<qint64>(value.toDouble());
    case QMetaType::QString:
        return value.toString().trimmed().toLongLong();
    default:
        return 0;
    }
}

double UserDefaults::doubleValue(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().trimmed().toDouble();
    default:
        return 0.0;
    }
}

QString UserDefaults::string(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QByteArray UserDefaults::data(const QString &key) const
{
    const QVariant value = object(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

std::optional<QVariant> UserDefaults::normalizedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &element : value.toList()) {
            const auto normalized = normalizedValue(element);
            if (!normalized)
                return std::nullopt;
            list.append(*normalized);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            const auto normalized = normalizedValue(it.value());
            if (!normalized)
                return std::nullopt;
            map.insert(it.key(), *normalized);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

} // namespace tallowmark
