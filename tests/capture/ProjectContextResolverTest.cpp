#include "capture/ProjectContextResolver.h"

#include "support/VerboseLogCapture.h"
#include "support/QtPrinters.h"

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
        {"JetBrains title with en dash and a path before the project",
         QStringLiteral("src/main.rs ") + enDash + QStringLiteral(" ferris"), QStringLiteral("RustRover"),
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
    for (const DetectionCase &c : cases) {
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

TEST(ProjectContextResolverTest, SegmentsSplitOnlyAtDashesWithBlanks)
{
    EXPECT_EQ(ProjectContextResolver::splitTitleSegments(QStringLiteral("a-b - c")),
              (QStringList{QStringLiteral("a-b"), QStringLiteral("c")}));
    EXPECT_EQ(ProjectContextResolver::splitTitleSegments(QStringLiteral("x") + emDash + QStringLiteral("y ") + enDash
                                                         + QStringLiteral(" z -  - w")),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w")}));
    EXPECT_TRUE(ProjectContextResolver::splitTitleSegments(QStringLiteral(" - ")).isEmpty());
}

TEST(ProjectContextResolverTest, EveryEditorNameIsTriedOnTheOutcomeOfThePrevious)
{
    const auto stripped =
        ProjectContextResolver::stripEditorSuffix(QStringLiteral(" demo - Cursor - VISUAL STUDIO CODE "),
                                                  QStringLiteral("Visual Studio Code"));
    EXPECT_EQ(stripped.title, QStringLiteral("demo"));
    EXPECT_TRUE(stripped.hadEditorSuffix);

    const auto untouched = ProjectContextResolver::stripEditorSuffix(QStringLiteral("demo.Code"), QStringLiteral("Zed"));
    EXPECT_EQ(untouched.title, QStringLiteral("demo.Code"));
    EXPECT_FALSE(untouched.hadEditorSuffix);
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
    EXPECT_TRUE(lines.first().contains(QStringLiteral("https://example.com/a")));
    for (const QString &secret : {QStringLiteral("token"), QStringLiteral("frag"), QStringLiteral("pw")})
        EXPECT_FALSE(lines.first().contains(secret)) << secret.toStdString();
}

} // namespace
} // namespace tallowmark
