#include "capture/AppExclusionService.h"

#include "platform/BuildInfo.h"
#include "platform/InfoDictionary.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkReleaseConfiguration.h"

namespace tallowmark {

AppExclusionService::AppExclusionService()
{
    QString identifier = InfoDictionary::main().bundleIdentifier();
    if (identifier.isEmpty())
        identifier = QString::fromUtf8(buildinfo::bundleIdentifier);
    m_ownBundleIdentifier = identifier.toLower();

    m_ownDisplayName = TallowMarkReleaseConfiguration::resolvedDisplayName().toLower();

    m_knownIgnoredNameFragments.append(QStringLiteral("tallowmark"));
    for (const QString &fragment : LegacyProductMigration::appNameFragments()) {
        if (!m_knownIgnoredNameFragments.contains(fragment))
            m_knownIgnoredNameFragments.append(fragment);
    }
}

bool AppExclusionService::isTallowMarkApp(const std::optional<QString> &bundleIdentifier,
                                          const std::optional<QString> &appName) const
{
    if (bundleIdentifier && bundleIdentifier->toLower() == m_ownBundleIdentifier)
        return true;
    if (!appName)
        return false;
    const QString name = appName->trimmed().toLower();
    if (name == m_ownDisplayName)
        return true;
    for (const QString &fragment : m_knownIgnoredNameFragments) {
        if (name.contains(fragment))
            return true;
    }
    return false;
}

} // namespace tallowmark
