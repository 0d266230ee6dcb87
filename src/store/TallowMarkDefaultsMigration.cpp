#include "store/TallowMarkDefaultsMigration.h"

#include "store/LegacyProductMigration.h"

namespace tallowmark::TallowMarkDefaultsMigration {

QString legacyBundleIdentifier()
{
    return LegacyProductMigration::bundleIdentifier();
}

void migrateLegacyAppDomainIfNeeded(UserDefaults &defaults)
{
    const QString marker = QString::fromLatin1(legacyDomainMigratedKey);
    if (defaults.hasValue(marker))
        return;
    if (const auto domain = defaults.persistentDomain(legacyBundleIdentifier())) {
        for (auto it = domain->cbegin(); it != domain->cend(); ++it) {
            if (!defaults.hasValue(it.key()))
                defaults.setObject(it.key(), it.value());
        }
    }
    defaults.setBool(marker, true);
}

void migrateValue(const QString &legacyKey, const QString &currentKey, UserDefaults &defaults)
{
    if (defaults.hasValue(currentKey))
        return;
    const QVariant legacyValue = defaults.object(legacyKey);
    if (legacyValue.isValid())
        defaults.setObject(currentKey, legacyValue);
}

} // namespace tallowmark::TallowMarkDefaultsMigration
