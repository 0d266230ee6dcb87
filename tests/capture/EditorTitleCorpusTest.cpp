#include "capture/ActiveContextResolver.h"

#include "capture/ProjectContextResolver.h"
#include "support/FakeAppIconProvider.h"
#include "support/FakeBrowserTabReader.h"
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

struct Case {
    App app;
    const char *title; // UTF-8
    const char *expectedKey;
};

// JetBrains IDEs separate the project from the file with an en dash; VS Code and its builds with " - ".
#define EN " \u2013 "
#define EM " \u2014 "

const Case corpus[] = {
    // Visual Studio Code and its Linux builds: file - folder - [profile] - editor.
    {vscode, "index.ts - api - Visual Studio Code", "project:api"},
    {vscode, "\u25cf index.ts - api - Visual Studio Code", "project:api"},
    {vscode, "index.ts - api - Python - Visual Studio Code", "project:api"},
    {vscode, "Settings - api - Data Science - Visual Studio Code", "project:api"},
    {vscode, "page.tsx - next.js - Visual Studio Code", "project:next-js"},
    {vscode, "README.md - three.js - Visual Studio Code", "project:three-js"},
    {vscode, "socket.io - Visual Studio Code", "project:socket-io"},
    {vscode, "api - Visual Studio Code", "project:api"},
    {vscode, "Welcome - api - Visual Studio Code", "project:api"},
    {vscode, "Welcome - Visual Studio Code", "app:code"},
    {vscode, "Untitled-1 - Visual Studio Code", "app:code"},
    {vscode, "notes.txt - Visual Studio Code", "app:code"},
    {vscode, "Keyboard Shortcuts - api - Visual Studio Code", "project:api"},
    {vscode, "main.ts (Working Tree) - api - Visual Studio Code", "project:api"},
    {vscode, "Extension: Python - api - Visual Studio Code", "project:api"},
    {vscode, "main.go - backend [SSH: build-box] - Visual Studio Code", "project:backend"},
    {vscode, "monorepo (Workspace) - Visual Studio Code", "project:monorepo"},
    {vscode, "[Extension Development Host] extension.ts - demo - Visual Studio Code", "project:demo"},
    {vscodeSnap, "main.go - backend - Visual Studio Code", "project:backend"},
    {vscodeFlatpak, "lib.rs - serde - Visual Studio Code", "project:serde"},
    {insiders, "index.ts - api - Visual Studio Code - Insiders", "project:api"},
    {codeOss, "main.rs - ripgrep - Code - OSS", "project:ripgrep"},
    {codeOss, "Welcome - Code - OSS", "app:code-oss"},
    {codium, "main.py - scraper - VSCodium", "project:scraper"},
    {codium, "main.py - scraper - Data Science - VSCodium", "project:scraper"},
    {codiumFlatpak, "app.vue - nuxt-shop - VSCodium", "project:nuxt-shop"},
    {cursor, "page.tsx - saas-starter - Cursor", "project:saas-starter"},
    {cursor, "Cursor Settings - saas-starter - Cursor", "project:saas-starter"},
    {cursor, "index.ts - api - Work - Cursor", "project:api"},
    {windsurf, "main.py - agent - Windsurf", "project:agent"},
    {windsurf, "vite.config.ts - vite.js - Windsurf", "project:vite-js"},

    // JetBrains IDEs and Android Studio: project - file [module], the IDE's name only in older versions.
    {idea, "spring-petclinic" EN "application.properties", "project:spring-petclinic"},
    {idea, "spring-petclinic" EN "PetClinicApplication.java", "project:spring-petclinic"},
    {idea, "intellij-community" EN "AppUIUtil.kt [intellij.platform.ide.impl]", "project:intellij-community"},
    {idea, "spring-petclinic", "project:spring-petclinic"},
    {idea, "Welcome to IntelliJ IDEA", "app:jetbrains-idea-ce"},
    {idea, "spring-petclinic [~/src/spring-petclinic]" EN "\u2026/src/main/resources/application.properties - IntelliJ IDEA",
     "project:spring-petclinic"},
    {ideaSnap, "ktor-sample" EN "Application.kt", "project:ktor-sample"},
    {ideaSnap, "Welcome to IntelliJ IDEA", "app:intellij-idea-community_intellij-idea-community"},
    {clion, "raytracer" EN ".clang-format", "project:raytracer"},
    {clion, "raytracer" EN "CMakeLists.txt", "project:raytracer"},
    {clion, "raytracer" EN "vec3.hpp", "project:raytracer"},
    {pycharm, "scraper" EN "main.py", "project:scraper"},
    {pycharm, "scraper" EN ".gitignore", "project:scraper"},
    {pycharm, "scraper" EN "requirements.txt", "project:scraper"},
    {pycharmFlatpak, "django-blog" EN "settings.py", "project:django-blog"},
    {goland, "kube-tools" EN "go.mod", "project:kube-tools"},
    {goland, "kube-tools" EN "main_test.go", "project:kube-tools"},
    {rider, "WebShop" EN "appsettings.Development.json", "project:webshop"},
    {rider, "Welcome to Rider", "app:jetbrains-rider"},
    {webstorm, "dashboard" EN ".eslintrc.cjs", "project:dashboard"},
    {webstorm, "next.js" EN "page.tsx", "project:next-js"},
    {phpstorm, "shop" EN ".env.local", "project:shop"},
    {rubymine, "blog" EN "Gemfile", "project:blog"},
    {studio, "MyApplication" EN "MainActivity.kt [MyApplication.app.main]", "project:myapplication"},
    {studio, "MyApplication" EN "AndroidManifest.xml [MyApplication.app.main]", "project:myapplication"},
    {studio, "Welcome to Android Studio", "app:jetbrains-studio"},
    {studioFlatpak, "Sunflower" EN "build.gradle.kts (:app)", "project:sunflower"},

    // Terminals and editors that are not code editors here keep their app's context.
    {{"org.gnome.Terminal", "Terminal"}, "user@laptop: ~/src/api", "app:org.gnome.Terminal"},
    {{"org.kde.konsole", "Konsole"}, "api : bash" EM "Konsole", "app:org.kde.konsole"},
    {{"org.gnome.gedit", "Text Editor"}, "main.py (~/src/scraper) - gedit", "app:org.gnome.gedit"},
    {{"org.kde.kate", "Kate"}, "main.cpp" EM "raytracer" EM "Kate", "app:org.kde.kate"},
    {{"sublime_text", "Sublime Text"}, "~/src/api/index.ts (api) - Sublime Text", "app:sublime_text"},
    {{"dev.zed.Zed", "Zed"}, "api" EM "index.ts", "app:dev.zed.Zed"},
    {{"org.qt-project.qtcreator", "Qt Creator"}, "main.cpp @ raytracer - Qt Creator", "app:org.qt-project.qtcreator"},
    {{"emacs", "GNU Emacs"}, "main.py - GNU Emacs at laptop", "app:emacs"},
};

#undef EN
#undef EM

TEST(EditorTitleCorpusTest, RealEditorTitlesLandInTheExpectedContext)
{
    FakeBrowserTabReader tabs;
    ProjectContextResolver projects;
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
    }
}

} // namespace
} // namespace tallowmark
