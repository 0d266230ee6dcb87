// The card's context lock on its own, over a fake capture service: which context stands in for one
// the card may not lock, and the context a layer stands for.

#include "overlay/card/ContextLock.h"
#include "support/FakeOverlayContextSource.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

ResolvedContext app(const QString &bundleIdentifier)
{
    return TemporaryStore::resolved(QStringLiteral("app:") + bundleIdentifier, bundleIdentifier, AppContextType::app,
                                    bundleIdentifier, bundleIdentifier);
}

} // namespace

TEST(ContextLockTest, ThisProgramAndThePlaceholderAreNeverLockedButStoodInFor)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"));
    const ResolvedContext mail = app(QStringLiteral("org.example.mail"));
    const ResolvedContext own = app(QStringLiteral("com.tallowmark.app"));
    const ResolvedContext placeholder = ResolvedContext::placeholder();
    struct Case {
        const char *name;
        std::optional<ResolvedContext> asked;
        std::optional<ResolvedContext> lastReal;
        ResolvedContext lastApp;
        std::optional<ResolvedContext> locked;
    } cases[] = {
        {"an app is itself", editor, mail, mail, editor},
        {"this program: the last real context", own, mail, placeholder, mail},
        {"the placeholder: the last real context", placeholder, mail, placeholder, mail},
        {"a last real context of this program: the last app", own, own, editor, editor},
        {"nothing usable anywhere", own, own, own, std::nullopt},
        {"nothing asked", std::nullopt, mail, mail, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeOverlayContextSource source;
        source.lastReal = c.lastReal;
        source.lastNonTallowMarkApp = c.lastApp;
        ContextLock lock(source);
        EXPECT_EQ(lock.lockable(c.asked), c.locked);
        if (!c.asked)
            continue;
        lock.lock(*c.asked);
        EXPECT_EQ(lock.locked(), c.locked);
    }
}

TEST(ContextLockTest, ALayerStandsForItsContextWithTheSubtitleOfItsType)
{
    FakeOverlayContextSource source;
    ContextLock lock(source);
    struct Case {
        AppContextType type;
        const char *subtitle;
    } cases[] = {{AppContextType::project, "Project"},
                 {AppContextType::browserDomain, "Website"},
                 {AppContextType::browserURL, "Website"},
                 {AppContextType::app, "App"}};
    for (const Case &c : cases) {
        ContextLayerOption layer;
        layer.contextType = c.type;
        layer.contextKey = QStringLiteral("layer:key");
        layer.displayTitle = QStringLiteral("Layer");
        layer.sourceApp.bundleIdentifier = QStringLiteral("code");
        const std::optional<ResolvedContext> context = lock.contextOf(layer);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->contextKey, layer.contextKey);
        EXPECT_EQ(context->displaySubtitle, QString::fromUtf8(c.subtitle));
    }

    ContextLayerOption own;
    own.contextKey = QStringLiteral("app:com.tallowmark.app");
    own.sourceApp.bundleIdentifier = source.ownBundleIdentifier;
    EXPECT_FALSE(lock.contextOf(own)) << "this program's own layer is refused";
}
