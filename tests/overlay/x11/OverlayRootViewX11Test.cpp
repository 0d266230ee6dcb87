// The quick card as the application shows it: the real panel on the desktop with the real root
// view, driven with the keyboard through the window manager. Set TALLOWMARK_RENDER_DIR to keep a
// picture of the panel at each step.
#include "overlay/x11/DesktopCardFixture.h"
#include "support/XdoTool.h"
#include "views/CardCrossFade.h"
#include "views/ExpandedItemList.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayItemRow.h"
#include "views/SearchBar.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

class OverlayRootViewX11Test : public DesktopCardTest {
protected:
    static void type(const QString &text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    }
    static void key(const QString &keys) { xdotool({QStringLiteral("key"), keys}); }

    void picture(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TALLOWMARK_RENDER_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        // What the screen shows where the panel is, the desktop around its corners included.
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect frame = panel()->geometry().adjusted(-20, -20, 20, 20);
        screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

TEST_F(OverlayRootViewX11Test, TypedNotesSearchAndEscapeThroughTheWindowManager)
{
    const ResolvedContext editor = TemporaryStore::resolved(QStringLiteral("app:org.example.editor"),
                                                            QStringLiteral("Editor"));
    ASSERT_TRUE(controller->openOverlay(editor, editor, OverlayTriggerSource::globalShortcut, HotCorner::bottomRight));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel()->isActiveWindow(); }, 10000));
    QuickCardView &card = root().quickCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.composer()->textView()->hasFocus(); }));

    type(QStringLiteral("first note"));
    key(QStringLiteral("Return"));
    type(QStringLiteral("call the plumber"));
    key(QStringLiteral("ctrl+Return"));
    type(QStringLiteral("second note"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.rows().size() == 2; }, 10000));
    EXPECT_EQ(card.rows()[0]->props().item.content, QStringLiteral("second note"));
    EXPECT_EQ(store.notes->getOpenTasks(controller->databaseContext()->id).size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel()->geometry().size() == controller->quickCardSize(); }, 10000));
    picture(QStringLiteral("x11-quick-card"));

    // Ctrl+F: the expanded card, its search field holding the keyboard.
    key(QStringLiteral("ctrl+f"));
    const auto fadedHalfway = [&] {
        CardCrossFade *fade = CardCrossFade::running(root());
        return fade && fade->progress() >= 0.4;
    };
    if (QTest::qWaitFor(fadedHalfway, 1000))
        picture(QStringLiteral("x11-cross-fade"));
    ExpandedContextView &expanded = root().expandedView();
    QLineEdit *search = expanded.searchBar()->field();
    ASSERT_TRUE(QTest::qWaitFor([&] { return expanded.isVisible() && search->hasFocus(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel()->geometry().size() == QSize(720, 560); }, 10000));
    type(QStringLiteral("plumber"));
    ExpandedItemList *list = expanded.itemList();
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->cards().size() == 1; }));
    picture(QStringLiteral("x11-expanded-search"));

    // Escape in the search field goes to the panel: it hides.
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel()->isVisible(); }));
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);
}
