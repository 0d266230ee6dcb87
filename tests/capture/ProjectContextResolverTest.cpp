#include "capture/ProjectContextResolver.h"

#include "support/FakeEditorProfiles.h"
#include "support/QtPrinters.h"
#include "support/VerboseLogCapture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using Confidence = ProjectDetectionConfidence;

const QString emDash = QString(QChar(0x2014));
const QString enDash = QString(QChar(0x2013));

struct DetectionCase {
    const char *intent;
    std::optional<QString> title;
    QString editorDisplayName;
    QString editorSlug;
    std::optional<QString> projectName;
    std::optional<QString> normalizedName;
    Confidence confidence;
    QString reason;
};

void expectDetections(const DetectionCase *begin, const DetectionCase *end)
{
    for (const DetectionCase *it = begin; it != end; ++it) {
        const DetectionCase &c = *it;
        SCOPED_TRACE(c.intent);
        ProjectContextResolver resolver;
        const ProjectDetectionResult result = resolver.detectProject(c.title, c.editorDisplayName, c.editorSlug);
        EXPECT_EQ(result.windowTitle, c.title);
        EXPECT_EQ(result.editorSlug, c.editorSlug);
        EXPECT_EQ(result.projectName, c.projectName);
        EXPECT_EQ(result.normalizedProjectName, c.normalizedName);
        EXPECT_EQ(result.confidence, c.confidence);
        EXPECT_EQ(result.reason, c.reason);
    }
}

