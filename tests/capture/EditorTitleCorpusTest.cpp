#include "capture/ActiveContextResolver.h"

#include "capture/ProjectContextResolver.h"
#include "support/FakeAppIconProvider.h"
#include "support/FakeBrowserTabReader.h"
#include "support/FakeEditorProfiles.h"
#include "support/FakeFileManagerLocator.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

// Window titles as Linux editors and tools write them, with the identity our desktop layer reports
// for each (desktop id, the entry's Name), and the context a user expects the note to land in.
struct App {
    const char *desktopId;
    const char *name;
};

constexpr App vscode{"code", "Visual Studio Code"};
constexpr App vscodeSnap{"code_code", "Visual Studio Code"};
constexpr App vscodeFlatpak{"com.visualstudio.code", "Visual Studio Code"};
constexpr App insiders{"code-insiders", "Visual Studio Code - Insiders"};
constexpr App codeOss{"code-oss", "Code - OSS"};
constexpr App codium{"codium", "VSCodium"};
constexpr App codiumFlatpak{"com.vscodium.codium", "VSCodium"};
constexpr App cursor{"cursor", "Cursor"};
constexpr App windsurf{"windsurf", "Windsurf"};
constexpr App idea{"jetbrains-idea-ce", "IntelliJ IDEA Community Edition"};
constexpr App ideaSnap{"intellij-idea-community_intellij-idea-community", "IntelliJ IDEA Community Edition"};
constexpr App clion{"jetbrains-clion", "CLion"};
constexpr App pycharm{"jetbrains-pycharm-ce", "PyCharm Community Edition"};
constexpr App pycharmFlatpak{"com.jetbrains.PyCharm-Community", "PyCharm Community"};
constexpr App goland{"jetbrains-goland", "GoLand"};
constexpr App rider{"jetbrains-rider", "Rider"};
constexpr App webstorm{"jetbrains-webstorm", "WebStorm"};
constexpr App phpstorm{"jetbrains-phpstorm", "PhpStorm"};
constexpr App rubymine{"jetbrains-rubymine", "RubyMine"};
constexpr App studio{"jetbrains-studio", "Android Studio"};
constexpr App studioFlatpak{"com.google.AndroidStudio", "Android Studio"};
constexpr App rustroverSnap{"rustrover_rustrover", "RustRover"};
constexpr App datagripSnap{"datagrip_datagrip", "DataGrip"};
constexpr App toolbox{"jetbrains-toolbox", "JetBrains Toolbox"};
constexpr App gateway{"jetbrains-gateway", "JetBrains Gateway"};

// What the project detection says of the title, for the code editors.
struct Detection {
    ProjectDetectionConfidence confidence;
    const char *reason;
};

constexpr Detection high{ProjectDetectionConfidence::high, "usable title segment"};
constexpr Detection medium{ProjectDetectionConfidence::medium, "usable title segment"};
constexpr Detection none{ProjectDetectionConfidence::low, "no confident project segment"};
constexpr std::optional<Detection> notAnEditor;

struct Case {
    App app;
    const char *title; // UTF-8
    const char *expectedKey;
    std::optional<Detection> detection;
};

// JetBrains IDEs separate the project from the file with an en dash; VS Code and its builds with " - ".
#define EN " \u2013 "
#define EM " \u2014 "

