#include "capture/ContextLayerResolver.h"

#include "support/QtPrinters.h"
#include "support/VerboseLogCapture.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

QImage solidImage(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

ActiveAppContext codeApp()
{
    return ActiveAppContext{QStringLiteral("Visual Studio Code"), QStringLiteral("com.microsoft.VSCode"), 9,
                            std::nullopt, solidImage(Qt::blue), QDateTime::currentDateTimeUtc()};
}

ResolvedContext makeContext(AppContextType type, const QString &key, const QString &title, ActiveAppContext app)
{
    ResolvedContext context;
    context.contextType = type;
    context.contextKey = key;
    context.displayTitle = title;
    context.activeApp = std::move(app);
    return context;
}

struct ExpectedLayer {
    AppContextType type;
    QString key;
    QString title;
    QString subtitle;
    bool selectedAndDefault;
};

struct LayerCase {
    const char *intent;
    ResolvedContext context;
    std::vector<ExpectedLayer> layers;
};

TEST(ContextLayerResolverTest, LayersByContextType)
{
    ResolvedContext site =
        makeContext(AppContextType::browserDomain, QStringLiteral("domain:example.com"), QStringLiteral("Example"),
                    ActiveAppContext{QStringLiteral("Firefox"), QStringLiteral("firefox"), 3, std::nullopt,
                                     std::nullopt, QDateTime::currentDateTimeUtc()});
    ResolvedContext page = site;
    page.contextType = AppContextType::browserURL;
    const LayerCase cases[] = {
        {"project, then the app it was seen in",
         makeContext(AppContextType::project, QStringLiteral("project:my-app"), QStringLiteral("My App"), codeApp()),
         {{AppContextType::project, QStringLiteral("project:my-app"), QStringLiteral("My App"), QStringLiteral("Project"), true},
          {AppContextType::app, QStringLiteral("app:com.microsoft.VSCode"), QStringLiteral("Visual Studio Code"),
           QStringLiteral("App"), false}}},
        {"website, then the browser",
         site,
         {{AppContextType::browserDomain, QStringLiteral("domain:example.com"), QStringLiteral("Example"),
           QStringLiteral("Website"), true},
          {AppContextType::app, QStringLiteral("app:firefox"), QStringLiteral("Firefox"), QStringLiteral("App"), false}}},
        {"page context keeps its own type on the website layer",
         page,
         {{AppContextType::browserURL, QStringLiteral("domain:example.com"), QStringLiteral("Example"),
           QStringLiteral("Website"), true},
          {AppContextType::app, QStringLiteral("app:firefox"), QStringLiteral("Firefox"), QStringLiteral("App"), false}}},
        {"application alone",
         makeContext(AppContextType::app, QStringLiteral("app:com.microsoft.VSCode"), QStringLiteral("VS Code Title"),
                     codeApp()),
         {{AppContextType::app, QStringLiteral("app:com.microsoft.VSCode"), QStringLiteral("VS Code Title"),
           QStringLiteral("App"), true}}},
        {"global context becomes the app layer of its app",
         makeContext(AppContextType::global, QStringLiteral("global"), QStringLiteral("Everything"),
                     ActiveAppContext{QStringLiteral("My Tool"), QString(), 5, std::nullopt, std::nullopt,
                                      QDateTime::currentDateTimeUtc()}),
         {{AppContextType::app, QStringLiteral("app-name:my-tool"), QStringLiteral("Everything"), QStringLiteral("App"),
           true}}},
    };
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(c.intent);
        ContextLayerResolver resolver;
        const QList<ContextLayerOption> layers = resolver.resolveLayers(c.context);
        ASSERT_EQ(layers.size(), qsizetype(c.layers.size()));
        for (qsizetype i = 0; i < layers.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedLayer &expected = c.layers.at(size_t(i));
            EXPECT_EQ(layers.at(i).contextType, expected.type);
            EXPECT_EQ(layers.at(i).contextKey, expected.key);
            EXPECT_EQ(layers.at(i).id, expected.key);
            EXPECT_EQ(layers.at(i).displayTitle, expected.title);
            EXPECT_EQ(layers.at(i).displaySubtitle, expected.subtitle);
            EXPECT_EQ(layers.at(i).isDefault, expected.selectedAndDefault);
            EXPECT_EQ(layers.at(i).isSelected, expected.selectedAndDefault);
            EXPECT_EQ(layers.at(i).sourceApp, c.context.activeApp);
        }
    }
}