TEST(ProjectContextResolverTest, DetectsProjectsFromEditorTitles)
{
    const QString vscode = QStringLiteral("Visual Studio Code");
    const QString usable = QStringLiteral("usable title segment");
    const QString none = QStringLiteral("no confident project segment");
    const DetectionCase cases[] = {
        {"macOS editor title with em dashes and suffix",
         QStringLiteral("index.ts ") + emDash + QStringLiteral(" my-app ") + emDash + QStringLiteral(" Visual Studio Code"),
         vscode, QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"Linux editor title with hyphen separators",
         QStringLiteral("main.cpp - my-app - Visual Studio Code"), vscode, QStringLiteral("vscode"),
         QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"Linux Insiders title ends with its full name",
         QStringLiteral("main.cpp - tools - Visual Studio Code - Insiders"), vscode, QStringLiteral("vscode"),
         QStringLiteral("Tools"), QStringLiteral("tools"), Confidence::high, usable},
        {"unsaved marker on the file segment",
         QStringLiteral("\u25cf main.cpp - my-app - Visual Studio Code"), vscode, QStringLiteral("vscode"),
         QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"JetBrains title with en dash and a path after the project",
         QStringLiteral("ferris ") + enDash + QStringLiteral(" src/main.rs"), QStringLiteral("RustRover"),
         QStringLiteral("jetbrains"), QStringLiteral("Ferris"), QStringLiteral("ferris"), Confidence::high, usable},
        {"project package wins over a file",
         QStringLiteral("MyApp.xcodeproj ") + emDash + QStringLiteral(" Main.storyboard"), QStringLiteral("Xcode"),
         QStringLiteral("xcode"), QStringLiteral("MyApp"), QStringLiteral("myapp"), Confidence::high,
         QStringLiteral("xcode project package")},
        {"xcode title without suffix or file before it is medium",
         QStringLiteral("MyApp ") + emDash + QStringLiteral(" Main.storyboard"), QStringLiteral("Xcode"),
         QStringLiteral("xcode"), QStringLiteral("MyApp"), QStringLiteral("myapp"), Confidence::medium, usable},
        {"single segment is medium", QStringLiteral("myproject"), QStringLiteral("Cursor"), QStringLiteral("cursor"),
         QStringLiteral("Myproject"), QStringLiteral("myproject"), Confidence::medium, usable},
        {"several segments without suffix or file is high", QStringLiteral("a-b - c"), QStringLiteral("Zed"),
         QStringLiteral("zed"), QStringLiteral("C"), QStringLiteral("c"), Confidence::high, usable},
        {"panel word only", QStringLiteral("Welcome ") + emDash + QStringLiteral(" Visual Studio Code"), vscode,
         QStringLiteral("vscode"), std::nullopt, std::nullopt, Confidence::low, none},
        {"bracketed tag removed",
         QStringLiteral("[Extension Development Host] demo ") + emDash + QStringLiteral(" Cursor"),
         QStringLiteral("Cursor"), QStringLiteral("cursor"), QStringLiteral("Demo"), QStringLiteral("demo"),
         Confidence::high, usable},
        {"parenthesised tag removed", QStringLiteral("(Workspace) tools - Cursor"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), QStringLiteral("Tools"), QStringLiteral("tools"), Confidence::high, usable},
        {"a path is never a project", QStringLiteral("src/app/main.go"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), std::nullopt, std::nullopt, Confidence::low, none},
        {"known file names are never a project", QStringLiteral("package.json - README.md"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), std::nullopt, std::nullopt, Confidence::low, none},
        {"blanks only", QStringLiteral("   "), vscode, QStringLiteral("vscode"), std::nullopt, std::nullopt,
         Confidence::low, none},
        {"no title", std::nullopt, vscode, QStringLiteral("vscode"), std::nullopt, std::nullopt, Confidence::low,
         QStringLiteral("missing window title")},
        {"own product name is shown in its own spelling", QStringLiteral("notes.md - tallowmark - Cursor"),
         QStringLiteral("Cursor"), QStringLiteral("cursor"), QStringLiteral("TallowMark"), QStringLiteral("tallowmark"),
         Confidence::high, usable},
        {"capitalised name shown as written", QStringLiteral("CoreKit - Cursor"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), QStringLiteral("CoreKit"), QStringLiteral("corekit"), Confidence::high, usable},
        {"more than four words are capitalised as a whole",
         QStringLiteral("one-two-three four five - Cursor"), QStringLiteral("Cursor"), QStringLiteral("cursor"),
         QStringLiteral("One-two-three Four Five"), QStringLiteral("one-two-three-four-five"), Confidence::high, usable},
        {"five words take the capitalised form of the whole", QStringLiteral("my_cool_web_app_v2"),
         QStringLiteral("Zed"), QStringLiteral("zed"), QStringLiteral("My_cool_web_app_v2"),
         QStringLiteral("my-cool-web-app-v2"), Confidence::medium, usable},
        {"editor name alone without a dash is a project", QStringLiteral("Cursor"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), QStringLiteral("Cursor"), QStringLiteral("cursor"), Confidence::medium, usable},
        {"decomposed accent folds away in the slug", QStringLiteral("cafe\u0301-app - Cursor"),
         QStringLiteral("Cursor"), QStringLiteral("cursor"), QStringLiteral("Cafe\u0301 App"),
         QStringLiteral("cafe-app"), Confidence::high, usable},
        {"emoji only gives the unknown slug", QStringLiteral("\U0001F680\U0001F680 - Cursor"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), QStringLiteral("\U0001F680\U0001F680"), QStringLiteral("unknown-project"),
         Confidence::high, usable},
    };
    expectDetections(std::begin(cases), std::end(cases));
}

