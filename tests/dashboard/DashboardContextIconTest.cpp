#include "DashboardFixtures.h"
#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardContextIcon.h"
#include "platform/FileManager.h"
#include "support/FakeHttpClient.h"
#include "support/FakeWorkspace.h"

#include <QTemporaryDir>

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
