#pragma once

#include "core/ProjectDetectionConfidence.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// What the project detection read from an editor's window title. The confidence is low exactly
// when no project was found.
struct ProjectDetectionResult {
    std::optional<QString> windowTitle;
    QString editorSlug;
    QStringList segments;
    std::optional<QString> projectName;
    std::optional<QString> normalizedProjectName;
    ProjectDetectionConfidence confidence = ProjectDetectionConfidence::low;
    QString reason;

    bool operator==(const ProjectDetectionResult &other) const = default;
};

} // namespace tallowmark