// Titles as Linux editors write them: JetBrains IDEs put the project first and the open file last,
// VS Code adds remote and workspace tags, and projects have names in any script.
TEST(ProjectContextResolverTest, DetectsProjectsFromLinuxEditorTitles)
{
    const QString vscode = QStringLiteral("Visual Studio Code");
    const QString usable = QStringLiteral("usable title segment");
    const QString none = QStringLiteral("no confident project segment");
    const auto jetbrains = [&](const char *intent, const QString &file, const char *ide) {
        return DetectionCase{intent, QStringLiteral("my-project ") + enDash + QLatin1Char(' ') + file,
                             QString::fromLatin1(ide), QStringLiteral("jetbrains"), QStringLiteral("My Project"),
                             QStringLiteral("my-project"), Confidence::high, usable};
    };
    const DetectionCase cases[] = {
        jetbrains("C++ source in CLion", QStringLiteral("main.cpp"), "CLion"),
        jetbrains("C header in CLion", QStringLiteral("util.h"), "CLion"),
        jetbrains("C# source in Rider", QStringLiteral("Program.cs"), "Rider"),
        jetbrains("Dockerfile in GoLand", QStringLiteral("Dockerfile"), "GoLand"),
        jetbrains("Makefile in CLion", QStringLiteral("Makefile"), "CLion"),
        jetbrains("Vue component in WebStorm", QStringLiteral("App.vue"), "WebStorm"),
        jetbrains("Gradle Kotlin script in IntelliJ IDEA", QStringLiteral("build.gradle.kts"), "IntelliJ IDEA"),
        jetbrains("shell script in PyCharm", QStringLiteral("deploy.sh"), "PyCharm"),
        {"a project whose name ends in an editor's name keeps it", QStringLiteral("claude-code - Visual Studio Code"),
         vscode, QStringLiteral("vscode"), QStringLiteral("Claude Code"), QStringLiteral("claude-code"), Confidence::high,
         usable},
        {"a folder named code", QStringLiteral("main.cpp - code - Visual Studio Code"), vscode, QStringLiteral("vscode"),
         QStringLiteral("Code"), QStringLiteral("code"), Confidence::high, usable},
        {"SSH remote", QStringLiteral("main.cpp - my-app [SSH: build-box] - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"short SSH tag", QStringLiteral("my-app [SSH] - Visual Studio Code"), vscode, QStringLiteral("vscode"),
         QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"WSL remote", QStringLiteral("main.cpp - my-app [WSL: Ubuntu-22.04] - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"dev container", QStringLiteral("main.cpp - my-app [Dev Container: Node.js & TypeScript] - Visual Studio Code"),
         vscode, QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"workspace", QStringLiteral("main.cpp - my-app (Workspace) - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"remote workspace", QStringLiteral("my-app (Workspace) [SSH: box] - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("My App"), QStringLiteral("my-app"), Confidence::high, usable},
        {"other bracketed words at the end stay", QStringLiteral("my-app [beta] - Cursor"), QStringLiteral("Cursor"),
         QStringLiteral("cursor"), QStringLiteral("My App [beta]"), QStringLiteral("my-app-beta"), Confidence::high,
         usable},
        {"Cyrillic project", QStringLiteral("main.go - \u043f\u0440\u043e\u0435\u043a\u0442 - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("\u041f\u0440\u043e\u0435\u043a\u0442"),
         QStringLiteral("\u043f\u0440\u043e\u0435\u043a\u0442"), Confidence::high, usable},
        {"Chinese project", QStringLiteral("\u7b14\u8bb0 - Cursor"), QStringLiteral("Cursor"), QStringLiteral("cursor"),
         QStringLiteral("\u7b14\u8bb0"), QStringLiteral("\u7b14\u8bb0"), Confidence::high, usable},
        {"JetBrains project alone", QStringLiteral("my-project"), QStringLiteral("CLion"), QStringLiteral("jetbrains"),
         QStringLiteral("My Project"), QStringLiteral("my-project"), Confidence::medium, usable},
        {"JetBrains project named like a file", QStringLiteral("next.js ") + enDash + QStringLiteral(" page.tsx"),
         QStringLiteral("WebStorm"), QStringLiteral("jetbrains"), QStringLiteral("Next.js"), QStringLiteral("next-js"),
         Confidence::high, usable},
        {"JetBrains welcome window", QStringLiteral("Welcome to PyCharm"), QStringLiteral("PyCharm"),
         QStringLiteral("jetbrains"), std::nullopt, std::nullopt, Confidence::low, none},
        {"Android Studio under its own slug", QStringLiteral("Sunflower ") + enDash + QStringLiteral(" build.gradle.kts (:app)"),
         QStringLiteral("Android Studio"), QStringLiteral("android-studio"), QStringLiteral("Sunflower"),
         QStringLiteral("sunflower"), Confidence::high, usable},
        {"JetBrains dialog in front", QStringLiteral("Project Structure"), QStringLiteral("IntelliJ IDEA"),
         QStringLiteral("jetbrains"), std::nullopt, std::nullopt, Confidence::low, none},
        {"JetBrains tip in front", QStringLiteral("Tip of the Day"), QStringLiteral("PyCharm"),
         QStringLiteral("jetbrains"), std::nullopt, std::nullopt, Confidence::low, none},
        {"JetBrains popup without a title of its own", QStringLiteral("win0"), QStringLiteral("CLion"),
         QStringLiteral("jetbrains"), std::nullopt, std::nullopt, Confidence::low, none},
        {"a project with a file open is no dialog", QStringLiteral("win0 ") + enDash + QStringLiteral(" main.c"),
         QStringLiteral("CLion"), QStringLiteral("jetbrains"), QStringLiteral("Win0"), QStringLiteral("win0"),
         Confidence::high, usable},
        {"VS Code folder named like a file", QStringLiteral("page.tsx - next.js - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), QStringLiteral("Next.js"), QStringLiteral("next-js"), Confidence::high, usable},
        {"a lone file-like name without a folder stays a file", QStringLiteral("next.js - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), std::nullopt, std::nullopt, Confidence::low, none},
        {"unsaved file without a folder", QStringLiteral("Untitled-1 - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), std::nullopt, std::nullopt, Confidence::low, none},
        {"another unsaved file, edited", QStringLiteral("\u25cf Untitled-12 - Visual Studio Code"), vscode,
         QStringLiteral("vscode"), std::nullopt, std::nullopt, Confidence::low, none},
    };
    expectDetections(std::begin(cases), std::end(cases));
}

// VS Code writes "file - folder - profile - editor", and a tab's own name may hold dashes too: the
// last segment is skipped only when it is a profile the user has in that editor.
TEST(ProjectContextResolverTest, AProfileIsSkippedOnlyWhenTheUserHasIt)
{
    FakeEditorProfiles profiles;
    profiles.profiles = {{QStringLiteral("vscode"), {QStringLiteral("Python")}}};
    struct Case {
        const char *intent;
        QString title;
        QString editorSlug;
        const EditorProfiles *profiles;
        QString project;
    };
    const Case cases[] = {
        {"the user's profile after the folder", QStringLiteral("index.ts - api - Python - Visual Studio Code"),
         QStringLiteral("vscode"), &profiles, QStringLiteral("api")},
        {"the profile of another editor is a folder there", QStringLiteral("index.ts - api - Python - Cursor"),
         QStringLiteral("cursor"), &profiles, QStringLiteral("python")},
        {"profiles unknown", QStringLiteral("index.ts - api - Python - Visual Studio Code"), QStringLiteral("vscode"),
         nullptr, QStringLiteral("python")},
        {"a tab name with a dash", QStringLiteral("Extension: Prettier - Code formatter - homelab - Visual Studio Code"),
         QStringLiteral("vscode"), &profiles, QStringLiteral("homelab")},
        {"a file name after a word and a dash", QStringLiteral("Meeting notes - 2025-03-04.md - journal - Visual Studio Code"),
         QStringLiteral("vscode"), &profiles, QStringLiteral("journal")},
        {"a profile name with a tab name with a dash",
         QStringLiteral("Extension: Prettier - Code formatter - homelab - Python - Visual Studio Code"),
         QStringLiteral("vscode"), &profiles, QStringLiteral("homelab")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        ProjectContextResolver resolver{c.profiles};
        const ProjectDetectionResult result =
            resolver.detectProject(c.title, QStringLiteral("Visual Studio Code"), c.editorSlug);
        EXPECT_EQ(result.normalizedProjectName, c.project);
        EXPECT_EQ(result.confidence, Confidence::high);
    }
}

TEST(ProjectContextResolverTest, SegmentsSplitOnlyAtDashesWithBlanks)
{
    EXPECT_EQ(ProjectContextResolver::splitTitleSegments(QStringLiteral("a-b - c")),
              (QStringList{QStringLiteral("a-b"), QStringLiteral("c")}));
    EXPECT_EQ(ProjectContextResolver::splitTitleSegments(QStringLiteral("x") + emDash + QStringLiteral("y ") + enDash
                                                         + QStringLiteral(" z -  - w")),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w")}));
    EXPECT_TRUE(ProjectContextResolver::splitTitleSegments(QStringLiteral(" - ")).isEmpty());
}

TEST(ProjectContextResolverTest, OnlyAWholeLastSegmentIsStrippedAsTheEditorName)
{
    struct Case {
        const char *intent;
        QString title;
        QString stripped;
        bool hadEditorSuffix;
    };
    const Case cases[] = {
        {"names in any letter case, blanks around trimmed", QStringLiteral(" demo - VISUAL STUDIO CODE "),
         QStringLiteral("demo"), true},
        {"only the last segment, once", QStringLiteral("demo - Cursor - Visual Studio Code"),
         QStringLiteral("demo - Cursor"), true},
        {"an em dash needs no blanks", QStringLiteral("demo") + emDash + QStringLiteral("Cursor"), QStringLiteral("demo"),
         true},
        {"a name containing a dash is one segment", QStringLiteral("demo - Visual Studio Code - Insiders"),
         QStringLiteral("demo"), true},
        {"a hyphen inside a word is no separator", QStringLiteral("claude-code"), QStringLiteral("claude-code"), false},
        {"nor one without a blank after it", QStringLiteral("demo -Code"), QStringLiteral("demo -Code"), false},
        {"the end of a longer word is no name", QStringLiteral("demo - Xcode"), QStringLiteral("demo"), true},
        {"a name inside the last segment stays", QStringLiteral("demo - My Code"), QStringLiteral("demo - My Code"),
         false},
        {"a dot is no separator", QStringLiteral("demo.Code"), QStringLiteral("demo.Code"), false},
        {"the name alone stays", QStringLiteral("Cursor"), QStringLiteral("Cursor"), false},
        {"the tags VS Code writes after its name go with it", QStringLiteral("demo - Zed [Unsupported]"),
         QStringLiteral("demo"), true},
        {"as root", QStringLiteral("demo - Zed [Superuser]"), QStringLiteral("demo"), true},
        {"both tags", QStringLiteral("demo - Zed [Superuser] [Unsupported]"), QStringLiteral("demo"), true},
        {"a tag without the name stays", QStringLiteral("demo - [Unsupported]"), QStringLiteral("demo - [Unsupported]"),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const auto stripped = ProjectContextResolver::stripEditorSuffix(c.title, QStringLiteral("Zed"));
        EXPECT_EQ(stripped.title, c.stripped);
        EXPECT_EQ(stripped.hadEditorSuffix, c.hadEditorSuffix);
    }
}

TEST(ProjectContextResolverTest, ProjectSlugFoldsWithoutLocale)
{
    struct Case {
        const char *intent;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"capital I is a plain i, whatever the user's locale", QStringLiteral("IMAGE TOOLS"), QStringLiteral("image-tools")},
        {"dotted capital I loses its dot", QStringLiteral("\u0130zmir"), QStringLiteral("izmir")},
        {"precomposed accents fold", QStringLiteral("Caf\u00e9 \u00dcber"), QStringLiteral("cafe-uber")},
        {"runs of other characters become one dash", QStringLiteral("--My__App!!"), QStringLiteral("my-app")},
        {"nothing left", QStringLiteral("***"), QStringLiteral("unknown-project")},
        {"Latin letters beyond a-z still split, as in stored keys", QStringLiteral("Stra\u00dfe \u00d8rsted app\u00b2"),
         QStringLiteral("stra-e-rsted-app")},
        {"Cyrillic letters are kept, case and breve folded", QStringLiteral("\u041c\u043e\u0439 \u041f\u0440\u043e\u0435\u043a\u0442"),
         QStringLiteral("\u043c\u043e\u0438-\u043f\u0440\u043e\u0435\u043a\u0442")},
        {"Greek letters are kept, accents folded", QStringLiteral("\u0388\u03c1\u03b3\u03bf 2"),
         QStringLiteral("\u03b5\u03c1\u03b3\u03bf-2")},
        {"Japanese keeps its voiced kana", QStringLiteral("\u30d7\u30ed\u30b8\u30a7\u30af\u30c8"),
         QStringLiteral("\u30d7\u30ed\u30b8\u30a7\u30af\u30c8")},
        {"Korean syllables stay composed", QStringLiteral("\ud55c\uad6d\uc5b4 \ub178\ud2b8"),
         QStringLiteral("\ud55c\uad6d\uc5b4-\ub178\ud2b8")},
        {"a mixed name keeps both scripts", QStringLiteral("my \u043f\u0440\u043e\u0435\u043a\u0442"),
         QStringLiteral("my-\u043f\u0440\u043e\u0435\u043a\u0442")},
        {"a Han character outside the basic plane", QStringLiteral("\U00020000 notes"), QStringLiteral("\U00020000-notes")},
        {"a name past the longest folder name counts up to that length", QStringLiteral("ab").repeated(200),
         QStringLiteral("ab").repeated(127) + QLatin1Char('a')},
        {"and is cut between whole characters", QStringLiteral("a").repeated(254) + QStringLiteral("e\u0301\u0316x"),
         QStringLiteral("a").repeated(254)},
    };
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(ProjectContextResolver::projectSlug(c.name), c.expected);
    }
    QLocale::setDefault(QLocale::c());
}

TEST(ProjectContextResolverTest, LogsEachNewOutcomeOnce)
{
    VerboseLogCapture log;
    ProjectContextResolver resolver;
    const QString title = QStringLiteral("main.cpp - my-app - Visual Studio Code");
    resolver.detectProject(title, QStringLiteral("Visual Studio Code"), QStringLiteral("vscode"));
    resolver.detectProject(title, QStringLiteral("Visual Studio Code"), QStringLiteral("vscode"));
    const QStringList lines = log.linesWith(QStringLiteral("[TallowMarkProjectContext]"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(),
              QStringLiteral("[TallowMarkProjectContext] editorSlug=vscode windowTitle=main.cpp - my-app - Visual Studio "
                             "Code segments=[\"main.cpp\", \"my-app\"] parsedProjectName=My App "
                             "normalizedProjectName=my-app confidence=high reason=usable title segment"));

    resolver.detectProject(std::nullopt, QStringLiteral("Visual Studio Code"), QStringLiteral("vscode"));
    resolver.detectProject(title, QStringLiteral("Visual Studio Code"), QStringLiteral("vscode"));
    EXPECT_EQ(log.linesWith(QStringLiteral("[TallowMarkProjectContext]")).size(), 3);
    EXPECT_TRUE(log.linesWith(QStringLiteral("[TallowMarkProjectContext]"))
                    .at(1)
                    .contains(QStringLiteral("windowTitle=nil segments=[] parsedProjectName=nil")));
}

TEST(ProjectContextResolverTest, LoggedTitlesKeepAddressesWithoutQueryOrFragment)
{
    VerboseLogCapture log;
    ProjectContextResolver resolver;
    resolver.detectProject(QStringLiteral("https://user:pw@example.com/a?token=secret#frag - Visual Studio Code"),
                           QStringLiteral("Visual Studio Code"), QStringLiteral("vscode"));
    const QStringList lines = log.linesWith(QStringLiteral("[TallowMarkProjectContext]"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("https://example.com/\u2026")));
    for (const QString &secret : {QStringLiteral("token"), QStringLiteral("frag"), QStringLiteral("pw")})
        EXPECT_FALSE(lines.first().contains(secret)) << secret.toStdString();
}

} // namespace
} // namespace tallowmark
