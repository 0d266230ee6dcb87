#pragma once

#include "platform/UserDefaults.h"

#include <QMutex>

namespace tallowmark {

// One JSON file per domain at <configRoot>/<domain>/defaults.json, written atomically.
// A file that cannot be read as a settings object reads as empty and is set aside, untouched,
// before the first write replaces it.
class JsonFileUserDefaults final : public UserDefaults {
public:
    JsonFileUserDefaults(QString configRoot, QString domain);

    QVariant object(const QString &key) const override;
    void setObject(const QString &key, const QVariant &value) override;
    void removeObject(const QString &key) override;
    QVariantMap dictionaryRepresentation() const override;
    std::optional<QVariantMap> persistentDomain(const QString &domain) const override;

    const QString &filePath() const { return m_filePath; }
    // The name the unreadable file is moved to before the first write replaces it.
    std::optional<QString> unreadableFileKeptAt() const override;

    // The file format, also used to read other domains.
    static std::optional<QVariantMap> readDomainFile(const QString &filePath);
    static QByteArray encode(const QVariantMap &values);

private:
    void storeLocked(QVariantMap values);
    void setCorruptFileAside();
    QString nextAsidePath() const;

    QString m_configRoot;
    QString m_filePath;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    bool m_corruptFileOnDisk = false;
    std::optional<QString> m_asidePath;
};

} // namespace tallowmark
