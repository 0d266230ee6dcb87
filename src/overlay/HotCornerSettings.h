#pragma once

#include "overlay/HotCorner.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tallowmark {

class UserDefaults;

// How the hot corner behaves. Any number is accepted and kept as it is; the defaults are the value
// used when nothing readable is stored.
struct HotCornerSettings {
    bool enabled = true;
    HotCorner corner = HotCorner::bottomRight;
    // Side of the sensitive square at the corner, in logical pixels.
    double activationZoneSize = 18;
    qint64 hoverDelayMs = 250;
    qint64 cooldownMs = 600;

    bool operator==(const HotCornerSettings &) const = default;

    // Stored as a JSON object of all five fields, kept as a data value under storageKey(); the
    // former product kept the same document under formerStorageKey().
    static QString storageKey();
    static QString formerStorageKey();

    // Nothing when a field has no JSON form (a size that is not a finite number).
    std::optional<QByteArray> toJson() const;
    // Every field must be present with its exact JSON type (whole numbers for the two durations);
    // anything else makes the whole document unreadable. Unknown keys are ignored.
    static std::optional<HotCornerSettings> fromJson(const QByteArray &json);

    // The stored value, taking over the former product's first; the defaults when none is readable.
    static HotCornerSettings load(UserDefaults &userDefaults);
    // False, storing nothing, when the value has no JSON form.
    bool store(UserDefaults &userDefaults) const;
};

} // namespace tallowmark

Q_DECLARE_METATYPE(tallowmark::HotCornerSettings)
