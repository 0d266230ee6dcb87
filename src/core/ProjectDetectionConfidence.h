#pragma once

#include "core/EnumText.h"

namespace tallowmark {

enum class ProjectDetectionConfidence { high, medium, low };

inline constexpr EnumText<ProjectDetectionConfidence, 3> projectDetectionConfidenceText{{{
    {ProjectDetectionConfidence::high, "high"},
    {ProjectDetectionConfidence::medium, "medium"},
    {ProjectDetectionConfidence::low, "low"},
}}};

inline QString rawValue(ProjectDetectionConfidence value) { return projectDetectionConfidenceText.word(value); }

inline std::optional<ProjectDetectionConfidence> projectDetectionConfidenceFromRawValue(QStringView raw)
{
    return projectDetectionConfidenceText.parse(raw);
}

inline size_t qHash(ProjectDetectionConfidence value, size_t seed = 0) noexcept
{
    return projectDetectionConfidenceText.hash(value, seed);
}

} // namespace tallowmark
