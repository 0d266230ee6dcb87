#include "capture/ActiveContextResolver.h"

#include "capture/ProjectContextResolver.h"
#include "support/FakeAppIconProvider.h"
#include "support/FakeBrowserTabReader.h"
#include "support/FakeFileManagerLocator.h"
#include "support/QtPrinters.h"
#include "support/ScopedLanguage.h"
#include "support/VerboseLogCapture.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

ActiveAppContext makeApp(const QString &name, std::optional<QString> bundleIdentifier, qint32 pid = 100)
{
    return ActiveAppContext{name, std::move(bundleIdentifier), pid, std::nullopt, std::nullopt,
                            QDateTime::currentDateTimeUtc()};
}

ActiveWindowContext makeWindow(std::optional<QString> title)
{
    return ActiveWindowContext{std::move(title), std::nullopt, 100, std::nullopt, QDateTime::currentDateTimeUtc()};
}

BrowserTabContext exampleTab()
{
    QImage favicon(4, 4, QImage::Format_ARGB32);
    favicon.fill(Qt::red);
    return BrowserTabContext{QUrl(QStringLiteral("https://www.example.com/docs")), QStringLiteral("Docs"),
                             QStringLiteral("example.com"), QStringLiteral("Example"), favicon,
                             QStringLiteral("/cache/example.com.png")};
}

class ActiveContextResolverTest : public ::testing::Test {
protected:
    FakeBrowserTabReader m_tabs;
    ProjectContextResolver m_projects;
    FakeAppIconProvider m_icons;
    FakeFileManagerLocator m_fileManager;
    ActiveContextResolver m_resolver{m_tabs, m_projects, m_icons, m_fileManager};
};

