#pragma once

#include <QString>
#include <QVariantMap>

namespace tallowmark {

// The application's Info values (display name, version, build, identifier) and its location.
// Production values are fixed at build time; tests install their own.
class InfoDictionary {
public:
    InfoDictionary(QVariantMap values, QString bundlePath);

    static const InfoDictionary &main();
    // nullptr restores the built-in dictionary. The caller keeps ownership.
    static void setMainForTesting(const InfoDictionary *dictionary);

    QVariant value(const QString &key) const { return m_values.value(key); }
    QString bundleIdentifier() const;
    // The installed program: its executable's path.
    const QString &bundlePath() const { return m_bundlePath; }

private:
    QVariantMap m_values;
    QString m_bundlePath;
};

} // namespace tallowmark
