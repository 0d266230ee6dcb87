#include "core/ActiveAppContext.h"
#include "core/ActiveWindowContext.h"
#include "core/AppContextType.h"
#include "core/ProjectDetectionConfidence.h"
#include "core/ResolvedContext.h"
#include "core/UtcDateTime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(ActiveAppContextTest, NormalizedAppNameFoldsToKeySafeText)
{
    struct Case {
        const char *intent;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"blanks become dashes", QStringLiteral("Visual Studio Code"), QStringLiteral("visual-studio-code")},
        {"punctuation runs collapse, ends trimmed", QStringLiteral("  Foo & Bar!!  "), QStringLiteral("foo-bar")},
        {"precomposed letters stay", QStringLiteral("Caf\u00e9 \u00dc"), QStringLiteral("caf\u00e9-\u00fc")},
        {"combining mark stays as a mark", QStringLiteral("Cafe\u0301"), QStringLiteral("cafe\u0301")},
        {"digits stay", QStringLiteral("My Tool 2"), QStringLiteral("my-tool-2")},
        {"asterisks only", QStringLiteral("***"), QStringLiteral("unknown-app")},
        {"blanks only", QStringLiteral("   \n "), QStringLiteral("unknown-app")},
        {"emoji becomes a dash", QStringLiteral("Notes \U0001F600 Pro"), QStringLiteral("notes-pro")},
        {"capital I folds without locale", QStringLiteral("INBOX"), QStringLiteral("inbox")},
        {"placeholder name", QStringLiteral("No Active App"), QStringLiteral("no-active-app")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        ActiveAppContext app;
        app.appName = c.name;
        EXPECT_EQ(app.normalizedAppName(), c.expected);
    }
}

TEST(ActiveAppContextTest, EqualityIgnoresIconAndDetectionTime)
{
    ActiveAppContext first{QStringLiteral("Editor"), QStringLiteral("com.example.editor"), 12, std::nullopt,
                           std::nullopt, utcFromMSecsSinceEpoch(1000)};
    ActiveAppContext later = first;
    later.icon = QImage(4, 4, QImage::Format_ARGB32);
    later.detectedAt = utcFromMSecsSinceEpoch(5000);
    EXPECT_EQ(first, later);

    ActiveAppContext relaunched = first;
    relaunched.processIdentifier = 13;
    EXPECT_NE(first, relaunched);
}

TEST(ActiveAppContextTest, IdentityIsBundleIdentifierElseProcessId)
{
    ActiveAppContext app;
    app.processIdentifier = 412;
    EXPECT_EQ(app.id(), QStringLiteral("412"));
    app.bundleIdentifier = QString();
    EXPECT_EQ(app.id(), QString());
    app.bundleIdentifier = QStringLiteral("com.Example.App");
    EXPECT_EQ(app.id(), QStringLiteral("com.Example.App"));
}

TEST(AppContextTypeTest, RawValuesAreExact)
{
    EXPECT_EQ(appContextTypeFromRawValue(QStringLiteral("browserDomain")), AppContextType::browserDomain);
    EXPECT_EQ(appContextTypeFromRawValue(QStringLiteral("App")), std::nullopt);
    EXPECT_EQ(appContextTypeFromRawValue(QStringLiteral("browser_domain")), std::nullopt);
    EXPECT_EQ(rawValue(AppContextType::browserURL), QStringLiteral("browserURL"));
    EXPECT_EQ(qHash(AppContextType::global), qHash(QStringLiteral("global")));
    EXPECT_EQ(projectDetectionConfidenceFromRawValue(QStringLiteral("medium")), ProjectDetectionConfidence::medium);
    EXPECT_EQ(projectDetectionConfidenceFromRawValue(QStringLiteral("High")), std::nullopt);
}

TEST(ResolvedContextTest, PlaceholderHasItsFixedKey)
{
    const ResolvedContext &placeholder = ResolvedContext::placeholder();
    EXPECT_EQ(placeholder.contextKey, QStringLiteral("app-name:no-active-app"));
    EXPECT_EQ(placeholder.displayTitle, QStringLiteral("No Active App"));
    EXPECT_EQ(placeholder.displaySubtitle, QStringLiteral("App notes"));
    EXPECT_EQ(placeholder.activeApp.normalizedAppName(), QStringLiteral("no-active-app"));
    EXPECT_EQ(&placeholder, &ResolvedContext::placeholder());
}

TEST(ResolvedContextTest, EqualityCoversTitlesButNotWindowDetectionTime)
{
    ResolvedContext site;
    site.contextType = AppContextType::browserDomain;
    site.contextKey = QStringLiteral("domain:example.com");
    site.browserTitle = QStringLiteral("First");
    site.windowContext = ActiveWindowContext{QStringLiteral("Window"), std::nullopt, 7, std::nullopt,
                                             utcFromMSecsSinceEpoch(1)};

    ResolvedContext retitled = site;
    retitled.browserTitle = QStringLiteral("Second");
    EXPECT_NE(site, retitled);
    EXPECT_EQ(site.id(), retitled.id());

    ResolvedContext reread = site;
    reread.windowContext->detectedAt = utcFromMSecsSinceEpoch(99);
    EXPECT_EQ(site, reread);

    QImage favicon(2, 2, QImage::Format_ARGB32);
    favicon.fill(Qt::red);
    ResolvedContext withIcon = site;
    withIcon.displayIcon = favicon;
    EXPECT_NE(site, withIcon);

    // The favicon is read from its cache file on every tab read: the same picture loaded again
    // must not count as a change.
    QImage reloaded(2, 2, QImage::Format_ARGB32);
    reloaded.fill(Qt::red);
    ResolvedContext withReloadedIcon = site;
    withReloadedIcon.displayIcon = reloaded;
    EXPECT_EQ(withIcon, withReloadedIcon);
}

} // namespace
} // namespace tallowmark