const Case corpus[] = {
    // Visual Studio Code and its Linux builds: file - folder - [profile] - editor.
    {vscode, "index.ts - api - Visual Studio Code", "project:api", high},
    {vscode, "\u25cf index.ts - api - Visual Studio Code", "project:api", high},
    {vscode, "index.ts - api - Python - Visual Studio Code", "project:api", high},
    {vscode, "Settings - api - Data Science - Visual Studio Code", "project:api", high},
    {vscode, "page.tsx - next.js - Visual Studio Code", "project:next-js", high},
    {vscode, "README.md - three.js - Visual Studio Code", "project:three-js", high},
    {vscode, "socket.io - Visual Studio Code", "project:socket-io", high},
    {vscode, "api - Visual Studio Code", "project:api", high},
    {vscode, "Welcome - api - Visual Studio Code", "project:api", high},
    {vscode, "Welcome - Visual Studio Code", "app:code", none},
    {vscode, "Untitled-1 - Visual Studio Code", "app:code", none},
    {vscode, "notes.txt - Visual Studio Code", "app:code", none},
    {vscode, "Keyboard Shortcuts - api - Visual Studio Code", "project:api", high},
    {vscode, "main.ts (Working Tree) - api - Visual Studio Code", "project:api", high},
    {vscode, "Extension: Python - api - Visual Studio Code", "project:api", high},
    {vscode, "main.go - backend [SSH: build-box] - Visual Studio Code", "project:backend", high},
    {vscode, "monorepo (Workspace) - Visual Studio Code", "project:monorepo", high},
    {vscode, "[Extension Development Host] extension.ts - demo - Visual Studio Code", "project:demo", high},
    {vscodeSnap, "main.go - backend - Visual Studio Code", "project:backend", high},
    {vscodeFlatpak, "lib.rs - serde - Visual Studio Code", "project:serde", high},
    {insiders, "index.ts - api - Visual Studio Code - Insiders", "project:api", high},
    {codeOss, "main.rs - ripgrep - Code - OSS", "project:ripgrep", high},
    {codeOss, "Welcome - Code - OSS", "app:code-oss", none},
    {codium, "main.py - scraper - VSCodium", "project:scraper", high},
    {codium, "main.py - scraper - Data Science - VSCodium", "project:scraper", high},
    {codiumFlatpak, "app.vue - nuxt-shop - VSCodium", "project:nuxt-shop", high},
    {cursor, "page.tsx - saas-starter - Cursor", "project:saas-starter", high},
    {cursor, "Cursor Settings - saas-starter - Cursor", "project:saas-starter", high},
    {cursor, "index.ts - api - Work - Cursor", "project:api", high},
    {windsurf, "main.py - agent - Windsurf", "project:agent", high},
    {windsurf, "vite.config.ts - vite.js - Windsurf", "project:vite-js", high},
    // A tab's own name has dashes too: the last segment is a profile only when the user has that profile.
    {vscode, "Extension: Prettier - Code formatter - homelab - Visual Studio Code", "project:homelab", high},
    {vscode, "Extension: GitLens \u2014 Git supercharged - homelab - Visual Studio Code", "project:homelab", high},
    {vscode, "Meeting notes - 2025-03-04.md - journal - Visual Studio Code", "project:journal", high},
    {codium, "notes.md - api - Python - VSCodium", "project:api", high},
    // Tags VS Code writes after its name.
    {vscode, "index.ts - homelab - Visual Studio Code [Unsupported]", "project:homelab", high},
    {vscode, "index.ts - homelab - Visual Studio Code [Superuser]", "project:homelab", high},

    // JetBrains IDEs and Android Studio: project - file [module], the IDE's name only in older versions.
    {idea, "spring-petclinic" EN "application.properties", "project:spring-petclinic", high},
    {idea, "spring-petclinic" EN "PetClinicApplication.java", "project:spring-petclinic", high},
    {idea, "intellij-community" EN "AppUIUtil.kt [intellij.platform.ide.impl]", "project:intellij-community", high},
    {idea, "spring-petclinic", "project:spring-petclinic", medium},
    {idea, "Welcome to IntelliJ IDEA", "app:jetbrains-idea-ce", none},
    {idea, "spring-petclinic [~/src/spring-petclinic]" EN "\u2026/src/main/resources/application.properties - IntelliJ IDEA",
     "project:spring-petclinic", high},
    {ideaSnap, "ktor-sample" EN "Application.kt", "project:ktor-sample", high},
    {ideaSnap, "Welcome to IntelliJ IDEA", "app:intellij-idea-community_intellij-idea-community", none},
    {clion, "raytracer" EN ".clang-format", "project:raytracer", high},
    {clion, "raytracer" EN "CMakeLists.txt", "project:raytracer", high},
    {clion, "raytracer" EN "vec3.hpp", "project:raytracer", high},
    {pycharm, "scraper" EN "main.py", "project:scraper", high},
    {pycharm, "scraper" EN ".gitignore", "project:scraper", high},
    {pycharm, "scraper" EN "requirements.txt", "project:scraper", high},
    {pycharmFlatpak, "django-blog" EN "settings.py", "project:django-blog", high},
    {goland, "kube-tools" EN "go.mod", "project:kube-tools", high},
    {goland, "kube-tools" EN "main_test.go", "project:kube-tools", high},
    {rider, "WebShop" EN "appsettings.Development.json", "project:webshop", high},
    {rider, "Welcome to Rider", "app:jetbrains-rider", none},
    {webstorm, "dashboard" EN ".eslintrc.cjs", "project:dashboard", high},
    {webstorm, "next.js" EN "page.tsx", "project:next-js", high},
    {phpstorm, "shop" EN ".env.local", "project:shop", high},
    {rubymine, "blog" EN "Gemfile", "project:blog", high},
    {studio, "MyApplication" EN "MainActivity.kt [MyApplication.app.main]", "project:myapplication", high},
    {studio, "MyApplication" EN "AndroidManifest.xml [MyApplication.app.main]", "project:myapplication", high},
    {studio, "Welcome to Android Studio", "app:jetbrains-studio", none},
    {studioFlatpak, "Sunflower" EN "build.gradle.kts (:app)", "project:sunflower", high},
    {rustroverSnap, "alacritty" EN "main.rs", "project:alacritty", high},
    {datagripSnap, "warehouse" EN "console.sql", "project:warehouse", high},
    // Dialogs and untitled popups in front of a project name none.
    {idea, "Project Structure", "app:jetbrains-idea-ce", none},
    {idea, "Tip of the Day", "app:jetbrains-idea-ce", none},
    {idea, "win0", "app:jetbrains-idea-ce", none},
    {toolbox, "JetBrains Toolbox", "app:jetbrains-toolbox", notAnEditor},
    {gateway, "JetBrains Gateway", "app:jetbrains-gateway", notAnEditor},
    {gateway, "Welcome to JetBrains Gateway", "app:jetbrains-gateway", notAnEditor},

    // Terminals and editors that are not code editors here keep their app's context.
    {{"org.gnome.Terminal", "Terminal"}, "user@laptop: ~/src/api", "app:org.gnome.Terminal", notAnEditor},
    {{"org.kde.konsole", "Konsole"}, "api : bash" EM "Konsole", "app:org.kde.konsole", notAnEditor},
    {{"org.gnome.gedit", "Text Editor"}, "main.py (~/src/scraper) - gedit", "app:org.gnome.gedit", notAnEditor},
    {{"org.kde.kate", "Kate"}, "main.cpp" EM "raytracer" EM "Kate", "app:org.kde.kate", notAnEditor},
    {{"sublime_text", "Sublime Text"}, "~/src/api/index.ts (api) - Sublime Text", "app:sublime_text", notAnEditor},
    {{"dev.zed.Zed", "Zed"}, "api" EM "index.ts", "app:dev.zed.Zed", notAnEditor},
    {{"org.qt-project.qtcreator", "Qt Creator"}, "main.cpp @ raytracer - Qt Creator", "app:org.qt-project.qtcreator", notAnEditor},
    {{"emacs", "GNU Emacs"}, "main.py - GNU Emacs at laptop", "app:emacs", notAnEditor},

    // Browsers show their tab's website (the test's browser is on example.com); other programs whose
    // names hold a browser's word do not.
    {{"vivaldi_vivaldi-stable", "Vivaldi"}, "Example - Vivaldi", "domain:example.com", notAnEditor},
    {{"opera_opera", "Opera"}, "Example - Opera", "domain:example.com", notAnEditor},
    {{"org.torproject.torbrowser-launcher", "Tor Browser"}, "Example" EM "Tor Browser", "domain:example.com",
     notAnEditor},
    {{"edge-detector", "Edge Detector"}, "photo.png - Edge Detector", "app:edge-detector", notAnEditor},
};

