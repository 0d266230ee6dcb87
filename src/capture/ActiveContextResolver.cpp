#include "capture/ActiveContextResolver.h"

#include "capture/AppIconProvider.h"
#include "capture/BrowserTabReader.h"
#include "capture/CaptureLogRedaction.h"
#include "capture/ContextKeys.h"
#include "capture/FileManagerLocator.h"
#include "capture/LinuxBrowsers.h"
#include "capture/ProjectContextResolver.h"
#include "capture/QuotedTextList.h"
#include "core/OutsideText.h"
#include "store/TallowMarkDiagnostics.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace tallowmark {

namespace {

const QString appNotesSubtitle = QStringLiteral("App notes");
// Where the desktop names no file manager, the fallback keeps the original platform's context, so
// that notes stored there stay where they are.
const QString formerFileManagerIdentifier = QStringLiteral("com.apple.finder");
// "Finder" names a macOS program; a Linux desktop's file manager is called by its own name.
QString fileManagerFallbackName()
{
    return QCoreApplication::translate("Capture", "File Manager");
}

// A context's title comes from a window title, an application's name or a page: it is cut as page
// titles are, so that storing, comparing and drawing it never grows with what another program sent.
QString shownTitle(const QString &title)
{
    return OutsideText::cappedToLength(title, OutsideText::maximumTitleLength);
}

bool containsAny(const QString &text, const QStringList &fragments)
{
    for (const QString &fragment : fragments) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

// A JetBrains IDE by its Linux desktop id (lower-cased): "jetbrains-<product>" from the Toolbox and
// the archives, "<product>_<product>" from Snap. The Toolbox's own window manages the IDEs, and
// Gateway's connects to remote ones: neither is an IDE with a project in its title.
bool isJetBrainsIdeIdentifier(const QString &identifier)
{
    static const QStringList snapProducts{
        QStringLiteral("intellij-idea-community"), QStringLiteral("intellij-idea-ultimate"),
        QStringLiteral("intellij-idea-educational"), QStringLiteral("pycharm-community"),
        QStringLiteral("pycharm-professional"), QStringLiteral("pycharm-educational"), QStringLiteral("clion"),
        QStringLiteral("goland"), QStringLiteral("webstorm"), QStringLiteral("phpstorm"), QStringLiteral("rubymine"),
        QStringLiteral("rider"), QStringLiteral("datagrip"), QStringLiteral("dataspell"), QStringLiteral("rustrover"),
        QStringLiteral("aqua"), QStringLiteral("writerside"), QStringLiteral("android-studio"),
    };
    if (identifier.startsWith(QLatin1String("jetbrains-")))
        return identifier != QLatin1String("jetbrains-toolbox") && identifier != QLatin1String("jetbrains-gateway");
    const QString appPart = LinuxBrowsers::snapAppPart(identifier);
    return appPart != identifier && snapProducts.contains(appPart);
}

} // namespace

ActiveContextResolver::ActiveContextResolver(BrowserTabReader &browserTabs, ProjectContextResolver &projects,
                                             AppIconProvider &appIcons, FileManagerLocator &fileManager,
                                             Logger logger)
    : m_browserTabs(browserTabs)
    , m_projects(projects)
    , m_appIcons(appIcons)
    , m_fileManager(fileManager)
    , m_logger(std::move(logger))
{
}

bool ActiveContextResolver::isBrowser(const std::optional<QString> &bundleIdentifier, const QString &appName)
{
    static const QStringList identifiers{
        QStringLiteral("com.apple.Safari"), QStringLiteral("com.google.Chrome"),
        QStringLiteral("company.thebrowser.Browser"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"), QStringLiteral("org.mozilla.firefox"),
    };
    if (bundleIdentifier && identifiers.contains(*bundleIdentifier))
        return true;
    if (LinuxBrowsers::displayName(bundleIdentifier))
        return true;
    // Whole known names: a test for words took archive managers, games and "Edge Detector" for browsers.
    return LinuxBrowsers::isKnownBrowserName(appName);
}

bool ActiveContextResolver::isCodeEditor(const std::optional<QString> &bundleIdentifier, const QString &appName)
{
    static const QStringList identifiers{
        QStringLiteral("com.apple.dt.xcode"), QStringLiteral("com.exafunction.windsurf"),
        QStringLiteral("com.microsoft.vscode"), QStringLiteral("com.microsoft.vscodeinsiders"),
        QStringLiteral("com.todesktop.230313mzl4w4u92"),
        // Linux desktop ids of the same editors (packages, Flatpak, Snap).
        QStringLiteral("code"), QStringLiteral("code-insiders"), QStringLiteral("code-url-handler"),
        QStringLiteral("code_code"), QStringLiteral("com.visualstudio.code"), QStringLiteral("cursor"),
        QStringLiteral("windsurf"), QStringLiteral("code-oss"), QStringLiteral("codium"),
        QStringLiteral("com.vscodium.codium"), QStringLiteral("vscodium"),
    };
    static const QStringList nameFragments{
        QStringLiteral("cursor"),   QStringLiteral("visual studio code"), QStringLiteral("vs code"),
        QStringLiteral("code - insiders"), QStringLiteral("vscode"), QStringLiteral("windsurf"),
        QStringLiteral("xcode"),    QStringLiteral("intellij"),  QStringLiteral("pycharm"),
        QStringLiteral("webstorm"), QStringLiteral("phpstorm"),  QStringLiteral("rubymine"),
        QStringLiteral("clion"),    QStringLiteral("goland"),    QStringLiteral("rider"),
        QStringLiteral("dataspell"), QStringLiteral("android studio"),
        // VS Code's builds on Linux.
        QStringLiteral("vscodium"), QStringLiteral("code - oss"),
    };
    const QString identifier = bundleIdentifier.value_or(QString()).toLower();
    const QString name = appName.toLower();
    if (identifier.startsWith(QLatin1String("com.jetbrains.")))
        return true;
    if (identifiers.contains(identifier) || identifiers.contains(LinuxBrowsers::snapAppPart(identifier)))
        return true;
    if (containsAny(name, nameFragments))
        return true;
    return isJetBrainsIdeIdentifier(identifier);
}

QString ActiveContextResolver::editorIdentifier(const ActiveAppContext &app)
{
    const QString identifier = app.bundleIdentifier.value_or(QString()).toLower();
    const QString name = app.appName.toLower();
    if (name.contains(QLatin1String("cursor")) || identifier == QLatin1String("com.todesktop.230313mzl4w4u92"))
        return QStringLiteral("cursor");
    if (name.contains(QLatin1String("visual studio code")) || name.contains(QLatin1String("vs code"))
        || name.contains(QLatin1String("code - insiders")) || identifier.contains(QLatin1String("vscode")))
        return QStringLiteral("vscode");
    // VS Code's builds on Linux are VS Code.
    if (name.contains(QLatin1String("vscodium")) || name.contains(QLatin1String("code - oss"))
        || identifier.contains(QLatin1String("codium")) || identifier == QLatin1String("code-oss"))
        return QStringLiteral("vscode");
    if (name.contains(QLatin1String("windsurf")) || identifier.contains(QLatin1String("windsurf")))
        return QStringLiteral("windsurf");
    if (name.contains(QLatin1String("xcode")) || identifier == QLatin1String("com.apple.dt.xcode"))
        return QStringLiteral("xcode");
    if (identifier.startsWith(QLatin1String("com.jetbrains.")))
        return QStringLiteral("jetbrains");
    // Linux desktop ids of the same editors.
    static const QStringList vscodeIdentifiers{QStringLiteral("code"), QStringLiteral("code-insiders"),
                                               QStringLiteral("code-url-handler"), QStringLiteral("code_code"),
                                               QStringLiteral("com.visualstudio.code")};
    const QString appPart = LinuxBrowsers::snapAppPart(identifier);
    if (vscodeIdentifiers.contains(identifier) || vscodeIdentifiers.contains(appPart))
        return QStringLiteral("vscode");
    if (identifier == QLatin1String("cursor") || appPart == QLatin1String("cursor"))
        return QStringLiteral("cursor");
    if (isJetBrainsIdeIdentifier(identifier))
        return QStringLiteral("jetbrains");
    return app.normalizedAppName();
}

QString ActiveContextResolver::editorDisplayName(const ActiveAppContext &app)
{
    const QString slug = editorIdentifier(app);
    if (slug == QLatin1String("cursor"))
        return QStringLiteral("Cursor");
    if (slug == QLatin1String("vscode"))
        return QStringLiteral("Visual Studio Code");
    if (slug == QLatin1String("windsurf"))
        return QStringLiteral("Windsurf");
    if (slug == QLatin1String("xcode"))
        return QStringLiteral("Xcode");
    return app.appName;
}

ResolvedContext ActiveContextResolver::appLevelContext(const ActiveAppContext &app,
                                                       const std::optional<ActiveWindowContext> &windowContext)
{
    ResolvedContext context;
    context.contextType = AppContextType::app;
    context.contextKey = ContextKeys::appLevelKey(app);
    context.displayTitle = shownTitle(app.appName);
    context.displaySubtitle = appNotesSubtitle;
    context.activeApp = app;
    context.windowContext = windowContext;
    return context;
}

ResolvedContext ActiveContextResolver::resolveRealContext(const ActiveAppContext &app,
                                                          const std::optional<ActiveWindowContext> &windowContext,
                                                          BrowserTabReader::Purpose purpose)
{
    if (isBrowser(app.bundleIdentifier, app.appName)) {
        const std::optional<BrowserTabContext> tab = m_browserTabs.activeTabContext(app, purpose);
        if (!tab)
            return appLevelContext(app, windowContext);
        ResolvedContext context;
        context.contextType = AppContextType::browserDomain;
        context.contextKey = ContextKeys::domainKey(tab->domain);
        context.displayTitle = shownTitle(tab->displayTitle);
        context.displaySubtitle = tab->domain;
        context.activeApp = app;
        context.windowContext = windowContext;
        context.displayIcon = tab->icon;
        context.iconPath = tab->iconPath;
        context.browserURL = tab->url;
        context.browserTitle = tab->title;
        context.browserDomain = tab->domain;
        return context;
    }

    if (!isCodeEditor(app.bundleIdentifier, app.appName))
        return appLevelContext(app, windowContext);

    const std::optional<QString> title = windowContext ? windowContext->title : std::nullopt;
    const ProjectDetectionResult detection =
        m_projects.detectProject(title, editorDisplayName(app), editorIdentifier(app));

    ResolvedContext result;
    if (detection.projectName && detection.confidence != ProjectDetectionConfidence::low
        && detection.normalizedProjectName) {
        result.contextType = AppContextType::project;
        result.contextKey = ContextKeys::projectKey(*detection.normalizedProjectName);
        result.displayTitle = shownTitle(*detection.projectName);
        result.displaySubtitle = QStringLiteral("Project");
        result.activeApp = app;
        result.windowContext = windowContext;
    } else {
        result = appLevelContext(app, windowContext);
    }
    logProjectContextResolution(app, detection, result);
    return result;
}

std::optional<ResolvedContext> ActiveContextResolver::finderFallbackContext()
{
    const std::optional<FileManagerLocator::RunningCopy> running = m_fileManager.runningFileManager();
    const std::optional<QUrl> location = m_fileManager.fileManagerLocation();

    // The file manager's own app context, the one it has when it is in front.
    ActiveAppContext app;
    app.appName = m_fileManager.fileManagerName().value_or(fileManagerFallbackName());
    app.bundleIdentifier = m_fileManager.fileManagerIdentifier().value_or(formerFileManagerIdentifier);
    app.processIdentifier = running ? running->processIdentifier : 0;
    app.bundleURL = running && running->bundleURL ? running->bundleURL : location;
    app.detectedAt = QDateTime::currentDateTimeUtc();
    app.icon = m_appIcons.icon(app);
    return appLevelContext(app, std::nullopt);
}

void ActiveContextResolver::logProjectContextResolution(const ActiveAppContext &app,
                                                        const ProjectDetectionResult &detection,
                                                        const ResolvedContext &finalContext)
{
    const QString confidence = rawValue(detection.confidence);
    const QString signature = QStringList{app.bundleIdentifier.value_or(app.appName), CaptureLogRedaction::orNil(detection.windowTitle),
                                          CaptureLogRedaction::orNil(detection.projectName), confidence, finalContext.contextKey}
                                  .join(QLatin1Char('|'));
    if (m_lastProjectContextDebugSignature == signature)
        return;
    m_lastProjectContextDebugSignature = signature;
    // Window titles can hold addresses; the line keeps them without query, user info or fragment.
    TallowMarkDiagnostics::log(CaptureLogRedaction::redactedText(
        QStringLiteral("[TallowMarkContextDebug] appName=") + app.appName + QStringLiteral(" bundleIdentifier=")
            + CaptureLogRedaction::orNil(app.bundleIdentifier) + QStringLiteral(" windowTitle=") + CaptureLogRedaction::orNil(detection.windowTitle)
            + QStringLiteral(" parserSegments=") + quotedTextList(detection.segments) + QStringLiteral(" editorSlug=")
            + detection.editorSlug + QStringLiteral(" detectedProjectName=") + CaptureLogRedaction::orNil(detection.projectName)
            + QStringLiteral(" normalizedProjectName=") + CaptureLogRedaction::orNil(detection.normalizedProjectName)
            + QStringLiteral(" confidence=") + confidence + QStringLiteral(" finalContextType=")
            + rawValue(finalContext.contextType) + QStringLiteral(" finalContextKey=") + finalContext.contextKey),
        QString(), m_logger);
}

} // namespace tallowmark
