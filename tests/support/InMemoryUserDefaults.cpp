#include "support/InMemoryUserDefaults.h"

#include <QMutexLocker>

namespace tallowmark {

InMemoryUserDefaults::~InMemoryUserDefaults()
{
    if (m_installed)
        UserDefaults::setStandardForTesting(nullptr);
}

QVariant InMemoryUserDefaults::object(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_values.value(key);
}

void InMemoryUserDefaults::setObject(const QString &key, const QVariant &value)
{
    const auto normalized = normalizedValue(value);
    QMutexLocker locker(&m_mutex);
    if (normalized)
        m_values.insert(key, *normalized);
    else
        m_values.remove(key);
}

void InMemoryUserDefaults::removeObject(const QString &key)
{
    QMutexLocker locker(&m_mutex);
    m_values.remove(key);
}

QVariantMap InMemoryUserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&m_mutex);
    return m_values;
}

std::optional<QVariantMap> InMemoryUserDefaults::persistentDomain(const QString &domain) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_domains.constFind(domain);
    if (it == m_domains.cend())
        return std::nullopt;
    return it.value();
}

void InMemoryUserDefaults::setPersistentDomain(const QString &domain, const QVariantMap &values)
{
    QMutexLocker locker(&m_mutex);
    m_domains.insert(domain, values);
}

void InMemoryUserDefaults::installAsStandard()
{
    UserDefaults::setStandardForTesting(this);
    m_installed = true;
}

} // namespace tallowmark
