#pragma once

#include "capture/EditorProfiles.h"
#include "core/ProjectDetectionResult.h"
#include "platform/Logger.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// Reads which project a code editor's window shows from its title: drops the editor's own name
// from the end, cuts the title at dashes and takes the rightmost segment that looks like a
// project rather than a file, a path or a panel; JetBrains IDEs and VS Code's builds place the
// project where their own title layout puts it (VS Code writes the user's profile after it). Logs
// each new outcome once.
class ProjectContextResolver final {
public:
    // Without the user's editor profiles, a VS Code title's last segment is always read as a folder.
    explicit ProjectContextResolver(const EditorProfiles *profiles = nullptr);

    ProjectDetectionResult detectProject(const std::optional<QString> &windowTitle,
                                         const QString &editorDisplayName, const QString &editorSlug);

    // The key-safe project name: folded without any locale, a-z and 0-9 kept (every letter and digit
    // when the name has letters of a script other than Latin), every other run one "-";
    // "unknown-project" when nothing is left. Only the first maximumProjectNameLength characters count.
    static QString projectSlug(const QString &name);
    static constexpr qsizetype maximumProjectNameLength = 255;
    // How a project name is shown: written capitals kept, otherwise words title-cased.
    static QString displayProjectName(const QString &name);

    struct StrippedTitle {
        QString title;
        bool hadEditorSuffix = false;
    };
    // The title without the editor's name when that is its whole last segment.
    static StrippedTitle stripEditorSuffix(const QString &title, const QString &editorDisplayName);
    static QStringList splitTitleSegments(const QString &text);
    static bool isFileOrPathSegment(const QString &segment);

private:
    struct Candidate {
        QString name;
        QString reason;
        qsizetype position = -1; // among the title's segments
    };
    static std::optional<Candidate> projectCandidate(const QString &segment);
    static std::optional<Candidate> candidateInPlace(const QString &segment);
    // The project segment where the editor's title layout places it.
    std::optional<Candidate> chooseCandidate(const QStringList &segments, const QString &editorSlug,
                                             bool hadEditorSuffix) const;
    static std::optional<QString> xcodeProjectName(const QString &segment);
    static QString stripDecorations(const QString &segment);
    void log(const ProjectDetectionResult &result);

    Logger m_logger;
    const EditorProfiles *m_profiles;
    std::optional<QString> m_lastLogSignature;
};

} // namespace tallowmark
