// The quick card as the application shows it (the real panel, its controller and store) while Orca
// listens: the image preview, where the keyboard goes there and back.
#include "overlay/x11/DesktopCardFixture.h"
#include "support/AnsweringWait.h"
#include "support/MediaImageFixtures.h"
#include "support/ScreenReaderSession.h"
#include "views/MediaPreviewPanelView.h"
#include "views/KeyboardNavigation.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardView.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class CardPanelSpokenTest : public DesktopCardTest {
protected:
    void SetUp() override
    {
        DesktopCardTest::SetUp();
        ASSERT_TRUE(session().failure().isEmpty()) << session().failure().toStdString();
        KeyboardNavigation::install();
    }

    void TearDown() override
    {
        controller.reset();
        ScreenReaderSession::stop();
    }

    static ScreenReaderSession &session() { return ScreenReaderSession::shared(); }
    static std::string said() { return session().said().join(QStringLiteral(" | ")).toStdString(); }

    void open()
    {
        ASSERT_TRUE(controller->openOverlay(editor, editor, OverlayTriggerSource::globalShortcut, HotCorner::bottomRight));
        ASSERT_TRUE(waitAnswering([&] { return panel()->isActiveWindow(); }, 10000));
        ASSERT_TRUE(waitAnswering([&] { return root().quickCard().composer()->textView()->hasFocus(); }, 10000));
    }

    // An image stored in the context the card is open on, listed.
    NoteRecord addImage(const QString &caption)
    {
        const QString folder = store.applicationSupportBase() + QStringLiteral("/TallowMark/Attachments");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/") + caption + QStringLiteral(".png");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MediaImageFixtures::encoded(MediaImageFixtures::twoColourImage({40, 30}, Qt::red, Qt::blue), "png"));
        file.close();
        const QString contextId = controller->databaseContext()->id;
        const NoteRecord image = store.notes->createMedia(contextId, caption);
        store.attachments->createAttachment(image.id, contextId, path, std::nullopt, QStringLiteral("image/png"), 40, 30, 100);
        controller->loadItemsForCurrentDatabaseContext(false);
        return image;
    }

    ResolvedContext editor = TemporaryStore::resolved(QStringLiteral("app:org.example.editor"), QStringLiteral("Editor"));
};

} // namespace

// Return on an image's row opens its preview: every place the keyboard goes there is named, the
// image itself with what it shows. Escape gives the keyboard back to the row, which is said.
TEST_F(CardPanelSpokenTest, EveryStopOfTheImagePreviewIsNamedAndEscapeGoesBackToTheRow)
{
    store.contexts->getOrCreateContext(editor);
    open();
    const NoteRecord image = addImage(QStringLiteral("whiteboard"));
    QuickCardView &card = root().quickCard();
    controller->setQuickCardTabFromView(QuickCardTab::media);
    ASSERT_TRUE(waitAnswering([&] { return card.rows().size() == 1; }, 10000));
    session().waitForQuiet(3000, 30000);
    KeyboardNavigation::focusByKeyboard(card.rows().first());
    ASSERT_TRUE(session().waitFor(QStringLiteral("whiteboard"), 30000)) << said();

    session().waitForQuiet();
    session().mark();
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Return")}));
    QWidget *preview = nullptr;
    ASSERT_TRUE(waitAnswering([&] {
        preview = QApplication::activeWindow();
        return preview && preview != panel() && preview->findChild<MediaPreviewPanelView *>();
    }, 15000));
    ASSERT_TRUE(waitAnswering([&] { return QApplication::focusWidget() && preview->isAncestorOf(QApplication::focusWidget()); }, 10000));
    EXPECT_TRUE(session().waitFor(QStringLiteral("whiteboard image"), 30000)) << said();

    // Tab round the preview: each stop is said by its name.
    QWidget *start = QApplication::focusWidget();
    for (int presses = 0; presses < 10; ++presses) {
        session().waitForQuiet();
        session().mark();
        QWidget *before = QApplication::focusWidget();
        ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Tab")}));
        ASSERT_TRUE(waitAnswering([&] { return QApplication::focusWidget() != before; }, 10000));
        QWidget *reached = QApplication::focusWidget();
        const QString name = QAccessible::queryAccessibleInterface(reached)->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << reached->metaObject()->className() << " takes the keyboard without a name";
        if (!name.isEmpty()) {
            EXPECT_TRUE(session().waitFor(name, 30000)) << name.toStdString() << " in: " << said();
        }
        if (reached == start)
            break;
    }
    EXPECT_EQ(QApplication::focusWidget(), start) << "Tab goes round the preview";

    session().waitForQuiet();
    session().mark();
    ASSERT_TRUE(ScreenReaderSession::pressKeys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitAnswering([&] { return panel()->isActiveWindow(); }, 15000));
    EXPECT_TRUE(waitAnswering([&] { return QApplication::focusWidget() == card.rows().first(); }, 10000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << " holds the keyboard";
    EXPECT_TRUE(session().waitFor(QStringLiteral("whiteboard"), 30000)) << said();
}
