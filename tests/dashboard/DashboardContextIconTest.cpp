#include "DashboardFixtures.h"
#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardContextIcon.h"
#include "dashboard/DashboardContextIcons.h"
#include "platform/FileManager.h"
#include "support/FakeHttpClient.h"
#include "support/FakeWorkspace.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

TEST(DashboardContextIconTest, KindFallbackAndImageFollowTheStoredContext)
{
    QTemporaryDir folder;
    FileManager fileManager(folder.path());
    FakeWorkspace workspace;
    FakeHttpClient http;
    WebsiteIconService websiteIcons(fileManager, http);
    AppIconService icons(fileManager, workspace, websiteIcons);

    const struct {
        const char *type;
        ContextIconKind kind;
        bool hasImage; // with the service
    } cases[] = {
        {"project", ContextIconKind::project, true}, // the source application's icon, a letter icon at worst
        {"app", ContextIconKind::app, true},
        {"browser_domain", ContextIconKind::website, false}, // no stored icon, no cached favicon, no download
        {"browser_url", ContextIconKind::website, false},
        {"global", ContextIconKind::global, false},
        {"Project", ContextIconKind::app, false}, // not a stored word: drawn as an app, no source-app step
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        ContextRecord record = context("C", c.type, "my-side-project");
        record.sourceAppName = QStringLiteral("Code");
        const ContextIconView::Props withService = DashboardContextIcon::props(record, 22, &icons);
        EXPECT_EQ(withService.contextType, c.kind);
        EXPECT_EQ(withService.image.has_value(), c.hasImage);
        EXPECT_EQ(withService.fallbackTitle, QStringLiteral("My Side Project"));
        EXPECT_EQ(withService.size, 22);

        const ContextIconView::Props withoutService = DashboardContextIcon::props(record, 36, nullptr);
        EXPECT_FALSE(withoutService.image);
        EXPECT_EQ(withoutService.contextType, c.kind);
    }
}

TEST(DashboardContextIconTest, TheDashboardsIconsAreLookedUpBetweenFramesAndKeptSmallInABoundedCache)
{
    QTemporaryDir folder;
    FileManager fileManager(folder.path());
    FakeWorkspace workspace;
    FakeHttpClient http;
    WebsiteIconService websiteIcons(fileManager, http);
    AppIconService service(fileManager, workspace, websiteIcons);
    // Room for about two icons of 72 x 72 pixels.
    DashboardContextIcons icons(service, 2 * 72 * 72 * 4);
    QSignalSpy changed(&icons, &DashboardContextIcons::iconsChanged);

    std::vector<ContextRecord> contexts;
    for (const char *id : {"a", "b", "c"}) {
        ContextRecord record = context(id, "app", id);
        record.sourceAppName = QString::fromLatin1(id);
        contexts.push_back(record);
    }
    const ContextIconView::Props waiting = DashboardContextIcon::props(contexts[0], 22, icons);
    EXPECT_FALSE(waiting.image) << "not looked up while a view paints";
    EXPECT_EQ(waiting.fallbackTitle, QStringLiteral("A"));
    for (const ContextRecord &record : contexts)
        icons.image(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return icons.isKnown(contexts[2]); }));
    EXPECT_GE(changed.count(), 1);

    const std::optional<QImage> image = icons.image(contexts[2]);
    ASSERT_TRUE(image);
    EXPECT_LE(std::max(image->width(), image->height()), DashboardContextIcons::maximumSide);
    EXPECT_FALSE(icons.isKnown(contexts[0])) << "the oldest icon left the full cache";

    ContextRecord renamed = contexts[2];
    renamed.title = QStringLiteral("Other");
    EXPECT_FALSE(icons.isKnown(renamed)) << "a changed context is looked up again";
}
