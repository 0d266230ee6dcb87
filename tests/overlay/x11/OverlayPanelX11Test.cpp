#include "overlay/OverlayControllerFixture.h"
#include "overlay/ScreenLocator.h"
#include "overlay/WidgetPanelFactory.h"
#include "platform/PanelWindowSystem.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tallowmark;

namespace {

bool isViewable(WId window)
{
    return commandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QStringLiteral("Map State: IsViewable"));
}

// The quick card as the application builds it: real panels on the real window system, with a text
// field as the card's content.
class OverlayPanelX11Test : public testing::Test, protected OverlayTestServices {
protected:
    OverlayPanelX11Test()
        : panels(PanelWindowSystem::shared())
    {
        panels.makeOverlayContent = [this] {
            auto *content = new QWidget;
            content->setMinimumSize(100, 100);
            field = new QLineEdit(content);
            auto *layout = new QVBoxLayout(content);
            layout->addWidget(field);
            return content;
        };
        // The preview's content: the image at its display size.
        OverlayWindowController::Callbacks callbacks;
        callbacks.makeMediaPreviewContent = [](MediaPreviewContent content) {
            auto *label = new QLabel;
            if (content.image)
                label->setPixmap(QPixmap::fromImage(content.image->scaled(content.displayImageSize)));
            label->setAlignment(Qt::AlignCenter);
            return label;
        };
        controller = std::make_unique<OverlayWindowController>(services(PointerAndScreens::shared(), panels),
                                                               std::move(callbacks));
        // The composer takes the keyboard when the controller asks for it, as the card's view does.
        QObject::connect(controller.get(), &OverlayWindowController::inputFocusRequestChanged, controller.get(),
                         [this] {
                             if (field)
                                 field->setFocus();
                         });
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
    }

    bool openFromShortcut()
    {
        const ResolvedContext editor = TemporaryStore::resolved(QStringLiteral("app:org.example.other"),
                                                                QStringLiteral("Other"));
        return controller->openOverlay(editor, editor, OverlayTriggerSource::globalShortcut, HotCorner::bottomRight);
    }

    QWidget *panelWidget() const { return dynamic_cast<QWidget *>(controller->panel()); }

    WidgetPanelFactory panels;
    QPointer<QLineEdit> field;
    std::unique_ptr<OverlayWindowController> controller;
};

} // namespace

TEST_F(OverlayPanelX11Test, OpensAtTheBottomRightTakesTheKeyboardFromAnotherWindowAndHidesOnEscape)
{
    X11TestClient other;
    X11TestClient::WindowOptions options;
    options.title = QStringLiteral("Other program");
    options.wmInstance = QStringLiteral("other");
    options.wmClass = QStringLiteral("Other");
    const quint32 otherWindow = other.createActiveWindow(options);
    ASSERT_NE(otherWindow, 0u);
    ASSERT_EQ(activeWindow(), otherWindow);

    ASSERT_TRUE(openFromShortcut());
    QWidget *panel = panelWidget();
    ASSERT_TRUE(panel);

    // The window manager manages the panel, makes it the active window, and the field gets the keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel->winId(); }, 10000))
        << "active: " << activeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                    QStringLiteral("typed")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("typed"); }));

    // Bottom right of the screen's available area, 28 inside.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return panel->geometry() == QRect(area.right() + 1 - 416 - 28, area.bottom() + 1 - 292 - 28, 416, 292);
    })) << "panel at " << panel->geometry().x() << "," << panel->geometry().y() << " area " << area.width() << "x"
        << area.height();

    // A managed window without a taskbar entry, kept above, on every desktop: it stays on screen when
    // the user moves to another desktop. (openbox reports sticky as desktop 0xFFFFFFFF rather than
    // in the state list.)
    EXPECT_TRUE(windowProperty(panel->winId(), "WM_STATE").contains(QStringLiteral("Normal")));
    const QString states = windowProperty(panel->winId(), "_NET_WM_STATE");
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << states.toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_ABOVE"))) << states.toStdString();
    EXPECT_TRUE(windowProperty(panel->winId(), "_NET_WM_DESKTOP").contains(QStringLiteral("4294967295")));

    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }));
    EXPECT_EQ(controller->presentationState(), OverlayPresentationState::closed);

    // Opened again at once (a quick toggle), it holds the keyboard again.
    ASSERT_TRUE(openFromShortcut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); })) << "quick reopen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel->winId(); }, 10000));
    field->clear();
    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                    QStringLiteral("again")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("again"); })) << field->text().toStdString();
    controller->hideOverlay();

    // Shown again, it is still sticky and takes the keyboard again.
    ASSERT_TRUE(other.activate(otherWindow));
    ASSERT_TRUE(openFromShortcut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel->winId(); }, 10000));
    EXPECT_TRUE(windowProperty(panel->winId(), "_NET_WM_DESKTOP").contains(QStringLiteral("4294967295")));
    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(otherWindow); })) << "the other window left with its desktop";
    EXPECT_TRUE(isViewable(panel->winId()));
    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("0")});
    controller->hideOverlay();
}