TEST_F(ActiveContextResolverTest, BrowserTableKeepsItsRowsAndAddsLinuxIds)
{
    struct Case {
        const char *intent;
        std::optional<QString> bundleIdentifier;
        QString name;
        bool expected;
    };
    const Case cases[] = {
        {"Safari by identifier", QStringLiteral("com.apple.Safari"), QStringLiteral("S"), true},
        {"identifier compared with its letter case", QStringLiteral("com.apple.safari"), QStringLiteral("S"), false},
        {"Firefox identifier", QStringLiteral("org.mozilla.firefox"), QStringLiteral("F"), true},
        {"name contains chrome", std::nullopt, QStringLiteral("Google Chrome"), true},
        {"name names Edge as a word", std::nullopt, QStringLiteral("Microsoft Edge"), true},
        {"Archive Manager is no browser", QStringLiteral("org.gnome.FileRoller"), QStringLiteral("Archive Manager"), false},
        {"Catfish File Search is no browser", QStringLiteral("org.xfce.Catfish"), QStringLiteral("Catfish File Search"), false},
        {"Parcellite is no browser", QStringLiteral("parcellite"), QStringLiteral("Parcellite"), false},
        {"Hedgewars is no browser", QStringLiteral("hedgewars"), QStringLiteral("Hedgewars"), false},
        {"Vivaldi desktop id", QStringLiteral("vivaldi-stable"), QStringLiteral("Vivaldi"), true},
        {"Opera desktop id", QStringLiteral("opera"), QStringLiteral("Opera"), true},
        {"LibreWolf Flatpak id", QStringLiteral("io.gitlab.librewolf-community"), QStringLiteral("LibreWolf"), true},
        {"Floorp desktop id", QStringLiteral("floorp"), QStringLiteral("Floorp"), true},
        {"Zen Flatpak id", QStringLiteral("app.zen_browser.zen"), QStringLiteral("Zen"), true},
        {"Tor Browser desktop id", QStringLiteral("torbrowser"), QStringLiteral("Tor Browser"), true},
        {"Linux Firefox ESR desktop id", QStringLiteral("firefox-esr"), QStringLiteral("Web"), true},
        {"Linux Chromium desktop id", QStringLiteral("chromium"), QStringLiteral("Chromium"), true},
        {"Linux Chrome desktop id", QStringLiteral("google-chrome"), QStringLiteral("G"), true},
        {"Linux Brave desktop id", QStringLiteral("brave-browser"), QStringLiteral("B"), true},
        {"Linux Edge desktop id", QStringLiteral("microsoft-edge"), QStringLiteral("M"), true},
        {"text editor", QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), false},
        // Snap ids are "<snap>_<app>": the app part is read as the ids of other packages are.
        {"Vivaldi from Snap", QStringLiteral("vivaldi_vivaldi-stable"), QStringLiteral("V"), true},
        {"Opera from Snap", QStringLiteral("opera_opera"), QStringLiteral("O"), true},
        {"a Snap of another program", QStringLiteral("gimp_gimp"), QStringLiteral("GIMP"), false},
        {"Tor Browser from torbrowser-launcher", QStringLiteral("org.torproject.torbrowser-launcher"),
         QStringLiteral("T"), true},
        // Known by whole known names, never by one word of a name.
        {"Edge Detector is no browser", QStringLiteral("edge-detector"), QStringLiteral("Edge Detector"), false},
        {"nor is a name that only holds a browser's word", std::nullopt, QStringLiteral("Chrome Remote Desktop"), false},
        {"Ubuntu's name for Firefox", std::nullopt, QStringLiteral("Firefox Web Browser"), true},
        {"a known name in another letter case", std::nullopt, QStringLiteral("brave browser"), true},
        // The desktops' own browsers and other channels of the listed ones, by id and by whole name.
        {"GNOME Web by its id", QStringLiteral("org.gnome.Epiphany"), QStringLiteral("Web"), true},
        {"GNOME Web's executable", QStringLiteral("epiphany"), QStringLiteral("epiphany"), true},
        {"GNOME Web by its entry's name", std::nullopt, QStringLiteral("Web"), true},
        {"Falkon by its id", QStringLiteral("org.kde.falkon"), QStringLiteral("Falkon"), true},
        {"Falkon by name", std::nullopt, QStringLiteral("Falkon"), true},
        {"qutebrowser by its id", QStringLiteral("org.qutebrowser.qutebrowser"), QStringLiteral("qutebrowser"), true},
        {"qutebrowser by name", std::nullopt, QStringLiteral("qutebrowser"), true},
        {"Brave beta", QStringLiteral("brave-browser-beta"), QStringLiteral("B"), true},
        {"Brave nightly", QStringLiteral("brave-browser-nightly"), QStringLiteral("B"), true},
        {"Brave from Flatpak", QStringLiteral("com.brave.Browser"), QStringLiteral("B"), true},
        {"Vivaldi snapshot", QStringLiteral("vivaldi-snapshot"), QStringLiteral("V"), true},
        {"Zen twilight", QStringLiteral("zen-twilight"), QStringLiteral("Z"), true},
        {"Chrome's unstable channel", QStringLiteral("google-chrome-unstable"), QStringLiteral("G"), true},
        {"Edge dev", QStringLiteral("microsoft-edge-dev"), QStringLiteral("M"), true},
        {"Firefox nightly", QStringLiteral("firefox-nightly"), QStringLiteral("F"), true},
        {"a name that only starts like one", std::nullopt, QStringLiteral("Web Developer Tools"), false},
        {"nor an id that only starts like one", QStringLiteral("org.gnome.Epiphany.WebApp_1234"), QStringLiteral("My App"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(ActiveContextResolver::isBrowser(c.bundleIdentifier, c.name), c.expected);
    }
}

TEST_F(ActiveContextResolverTest, EditorTablesGiveKindSlugAndName)
{
    struct Case {
        const char *intent;
        std::optional<QString> bundleIdentifier;
        QString name;
        bool isEditor;
        QString slug;
        QString displayName;
    };
    const Case cases[] = {
        {"JetBrains identifier in any case", QStringLiteral("COM.JetBrains.Rustrover"), QStringLiteral("RustRover"),
         true, QStringLiteral("jetbrains"), QStringLiteral("RustRover")},
        {"Insiders identifier in other case", QStringLiteral("com.microsoft.VSCodeInsiders"),
         QStringLiteral("Visual Studio Code - Insiders"), true, QStringLiteral("vscode"),
         QStringLiteral("Visual Studio Code")},
        {"Cursor by its packaged identifier", QStringLiteral("com.todesktop.230313mzl4w4u92"), QStringLiteral("Editor"),
         true, QStringLiteral("cursor"), QStringLiteral("Cursor")},
        {"Xcode", QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), true, QStringLiteral("xcode"),
         QStringLiteral("Xcode")},
        {"Windsurf by identifier", QStringLiteral("com.exafunction.windsurf"), QStringLiteral("W"), true,
         QStringLiteral("windsurf"), QStringLiteral("Windsurf")},
        {"Android Studio by name falls to its own slug", std::nullopt, QStringLiteral("Android Studio"), true,
         QStringLiteral("android-studio"), QStringLiteral("Android Studio")},
        {"Linux VS Code desktop id", QStringLiteral("code"), QStringLiteral("Code"), true, QStringLiteral("vscode"),
         QStringLiteral("Visual Studio Code")},
        {"Linux VS Code Insiders desktop id", QStringLiteral("code-insiders"), QStringLiteral("Code - Insiders"), true,
         QStringLiteral("vscode"), QStringLiteral("Visual Studio Code")},
        {"Flatpak VS Code", QStringLiteral("com.visualstudio.code"), QStringLiteral("Code"), true,
         QStringLiteral("vscode"), QStringLiteral("Visual Studio Code")},
        {"Linux Cursor desktop id", QStringLiteral("cursor"), QStringLiteral("Editor"), true, QStringLiteral("cursor"),
         QStringLiteral("Cursor")},
        {"JetBrains Toolbox desktop id", QStringLiteral("jetbrains-idea"), QStringLiteral("IntelliJ IDEA Ultimate"),
         true, QStringLiteral("jetbrains"), QStringLiteral("IntelliJ IDEA Ultimate")},
        {"VSCodium is VS Code", QStringLiteral("codium"), QStringLiteral("VSCodium"), true, QStringLiteral("vscode"),
         QStringLiteral("Visual Studio Code")},
        {"VSCodium from Flatpak", QStringLiteral("com.vscodium.codium"), QStringLiteral("VSCodium"), true,
         QStringLiteral("vscode"), QStringLiteral("Visual Studio Code")},
        {"Code - OSS is VS Code", QStringLiteral("code-oss"), QStringLiteral("Code - OSS"), true,
         QStringLiteral("vscode"), QStringLiteral("Visual Studio Code")},
        {"not an editor", QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), false,
         QStringLiteral("terminal"), QStringLiteral("Terminal")},
        {"RustRover from Snap", QStringLiteral("rustrover_rustrover"), QStringLiteral("RustRover"), true,
         QStringLiteral("jetbrains"), QStringLiteral("RustRover")},
        {"DataGrip from Snap", QStringLiteral("datagrip_datagrip"), QStringLiteral("DataGrip"), true,
         QStringLiteral("jetbrains"), QStringLiteral("DataGrip")},
        {"JetBrains Toolbox manages the IDEs and is none", QStringLiteral("jetbrains-toolbox"),
         QStringLiteral("JetBrains Toolbox"), false, QStringLiteral("jetbrains-toolbox"), QStringLiteral("JetBrains Toolbox")},
        {"JetBrains Gateway connects to remote IDEs and is none", QStringLiteral("jetbrains-gateway"),
         QStringLiteral("JetBrains Gateway"), false, QStringLiteral("jetbrains-gateway"), QStringLiteral("JetBrains Gateway")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const ActiveAppContext app = makeApp(c.name, c.bundleIdentifier);
        EXPECT_EQ(ActiveContextResolver::isCodeEditor(c.bundleIdentifier, c.name), c.isEditor);
        EXPECT_EQ(ActiveContextResolver::editorIdentifier(app), c.slug);
        EXPECT_EQ(ActiveContextResolver::editorDisplayName(app), c.displayName);
    }
}