#undef EN
#undef EM

TEST(EditorTitleCorpusTest, RealEditorTitlesLandInTheExpectedContext)
{
    FakeBrowserTabReader tabs;
    tabs.tab = BrowserTabContext{QUrl(QStringLiteral("https://example.com/")), QStringLiteral("Example"),
                                 QStringLiteral("example.com"), QStringLiteral("Example"), std::nullopt, std::nullopt};
    FakeEditorProfiles profiles;
    profiles.profiles = {{QStringLiteral("vscode"), {QStringLiteral("Python"), QStringLiteral("Data Science")}},
                         {QStringLiteral("cursor"), {QStringLiteral("Work")}}};
    ProjectContextResolver projects{&profiles};
    FakeAppIconProvider icons;
    FakeFileManagerLocator fileManager;
    ActiveContextResolver resolver{tabs, projects, icons, fileManager};
    for (const Case &c : corpus) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(QStringLiteral("%1 | %2").arg(QLatin1String(c.app.name), title).toStdString());
        const ActiveAppContext app{QString::fromUtf8(c.app.name), QString::fromUtf8(c.app.desktopId), 100,
                                   std::nullopt, std::nullopt, QDateTime::currentDateTimeUtc()};
        const ActiveWindowContext window{title, std::nullopt, 100, std::nullopt, QDateTime::currentDateTimeUtc()};
        EXPECT_EQ(resolver.resolveRealContext(app, window).contextKey, QString::fromUtf8(c.expectedKey));

        const bool editor = !ActiveContextResolver::isBrowser(app.bundleIdentifier, app.appName)
            && ActiveContextResolver::isCodeEditor(app.bundleIdentifier, app.appName);
        ASSERT_EQ(editor, c.detection.has_value());
        if (!editor)
            continue;
        const ProjectDetectionResult detection = projects.detectProject(
            title, ActiveContextResolver::editorDisplayName(app), ActiveContextResolver::editorIdentifier(app));
        EXPECT_EQ(detection.confidence, c.detection->confidence);
        EXPECT_EQ(detection.reason, QString::fromUtf8(c.detection->reason));
    }
}

} // namespace
} // namespace tallowmark