// Run on a desktop of two screens (scripts/with-virtual-display --two-screens).
TEST_F(OverlayPanelX11Test, TwoScreensOpensOnTheScreenUnderThePointer)
{
    const QList<ScreenGeometry> screens = PointerAndScreens::shared().screens();
    if (screens.size() < 2) {
        ASSERT_FALSE(qEnvironmentVariableIsSet("TALLOWMARK_EXPECT_TWO_SCREENS")) << "the desktop shows one screen";
        GTEST_SKIP() << "one screen only";
    }

    for (const ScreenGeometry &screen : screens) {
        const QPoint middle = screen.frame.center().toPoint();
        commandOutput(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == middle; }));

        ASSERT_TRUE(openFromShortcut());
        QWidget *panel = panelWidget();
        const QRect area = screen.visibleFrame.toRect();
        const QRect expected(area.x() + area.width() - 416 - 28, area.y() + area.height() - 292 - 28, 416, 292);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->geometry() == expected; }))
            << screen.name.toStdString() << ": panel at " << panel->geometry().x() << "," << panel->geometry().y();
        EXPECT_TRUE(screen.frame.contains(QRectF(panel->geometry())));
        controller->hideOverlay();
    }
}

TEST_F(OverlayPanelX11Test, APreviewOpensBesideTheCardWithTheKeyboardAndEscapeGivesItBack)
{
    ASSERT_TRUE(openFromShortcut());
    QWidget *panel = panelWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel->winId(); }, 10000));

    // An image stored as the card stores a pasted one.
    const QString folder = store.applicationSupportBase() + QStringLiteral("/TallowMark/Attachments");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/preview.png");
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
    // The card writes its context's row once it holds the keyboard; a save asks for it at once.
    ASSERT_TRUE(controller->ensureDatabaseContextReady());
    const QString contextId = controller->databaseContext()->id;
    const NoteRecord item = store.notes->createMedia(contextId, QStringLiteral("whiteboard"));
    store.attachments->createAttachment(item.id, contextId, path, std::nullopt, QStringLiteral("image/png"), 400, 200,
                                        std::nullopt);
    controller->loadItemsForCurrentDatabaseContext(false);

    controller->openMediaPreviewFromView(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->mediaPreviewPanel() && controller->mediaPreviewPanel()->isShown(); }));
    auto *preview = dynamic_cast<QWidget *>(controller->mediaPreviewPanel());
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == preview->winId(); }, 10000));
    // Left of the bottom-right card, 18 away, never closer than 20 to the area's bottom.
    const QRect card = panel->geometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->geometry().right() + 1 + 18 == card.left(); }))
        << "preview at " << preview->geometry().x() << " card at " << card.x();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(preview->geometry().bottom() + 1, area.bottom() + 1 - 20);

    commandOutput(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == panel->winId(); }, 10000)) << "the card has the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_TRUE(panel->isVisible());
    controller->hideOverlay();
}
