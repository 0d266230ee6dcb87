#include "overlay/HotCornerSettings.h"

#include "platform/UserDefaults.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDefaultsMigration.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace tallowmark {

namespace {

const QLatin1String enabledKey("enabled");
const QLatin1String cornerKey("corner");
const QLatin1String zoneKey("activationZoneSize");
const QLatin1String hoverDelayKey("hoverDelayMs");
const QLatin1String cooldownKey("cooldownMs");

// A JSON number that is a whole number within 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(notWhole);
    if (whole == notWhole && value.toDouble() != double(notWhole))
        return std::nullopt;
    return whole;
}

} // namespace

QString HotCornerSettings::storageKey()
{
    return QStringLiteral("tallowmark.hotCornerSettings");
}

QString HotCornerSettings::formerStorageKey()
{
    return LegacyProductMigration::hotCornerSettingsKey();
}

std::optional<QByteArray> HotCornerSettings::toJson() const
{
    if (!std::isfinite(activationZoneSize))
        return std::nullopt;
    const QJsonObject object{
        {enabledKey, enabled},
        {cornerKey, rawValue(corner)},
        {zoneKey, activationZoneSize},
        {hoverDelayKey, hoverDelayMs},
        {cooldownKey, cooldownMs},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<HotCornerSettings> HotCornerSettings::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue enabled = object.value(enabledKey);
    const QJsonValue corner = object.value(cornerKey);
    const QJsonValue zone = object.value(zoneKey);
    const std::optional<qint64> hoverDelay = wholeNumber(object.value(hoverDelayKey));
    const std::optional<qint64> cooldown = wholeNumber(object.value(cooldownKey));
    const std::optional<HotCorner> parsedCorner =
        corner.isString() ? hotCornerFromRawValue(corner.toString()) : std::nullopt;
    if (!enabled.isBool() || !parsedCorner || !zone.isDouble() || !hoverDelay || !cooldown)
        return std::nullopt;
    return HotCornerSettings{enabled.toBool(), *parsedCorner, zone.toDouble(), *hoverDelay, *cooldown};
}

HotCornerSettings HotCornerSettings::load(UserDefaults &userDefaults)
{
    TallowMarkDefaultsMigration::migrateValue(formerStorageKey(), storageKey(), userDefaults);
    const QVariant stored = userDefaults.object(storageKey());
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return fromJson(stored.toByteArray()).value_or(HotCornerSettings{});
}

bool HotCornerSettings::store(UserDefaults &userDefaults) const
{
    const std::optional<QByteArray> json = toJson();
    if (!json)
        return false;
    userDefaults.setData(storageKey(), *json);
    return true;
}

} // namespace tallowmark
