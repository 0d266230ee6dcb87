#include "overlay/HotCornerSettings.h"

#include "overlay/StoredJson.h"
#include "platform/UserDefaults.h"
#include "store/LegacyProductMigration.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace tallowmark {

namespace {

const QLatin1String enabledKey("enabled");
const QLatin1String cornerKey("corner");
const QLatin1String zoneKey("activationZoneSize");
const QLatin1String hoverDelayKey("hoverDelayMs");
const QLatin1String cooldownKey("cooldownMs");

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
    const std::optional<QJsonObject> object = StoredJson::object(json);
    if (!object)
        return std::nullopt;
    const QJsonValue enabled = object->value(enabledKey);
    const QJsonValue corner = object->value(cornerKey);
    const QJsonValue zone = object->value(zoneKey);
    const std::optional<qint64> hoverDelay = StoredJson::wholeNumber(object->value(hoverDelayKey));
    const std::optional<qint64> cooldown = StoredJson::wholeNumber(object->value(cooldownKey));
    const std::optional<HotCorner> parsedCorner =
        corner.isString() ? hotCornerFromRawValue(corner.toString()) : std::nullopt;
    if (!enabled.isBool() || !parsedCorner || !zone.isDouble() || !hoverDelay || !cooldown)
        return std::nullopt;
    return HotCornerSettings{enabled.toBool(), *parsedCorner, zone.toDouble(), *hoverDelay, *cooldown};
}

HotCornerSettings HotCornerSettings::load(UserDefaults &userDefaults)
{
    return StoredJson::load(userDefaults, storageKey(), formerStorageKey(), &HotCornerSettings::fromJson,
                            HotCornerSettings{});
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
