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

TEST(ContextLockTest, ALayerStandsForItsContextWithTheSubtitleOfItsKind)
{
    FakeOverlayContextSource source;
    ContextLock lock(source);
    ResolvedContext project = TemporaryStore::resolved(QStringLiteral("project:garden"), QStringLiteral("garden"),
                                                       AppContextType::project, QStringLiteral("code"),
                                                       QStringLiteral("Code"));
    ResolvedContext website = TemporaryStore::resolved(QStringLiteral("domain:github.com"), QStringLiteral("github.com"),
                                                       AppContextType::browserDomain, QStringLiteral("firefox"),
                                                       QStringLiteral("Firefox"));
    website.displaySubtitle = QStringLiteral("github.com");
    ContextLayerResolver resolver;
    const ContextLayerList layers = resolver.resolveLayers(project) + resolver.resolveLayers(website);
    const QStringList subtitles{QStringLiteral("Project"), QStringLiteral("App"), QStringLiteral("Website"),
                                QStringLiteral("App")};
    ASSERT_EQ(layers.size(), subtitles.size());
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const std::optional<ResolvedContext> context = lock.contextOf(layers[i]);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->contextKey, layers[i].contextKey);
        EXPECT_EQ(context->contextType, layers[i].contextType);
        EXPECT_EQ(context->displaySubtitle, subtitles[i]) << "the kind's word, as the store keeps it";
    }

    ContextLayerOption own;
    own.contextKey = QStringLiteral("app:com.tallowmark.app");
    own.sourceApp.bundleIdentifier = source.ownBundleIdentifier;
    EXPECT_FALSE(lock.contextOf(own)) << "this program's own layer is refused";
}
