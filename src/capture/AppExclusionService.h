#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// Answers whether an application is this program (or the former product), which must never
// become a context of its own. Its fields are fixed at creation, so the test is safe anywhere.
class AppExclusionService final {
public:
    // Reads the running program's Info values (InfoDictionary::main()).
    AppExclusionService();

    bool isTallowMarkApp(const std::optional<QString> &bundleIdentifier,
                         const std::optional<QString> &appName) const;

    const QString &ownBundleIdentifier() const { return m_ownBundleIdentifier; }
    const QString &ownDisplayName() const { return m_ownDisplayName; }
    const QStringList &knownIgnoredNameFragments() const { return m_knownIgnoredNameFragments; }

private:
    QString m_ownBundleIdentifier;
    QString m_ownDisplayName;
    QStringList m_knownIgnoredNameFragments;
};

} // namespace tallowmark
