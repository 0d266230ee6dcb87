#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "store/ContextRecord.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeHttpClient.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "support/ScriptedFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

ActiveAppContext app(const QString &name, std::optional<QString> bundleIdentifier, std::optional<QImage> icon = std::nullopt)
{
    ActiveAppContext context;
    context.appName = name;
    context.bundleIdentifier = std::move(bundleIdentifier);
    context.icon = std::move(icon);
    return context;
}

class AppIconServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    }

    QString cacheFile(const QString &key) const { return QDir(m_service.cacheDirectory()).filePath(key + QStringLiteral(".png")); }

    QString lastLine() const { return m_log.standardOutput().isEmpty() ? QString() : m_log.standardOutput().last(); }

    QTemporaryDir m_dir;
    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeWorkspace m_workspace;
    FakeHttpClient m_http;
    FileManager m_fileManager{m_dir.path()};
    WebsiteIconService m_icons{m_fileManager, m_http};
    AppIconService m_service{m_fileManager, m_workspace, m_icons};
};

} // namespace

TEST_F(AppIconServiceTest, CacheFolderIsInsideTheApplicationFolder)
{
    EXPECT_EQ(m_service.cacheDirectory(), QDir(m_dir.path()).filePath(QStringLiteral("TallowMark/AppIconCache")));
}

TEST_F(AppIconServiceTest, WithoutAnyDataFolderIconsAreDrawnButNotCached)
{
    ScriptedFileManager baseless;
    baseless.withoutApplicationSupport = true;
    WebsiteIconService websiteIcons(baseless, m_http);
    AppIconService service(baseless, m_workspace, websiteIcons);
    EXPECT_TRUE(service.cacheDirectory().isEmpty());
    EXPECT_EQ(service.icon(app(QStringLiteral("Zed"), std::nullopt)).size(), QSize(128, 128));
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("*.png")}).isEmpty()) << "nothing written beside the program";
}

