#include "app/AppServices.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The program's own composition, on the test's home folder (the test main points every data folder
// into a temporary one) and a display that is not X11.
QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/TallowMark");
}

} // namespace

TEST(AppServicesTest, StartUpCompositionWorksWithoutADesktop)
{
    AppServices services;
    ASSERT_TRUE(services.database.queue()) << services.database.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(services.database.databaseURL(), dataFolder() + QStringLiteral("/tallowmark.sqlite"));

    services.activeApp.startMonitoring();
    EXPECT_EQ(services.activeApp.currentContext(), ResolvedContext::placeholder());
    const OverlayContextCapture capture = services.activeApp.captureContextForTrigger(OverlayTriggerSource::menuBar);
    EXPECT_TRUE(capture.frontmostIgnored);
    EXPECT_EQ(capture.frontmostAppName, QStringLiteral("Unavailable"));
    ASSERT_TRUE(capture.lockedContext.has_value());
    EXPECT_EQ(capture.lockedContext->contextKey, QStringLiteral("app:com.apple.finder"));
    EXPECT_TRUE(capture.lockedContext->activeApp.icon.has_value());

    // Item writes reach the one notifier the views listen to. The start-up work ends first: while its
    // check reads the file, a write on this thread fails as busy, to be tried again.
    services.transfers.stopAndWait();
    QSignalSpy changed(&services.memoryChanges, &MemoryChangeNotifier::tallowMarkMemoryDidChange);
    const ContextRecord context = services.contexts.getOrCreateContext(*capture.lockedContext);
    services.notes.createNote(context.id, QStringLiteral("composed"), NoteType::note);
    EXPECT_EQ(changed.count(), 1);
}

TEST(AppServicesTest, StartingSweepsWhatAnUnfinishedImportLeft)
{
    const QString leftover = dataFolder() + QStringLiteral("/.ImportStaging/E2B9F7A0-LEFT-OVER/Attachments/a.png");
    writeFile(leftover, "copied before the program ended");

    AppServices services;
    EXPECT_TRUE(QTest::qWaitFor([] { return !QFileInfo::exists(dataFolder() + QStringLiteral("/.ImportStaging/E2B9F7A0-LEFT-OVER")); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/Attachments/a.png"))) << "no stored row names it";
}

// Images no stored row names are moved into "Removed Media" at start, and that start says so once;
// the next start, which moves nothing, says nothing.
TEST(AppServicesTest, AStartThatMovedImagesAsideSaysSoOnce)
{
    writeFile(dataFolder() + QStringLiteral("/Attachments/unnamed.png"), "an image no row names");
    for (const bool moves : {true, false}) {
        AppServices services;
        QList<int> told;
        services.onMediaMovedAside = [&](int images) { told.append(images); };
        // The sweep follows the check of the whole file, due at a first start and after a run that did
        // not end cleanly: it runs, and is waited for.
        services.storeUpkeep.waitForDone();
        services.transfers.stopAndWait();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(told.size(), moves ? 1 : 0);
        EXPECT_GE(told.value(0, 1), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/Attachments/unnamed.png")));
}
