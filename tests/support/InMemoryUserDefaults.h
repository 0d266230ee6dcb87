#pragma once

#include "platform/UserDefaults.h"

#include <QMap>
#include <QMutex>

namespace tallowmark {

// User defaults held in memory, with other programs' domains given by the test.
// While it lives, it can stand in for the standard defaults (installAsStandard).
class InMemoryUserDefaults final : public UserDefaults {
public:
    InMemoryUserDefaults() = default;
    ~InMemoryUserDefaults() override;

    QVariant object(const QString &key) const override;
    void setObject(const QString &key, const QVariant &value) override;
    void removeObject(const QString &key) override;
    QVariantMap dictionaryRepresentation() const override;
    std::optional<QVariantMap> persistentDomain(const QString &domain) const override;

    void setPersistentDomain(const QString &domain, const QVariantMap &values);
    void installAsStandard();

private:
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QMap<QString, QVariantMap> m_domains;
    bool m_installed = false;
};

} // namespace tallowmark