TEST_F(AppIconServiceTest, CacheKeysAreSanitised)
{
    struct Case {
        ActiveAppContext app;
        const char *key;
    };
    const Case cases[] = {
        {app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")), "bundle-com.apple.safari"},
        {app(QStringLiteral("My Tool 2"), std::nullopt), "app-name-my-tool-2"},
        {app(QStringLiteral("Tool"), QString()), "app-name-tool"},
        {app(QStringLiteral("***"), std::nullopt), "app-name-unknown-app"},
        {app(QStringLiteral("X"), QStringLiteral("!!!")), "bundle-unknown-app"},
        {app(QStringLiteral("X"), QStringLiteral("../../etc/passwd")), "bundle-etc-passwd"},
        {app(QStringLiteral("Café"), std::nullopt), "app-name-caf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AppIconService::cacheKey(c.app), QString::fromLatin1(c.key));
    }
}

TEST_F(AppIconServiceTest, AspectFitCentresWithoutCropping)
{
    EXPECT_EQ(AppIconService::aspectFitRect({256, 128}, {128, 128}), QRectF(0, 32, 128, 64));
    EXPECT_EQ(AppIconService::aspectFitRect({16, 16}, {128, 128}), QRectF(0, 0, 128, 128));
    EXPECT_EQ(AppIconService::aspectFitRect({0.5, 0.5}, {128, 128}), QRectF(32, 32, 64, 64));
}

TEST_F(AppIconServiceTest, RunningIconIsRedrawnCachedAndReloaded)
{
    const QImage icon = m_service.icon(app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"), solid(64, 32, Qt::red)));
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.pixelColor(64, 10).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(64, 64), QColor(Qt::red));
    const QImage cached(cacheFile(QStringLiteral("bundle-com.apple.safari")));
    EXPECT_EQ(cached.size(), QSize(128, 128));
    EXPECT_TRUE(lastLine().contains(QLatin1String("icon loaded from running app; key=bundle-com.apple.safari app=Safari")));
}

// Switching back to an app hands its icon again: the icon normalised before is kept, a changed icon
// (or a cache file removed meanwhile) is drawn and saved anew.
TEST_F(AppIconServiceTest, AnUnchangedRunningIconIsNotDrawnOrSavedAgain)
{
    const auto safari = [](QColor colour) {
        return app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"), solid(64, 32, colour));
    };
    const QString file = cacheFile(QStringLiteral("bundle-com.apple.safari"));
    EXPECT_EQ(m_service.icon(safari(Qt::red)).pixelColor(64, 64), QColor(Qt::red));
    ASSERT_TRUE(QFile::exists(file));
    // Written again only if drawn again: a stale file left in its place shows whether it was.
    QFile::remove(file);
    ASSERT_TRUE(solid(128, 128, Qt::green).save(file, "PNG"));
    EXPECT_EQ(m_service.icon(safari(Qt::red)).pixelColor(64, 64), QColor(Qt::red)) << "the kept icon";
    EXPECT_EQ(QImage(file).pixelColor(64, 64), QColor(Qt::green)) << "not saved again";

    EXPECT_EQ(m_service.icon(safari(Qt::blue)).pixelColor(64, 64), QColor(Qt::blue)) << "a changed icon";
    EXPECT_EQ(QImage(file).pixelColor(64, 64), QColor(Qt::blue));

    QFile::remove(file);
    EXPECT_EQ(m_service.icon(safari(Qt::blue)).pixelColor(64, 64), QColor(Qt::blue));
    EXPECT_TRUE(QFile::exists(file)) << "a removed cache file is saved again";
}

TEST_F(AppIconServiceTest, BundleIconThenCacheThenLetter)
{
    const QString desktopFile = m_dir.filePath(QStringLiteral("editor.desktop"));
    m_workspace.fileIcons.insert(desktopFile, solid(48, 48, Qt::blue));
    ActiveAppContext editor = app(QStringLiteral("Editor"), QStringLiteral("editor"));
    editor.bundleURL = QUrl::fromLocalFile(desktopFile);
    EXPECT_EQ(m_service.icon(editor).pixelColor(64, 64), QColor(Qt::blue));
    EXPECT_TRUE(lastLine().contains(QLatin1String("icon loaded from bundle path; key=bundle-editor path=") + desktopFile));

    // Neither running nor installed: the cache file, as it is, and nothing rewritten.
    QDir().mkpath(m_service.cacheDirectory());
    ASSERT_TRUE(solid(32, 32, Qt::green).save(cacheFile(QStringLiteral("bundle-gone")), "PNG"));
    const QDateTime written = QFileInfo(cacheFile(QStringLiteral("bundle-gone"))).lastModified();
    const QImage cached = m_service.icon(app(QStringLiteral("Gone"), QStringLiteral("gone")));
    EXPECT_EQ(cached.size(), QSize(32, 32));
    EXPECT_EQ(QFileInfo(cacheFile(QStringLiteral("bundle-gone"))).lastModified(), written);

    // Nothing at all: a letter icon, cached for the next lookup.
    const QImage letter = m_service.icon(app(QStringLiteral("  zed"), std::nullopt));
    EXPECT_EQ(letter.size(), QSize(128, 128));
    EXPECT_TRUE(lastLine().contains(QLatin1String("fallback icon generated; key=app-name-zed")));
    EXPECT_TRUE(QFile::exists(cacheFile(QStringLiteral("app-name-zed"))));
    m_service.icon(app(QStringLiteral("  zed"), std::nullopt));
    EXPECT_TRUE(lastLine().contains(QLatin1String("icon loaded from cache; key=app-name-zed")));
}

TEST_F(AppIconServiceTest, LetterIconIsTheFirstCharacterOnTheGradient)
{
    const QImage letter = AppIconService::makeLetterIcon(QStringLiteral(" émile"));
    const QImage blank = AppIconService::makeLetterIcon(QStringLiteral("   "));
    EXPECT_EQ(letter.size(), QSize(128, 128));
    // Lighter at the lower right, darker at the upper left; opaque everywhere.
    EXPECT_GT(letter.pixelColor(126, 126).lightness(), letter.pixelColor(1, 1).lightness());
    EXPECT_EQ(letter.pixelColor(1, 1).alpha(), 255);
    EXPECT_NE(letter, blank);
    EXPECT_EQ(AppIconService::makeLetterIcon(QStringLiteral("Émile")), letter);
    EXPECT_EQ(AppIconService::makeLetterIcon(QStringLiteral("?")), blank);
}

TEST_F(AppIconServiceTest, UnwritableCacheStillGivesTheNormalisedIcon)
{
    QDir().mkpath(QFileInfo(m_service.cacheDirectory()).absolutePath());
    QFile blocker(m_service.cacheDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QImage icon = m_service.icon(app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"), solid(16, 16, Qt::red)));
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_TRUE(lastLine().contains(QLatin1String("failed to save cached icon; key=bundle-com.apple.safari error=")));
}

TEST_F(AppIconServiceTest, StoredContextIconsInOrder)
{
    const QString storedPath = m_dir.filePath(QStringLiteral("stored.png"));
    ASSERT_TRUE(solid(20, 20, Qt::yellow).save(storedPath, "PNG"));
    QDir().mkpath(m_icons.cacheDirectory());
    ASSERT_TRUE(solid(16, 16, Qt::green).save(QDir(m_icons.cacheDirectory()).filePath(WebsiteIconService::sanitizedCacheFilename(QStringLiteral("github.com")) + QStringLiteral(".png")), "PNG"));
    RunningApplication code;
    code.localizedName = QStringLiteral("Visual Studio Code");
    code.bundleIdentifier = QStringLiteral("code");
    code.processIdentifier = 55;
    code.icon = solid(64, 64, Qt::blue);
    m_workspace.running = {code};

    const auto record = [](const char *type, const char *key, std::optional<QString> subtitle, std::optional<QString> iconPath,
                           std::optional<QString> bundleId) {
        ContextRecord r;
        r.id = QStringLiteral("ID-") + QLatin1String(type);
        r.type = QLatin1String(type);
        r.key = QLatin1String(key);
        r.title = QStringLiteral("Title");
        r.subtitle = std::move(subtitle);
        r.iconPath = std::move(iconPath);
        r.sourceAppBundleId = std::move(bundleId);
        r.sourceAppName = QStringLiteral("Visual Studio Code");
        r.updatedAt = QDateTime::currentDateTimeUtc();
        return r;
    };
    struct Case {
        const char *label;
        ContextRecord record;
        std::optional<QColor> centre;
    };
    const Case cases[] = {
        {"project: its source app, not the stored path", record("project", "project:app", QStringLiteral("Project"), storedPath, QStringLiteral("code")), QColor(Qt::blue)},
        {"stored path", record("app", "app:x", std::nullopt, storedPath, std::nullopt), QColor(Qt::yellow)},
        {"website by subtitle", record("browser_domain", "domain:other.org", QStringLiteral("WWW.GitHub.com"), std::nullopt, std::nullopt), QColor(Qt::green)},
        {"website by key", record("browser_domain", "domain:github.com", QStringLiteral("GitHub"), std::nullopt, std::nullopt), QColor(Qt::green)},
        {"website without a cached favicon", record("browser_url", "domain:none.org", std::nullopt, std::nullopt, std::nullopt), std::nullopt},
        {"website without a domain", record("browser_domain", "weird", QStringLiteral("Name"), std::nullopt, std::nullopt), std::nullopt},
        {"app: its running icon", record("app", "app:code", std::nullopt, m_dir.filePath(QStringLiteral("missing.png")), QStringLiteral("code")), QColor(Qt::blue)},
        {"global", record("global", "global", std::nullopt, std::nullopt, std::nullopt), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto image = m_service.icon(c.record);
        ASSERT_EQ(image.has_value(), c.centre.has_value());
        if (image) {
            EXPECT_EQ(image->pixelColor(image->width() / 2, image->height() / 2), *c.centre);
        }
    }
}
