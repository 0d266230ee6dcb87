#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

enum class ProjectDetectionConfidence { high, medium, low };

inline QString rawValue(ProjectDetectionConfidence confidence)
{
    switch (confidence) {
    case ProjectDetectionConfidence::high: return QStringLiteral("high");
    case ProjectDetectionConfidence::medium: return QStringLiteral("medium");
    case ProjectDetectionConfidence::low: return QStringLiteral("low");
    }
    return {};
}

// Any other text gives no value.
inline std::optional<ProjectDetectionConfidence> projectDetectionConfidenceFromRawValue(const QString &raw)
{
    for (const auto confidence :
         {ProjectDetectionConfidence::high, ProjectDetectionConfidence::medium, ProjectDetectionConfidence::low}) {
        if (rawValue(confidence) == raw)
            return confidence;
    }
    return std::nullopt;
}

} // namespace tallowmark
