#include "platform/linux/JsonFileUserDefaults.h"

#include "platform/FileManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

namespace tallowmark {

namespace {

// Data has no JSON form of its own: it is kept as base64 inside an object with this one key.
const QString kDataTag = QStringLiteral("$base64Data");

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kDataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue();
    }
}

QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        return number.typeId() == QMetaType::LongLong ? number : QVariant(value.toDouble());
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &element : value.toArray())
            list.append(fromJson(element));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.size() == 1 && object.contains(kDataTag) && object.value(kDataTag).isString())
            return QByteArray::fromBase64(object.value(kDataTag).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    default:
        return QVariant();
    }
}

QString domainFilePath(const QString &configRoot, const QString &domain)
{
    return QDir(configRoot).filePath(domain + QStringLiteral("/defaults.json"));
}

} // namespace

JsonFileUserDefaults::JsonFileUserDefaults(QString configRoot, QString domain)
    : m_configRoot(std::move(configRoot))
    , m_filePath(domainFilePath(m_configRoot, domain))
{
    if (!QFileInfo::exists(m_filePath))
        return;
    if (auto values = readDomainFile(m_filePath))
        m_values = std::move(*values);
    else
        m_corruptFileOnDisk = true;
}

std::optional<QString> JsonFileUserDefaults::unreadableFileKeptAt() const
{
    QMutexLocker locker(&m_mutex);
    if (m_asidePath)
        return m_asidePath;
    if (!m_corruptFileOnDisk)
        return std::nullopt;
    return nextAsidePath();
}

QString JsonFileUserDefaults::nextAsidePath() const
{
    QString aside = m_filePath + QStringLiteral(".unreadable");
    for (int attempt = 1; QFileInfo::exists(aside); ++attempt)
        aside = m_filePath + QStringLiteral(".unreadable-%1").arg(attempt);
    return aside;
}

std::optional<QVariantMap> JsonFileUserDefaults::readDomainFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object()).toMap();
}

QByteArray JsonFileUserDefaults::encode(const QVariantMap &values)
{
    return QJsonDocument(toJson(values).toObject()).toJson(QJsonDocument::Indented);
}

QVariant JsonFileUserDefaults::object(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_values.value(key);
}

void JsonFileUserDefaults::setObject(const QString &key, const QVariant &value)
{
    const auto normalized = normalizedValue(value);
    if (!normalized) {
        removeObject(key);
        return;
    }
    QMutexLocker locker(&m_mutex);
    const auto existing = m_values.constFind(key);
    if (existing != m_values.cend() && existing.value() == *normalized
        && existing.value().typeId() == normalized->typeId())
        return;
    QVariantMap values = m_values;
    values.insert(key, *normalized);
    storeLocked(std::move(values));
}

void JsonFileUserDefaults::removeObject(const QString &key)
{
    QMutexLocker locker(&m_mutex);
    if (!m_values.contains(key))
        return;
    QVariantMap values = m_values;
    values.remove(key);
    storeLocked(std::move(values));
}

QVariantMap JsonFileUserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&m_mutex);
    return m_values;
}

std::optional<QVariantMap> JsonFileUserDefaults::persistentDomain(const QString &domain) const
{
    // A domain names one folder below the config root, nothing else.
    if (!FileManager::isPlainFileName(domain))
        return std::nullopt;
    return readDomainFile(domainFilePath(m_configRoot, domain));
}

void JsonFileUserDefaults::storeLocked(QVariantMap values)
{
    // The values stay in memory even when the disk refuses them, so this run keeps working.
    m_values = std::move(values);
    if (m_corruptFileOnDisk)
        setCorruptFileAside();
    if (m_corruptFileOnDisk)
        return; // never write over a file that could not be kept aside
    // The user's settings are the user's alone, whatever the umask.
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    FileManager::restrictToOwner(file);
    file.write(encode(m_values));
    file.commit();
}

void JsonFileUserDefaults::setCorruptFileAside()
{
    const QString aside = nextAsidePath();
    if (QFile::rename(m_filePath, aside)) {
        m_corruptFileOnDisk = false;
        m_asidePath = aside;
    }
}

} // namespace tallowmark
