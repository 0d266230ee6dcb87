#pragma once

#include "capture/BrowserTabReader.h"
#include "core/ActiveAppContext.h"
#include "core/ActiveWindowContext.h"
#include "core/ProjectDetectionResult.h"
#include "core/ResolvedContext.h"
#include "platform/Logger.h"

#include <QString>

#include <optional>

namespace tallowmark {

class AppIconProvider;
class FileManagerLocator;
class ProjectContextResolver;

// Turns the frontmost application and its window into one resolved context: a website for a
// browser whose tab can be read, a project for a code editor whose title names one with enough
// confidence, otherwise the application itself. The capture hub owns one and calls it on the
// main thread; the collaborators must outlive it.
class ActiveContextResolver final {
public:
    ActiveContextResolver(BrowserTabReader &browserTabs, ProjectContextResolver &projects, AppIconProvider &appIcons,
                          FileManagerLocator &fileManager, Logger logger = Logger(QStringLiteral("ActiveApp")));

    ResolvedContext resolveRealContext(const ActiveAppContext &app, const std::optional<ActiveWindowContext> &windowContext,
                                       BrowserTabReader::Purpose purpose = BrowserTabReader::Purpose::live);
    static ResolvedContext appLevelContext(const ActiveAppContext &app,
                                           const std::optional<ActiveWindowContext> &windowContext);
    // Always present: the desktop's file manager, whether or not it runs.
    std::optional<ResolvedContext> finderFallbackContext();

    static bool isBrowser(const std::optional<QString> &bundleIdentifier, const QString &appName);
    static bool isCodeEditor(const std::optional<QString> &bundleIdentifier, const QString &appName);
    static QString editorIdentifier(const ActiveAppContext &app);
    static QString editorDisplayName(const ActiveAppContext &app);

    void logProjectContextResolution(const ActiveAppContext &app, const ProjectDetectionResult &detection,
                                     const ResolvedContext &finalContext);

private:
    BrowserTabReader &m_browserTabs;
    ProjectContextResolver &m_projects;
    AppIconProvider &m_appIcons;
    FileManagerLocator &m_fileManager;
    Logger m_logger;
    std::optional<QString> m_lastProjectContextDebugSignature;
};

} // namespace tallowmark