TEST(ContextLayerResolverTest, WebsiteLayerCarriesPageAndIconAppLayerDoesNot)
{
    ResolvedContext site = makeContext(AppContextType::browserDomain, QStringLiteral("domain:example.com"),
                                       QStringLiteral("Example"), codeApp());
    site.displayIcon = solidImage(Qt::red);
    site.iconPath = QStringLiteral("/cache/example.com.png");
    site.browserURL = QUrl(QStringLiteral("https://example.com/a"));
    site.browserDomain = QStringLiteral("example.com");

    ContextLayerResolver resolver;
    const QList<ContextLayerOption> layers = resolver.resolveLayers(site);
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.at(0).displayIcon, site.displayIcon);
    EXPECT_EQ(layers.at(0).iconPath, site.iconPath);
    EXPECT_EQ(layers.at(0).browserURL, site.browserURL);
    EXPECT_EQ(layers.at(0).browserDomain, site.browserDomain);
    EXPECT_EQ(layers.at(1).displayIcon, site.activeApp.icon);
    EXPECT_EQ(layers.at(1).iconPath, std::nullopt);
    EXPECT_EQ(layers.at(1).browserURL, std::nullopt);
    EXPECT_EQ(layers.at(1).browserDomain, std::nullopt);
}

TEST(ContextLayerResolverTest, AppLayerIconPrefersTheContextsOwn)
{
    ContextLayerResolver resolver;
    ResolvedContext app = makeContext(AppContextType::app, QStringLiteral("app:com.microsoft.VSCode"),
                                      QStringLiteral("Code"), codeApp());
    EXPECT_EQ(resolver.resolveLayers(app).at(0).displayIcon, app.activeApp.icon);
    app.displayIcon = solidImage(Qt::green);
    app.iconPath = QStringLiteral("/icons/code.png");
    EXPECT_EQ(resolver.resolveLayers(app).at(0).displayIcon, app.displayIcon);
    EXPECT_EQ(resolver.resolveLayers(app).at(0).iconPath, app.iconPath);
}

TEST(ContextLayerResolverTest, ListsCompareByKeyTypeAndSelection)
{
    ContextLayerResolver resolver;
    const ResolvedContext project =
        makeContext(AppContextType::project, QStringLiteral("project:my-app"), QStringLiteral("My App"), codeApp());
    const QList<ContextLayerOption> first = resolver.resolveLayers(project);

    QList<ContextLayerOption> retitled = first;
    retitled[0].displayTitle = QStringLiteral("Renamed");
    retitled[1].displayIcon = std::nullopt;
    EXPECT_EQ(first, retitled);

    QList<ContextLayerOption> reselected = first;
    reselected[0].isSelected = false;
    reselected[1].isSelected = true;
    EXPECT_NE(first, reselected);
}

TEST(ContextLayerResolverTest, LogsEachNewResolutionOnce)
{
    VerboseLogCapture log;
    ContextLayerResolver resolver;
    const ResolvedContext project =
        makeContext(AppContextType::project, QStringLiteral("project:my-app"), QStringLiteral("My App"), codeApp());
    const ResolvedContext app = makeContext(AppContextType::app, QStringLiteral("app:com.microsoft.VSCode"),
                                            QStringLiteral("Code"), codeApp());
    resolver.resolveLayers(project);
    resolver.resolveLayers(project);
    resolver.resolveLayers(app);
    resolver.resolveLayers(project);
    const QStringList lines = log.linesWith(QStringLiteral("[TallowMarkLayerResolver]"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("[TallowMarkLayerResolver] contextKey=project:my-app layerCount=2 "
                                          "layers=[project:my-app|app:com.microsoft.VSCode] default=project:my-app"));
    EXPECT_EQ(lines.at(1), QStringLiteral("[TallowMarkLayerResolver] contextKey=app:com.microsoft.VSCode layerCount=1 "
                                          "layers=[app:com.microsoft.VSCode] default=app:com.microsoft.VSCode"));
    EXPECT_EQ(lines.at(2), lines.at(0));
}

} // namespace
} // namespace tallowmark