TEST_F(ActiveContextResolverTest, BrowserWithReadableTabBecomesWebsiteContext)
{
    m_tabs.tab = exampleTab();
    const ActiveAppContext safari = makeApp(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"));
    const auto window = makeWindow(QStringLiteral("Docs"));
    const ResolvedContext context = m_resolver.resolveRealContext(safari, window);

    EXPECT_EQ(context.contextType, AppContextType::browserDomain);
    EXPECT_EQ(context.contextKey, QStringLiteral("domain:example.com"));
    EXPECT_EQ(context.displayTitle, QStringLiteral("Example"));
    EXPECT_EQ(context.displaySubtitle, QStringLiteral("example.com"));
    EXPECT_EQ(context.activeApp, safari);
    EXPECT_EQ(context.windowContext, window);
    EXPECT_EQ(context.displayIcon, m_tabs.tab->icon);
    EXPECT_EQ(context.iconPath, QStringLiteral("/cache/example.com.png"));
    EXPECT_EQ(context.browserURL, QUrl(QStringLiteral("https://www.example.com/docs")));
    EXPECT_EQ(context.browserTitle, QStringLiteral("Docs"));
    EXPECT_EQ(context.browserDomain, QStringLiteral("example.com"));
}

TEST_F(ActiveContextResolverTest, FallsBackToTheApplicationContext)
{
    struct Case {
        const char *intent;
        ActiveAppContext app;
        std::optional<QString> windowTitle;
        QString expectedKey;
        QString expectedTitle;
    };
    const Case cases[] = {
        {"browser without a tab keeps the identifier's letter case",
         makeApp(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")), QStringLiteral("Page"),
         QStringLiteral("app:com.apple.Safari"), QStringLiteral("Safari")},
        {"browser name that looks like a project is never one",
         makeApp(QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox")),
         QStringLiteral("main.cpp - my-app - Visual Studio Code"), QStringLiteral("app:org.mozilla.firefox"),
         QStringLiteral("Firefox")},
        {"no identifier gives the normalised name", makeApp(QStringLiteral("My Tool 2"), std::nullopt),
         QStringLiteral("x"), QStringLiteral("app-name:my-tool-2"), QStringLiteral("My Tool 2")},
        {"empty identifier gives the normalised name", makeApp(QStringLiteral("Notes"), QString()), std::nullopt,
         QStringLiteral("app-name:notes"), QStringLiteral("Notes")},
        {"name of symbols only", makeApp(QStringLiteral("***"), std::nullopt), std::nullopt,
         QStringLiteral("app-name:unknown-app"), QStringLiteral("***")},
        {"editor with a panel title", makeApp(QStringLiteral("Visual Studio Code"), QStringLiteral("code")),
         QStringLiteral("Welcome - Visual Studio Code"), QStringLiteral("app:code"),
         QStringLiteral("Visual Studio Code")},
        {"editor without a title", makeApp(QStringLiteral("Cursor"), QStringLiteral("com.todesktop.230313mzl4w4u92")),
         std::nullopt, QStringLiteral("app:com.todesktop.230313mzl4w4u92"), QStringLiteral("Cursor")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const std::optional<ActiveWindowContext> window =
            c.windowTitle ? std::optional(makeWindow(c.windowTitle)) : std::nullopt;
        const ResolvedContext context = m_resolver.resolveRealContext(c.app, window);
        EXPECT_EQ(context.contextType, AppContextType::app);
        EXPECT_EQ(context.contextKey, c.expectedKey);
        EXPECT_EQ(context.displayTitle, c.expectedTitle);
        EXPECT_EQ(context.displaySubtitle, QStringLiteral("App notes"));
        EXPECT_EQ(context.windowContext, window);
        EXPECT_FALSE(context.displayIcon || context.iconPath || context.browserURL || context.browserTitle
                     || context.browserDomain);
    }
}

TEST_F(ActiveContextResolverTest, EditorWithProjectTitleBecomesProjectContext)
{
    const ActiveAppContext code = makeApp(QStringLiteral("Visual Studio Code"), QStringLiteral("code"));
    const auto window = makeWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code"));
    const ResolvedContext context = m_resolver.resolveRealContext(code, window);
    EXPECT_EQ(context.contextType, AppContextType::project);
    EXPECT_EQ(context.contextKey, QStringLiteral("project:my-app"));
    EXPECT_EQ(context.displayTitle, QStringLiteral("My App"));
    EXPECT_EQ(context.displaySubtitle, QStringLiteral("Project"));
    EXPECT_EQ(context.windowContext, window);
    EXPECT_FALSE(context.displayIcon.has_value());
    EXPECT_TRUE(m_tabs.askedApps.isEmpty());
}

TEST_F(ActiveContextResolverTest, TitlesFromOtherProgramsAreCutToTheTitleLength)
{
    const QString longName = QString(5000, QLatin1Char('n'));
    QString longMarks = QStringLiteral("a");
    for (int i = 0; i < 32'000; ++i)
        longMarks += QStringLiteral("\u0301\u0316");
    BrowserTabContext tab = exampleTab();
    tab.displayTitle = longName;
    const struct Case {
        const char *name;
        ActiveAppContext app;
        std::optional<QString> windowTitle;
        std::optional<BrowserTabContext> tab;
        AppContextType type;
        QString expectedTitle;
    } cases[] = {
        {"an application's name", makeApp(longName, QStringLiteral("com.example.long")), std::nullopt, std::nullopt,
         AppContextType::app, QString(300, QLatin1Char('n'))},
        {"a name that is one character of many marks, cut before it",
         makeApp(longMarks, QStringLiteral("com.example.marks")), std::nullopt, std::nullopt, AppContextType::app,
         QString()},
        {"a page's name", makeApp(QStringLiteral("Firefox"), QStringLiteral("firefox")), std::nullopt, tab,
         AppContextType::browserDomain, QString(300, QLatin1Char('n'))},
        {"a project named by the window",
         makeApp(QStringLiteral("Visual Studio Code"), QStringLiteral("code")),
         QStringLiteral("main.cpp - My") + longName + QStringLiteral(" - Visual Studio Code"), std::nullopt,
         AppContextType::project, QStringLiteral("My") + QString(298, QLatin1Char('n'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_tabs.tab = c.tab;
        const std::optional<ActiveWindowContext> window =
            c.windowTitle ? std::optional(makeWindow(c.windowTitle)) : std::nullopt;
        const ResolvedContext context = m_resolver.resolveRealContext(c.app, window);
        EXPECT_EQ(context.contextType, c.type);
        EXPECT_EQ(context.displayTitle, c.expectedTitle);
    }
}

TEST_F(ActiveContextResolverTest, ProjectLineIsWrittenOncePerChange)
{
    VerboseLogCapture log;
    const ActiveAppContext code = makeApp(QStringLiteral("Visual Studio Code"), QStringLiteral("code"));
    const auto window = makeWindow(QStringLiteral("main.cpp - \"q\" - Visual Studio Code"));
    m_resolver.resolveRealContext(code, window);
    m_resolver.resolveRealContext(code, window);
    const QStringList lines = log.linesWith(QStringLiteral("[TallowMarkContextDebug]"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(),
              QStringLiteral("[TallowMarkContextDebug] appName=Visual Studio Code bundleIdentifier=code "
                             "windowTitle=main.cpp - \"q\" - Visual Studio Code parserSegments=[\"main.cpp\", "
                             "\"\\\"q\\\"\"] editorSlug=vscode detectedProjectName=\"q\" normalizedProjectName=q "
                             "confidence=high finalContextType=project finalContextKey=project:q"));

    // A low-confidence detection still writes its line, with the app context it fell back to.
    m_resolver.resolveRealContext(code, makeWindow(QStringLiteral("Welcome")));
    const QStringList after = log.linesWith(QStringLiteral("[TallowMarkContextDebug]"));
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after.at(1).endsWith(QStringLiteral("confidence=low finalContextType=app finalContextKey=app:code")));
}

TEST_F(ActiveContextResolverTest, FileManagerFallbackIsAlwaysGiven)
{
    // A desktop that names no file manager.
    const std::optional<ResolvedContext> idle = m_resolver.finderFallbackContext();
    ASSERT_TRUE(idle.has_value());
    EXPECT_EQ(idle->contextKey, QStringLiteral("app:com.apple.finder"));
    EXPECT_EQ(idle->displayTitle, QStringLiteral("File Manager"));
    EXPECT_EQ(idle->contextType, AppContextType::app);
    EXPECT_EQ(idle->displaySubtitle, QStringLiteral("App notes"));
    EXPECT_EQ(idle->activeApp.processIdentifier, 0);
    EXPECT_EQ(idle->activeApp.bundleURL, std::nullopt);
    EXPECT_EQ(idle->activeApp.icon, m_icons.image);
    EXPECT_FALSE(idle->windowContext.has_value());

    // Its name is said in the user's language; the key stays.
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<ResolvedContext> germanIdle = m_resolver.finderFallbackContext();
    EXPECT_EQ(germanIdle->contextKey, QStringLiteral("app:com.apple.finder"));
    EXPECT_EQ(germanIdle->displayTitle, QStringLiteral("Dateimanager"));
}

TEST_F(ActiveContextResolverTest, FileManagerFallbackIsTheFileManagersOwnAppContext)
{
    m_fileManager.identifier = QStringLiteral("org.gnome.Nautilus");
    m_fileManager.name = QStringLiteral("Files");
    m_fileManager.location = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop"));
    const ResolvedContext idle = *m_resolver.finderFallbackContext();
    EXPECT_EQ(idle.contextKey, QStringLiteral("app:org.gnome.Nautilus"));
    EXPECT_EQ(idle.displayTitle, QStringLiteral("Files"));
    EXPECT_EQ(idle.activeApp.bundleIdentifier, QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(idle.activeApp.bundleURL, m_fileManager.location);

    // The same context as the file manager's own when it is in front.
    const ActiveAppContext nautilus = makeApp(QStringLiteral("Files"), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(idle.contextKey, m_resolver.resolveRealContext(nautilus, std::nullopt).contextKey);

    m_fileManager.running = FileManagerLocator::RunningCopy{
        4242, QUrl::fromLocalFile(QStringLiteral("/opt/files/files.desktop"))};
    const ResolvedContext running = *m_resolver.finderFallbackContext();
    EXPECT_EQ(running.activeApp.processIdentifier, 4242);
    EXPECT_EQ(running.activeApp.bundleURL, QUrl::fromLocalFile(QStringLiteral("/opt/files/files.desktop")));
    EXPECT_EQ(running.contextKey, QStringLiteral("app:org.gnome.Nautilus"));
}

} // namespace
} // namespace tallowmark
