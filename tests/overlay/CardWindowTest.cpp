// The card's window on its own, over a fake panel and fake screens: the opening may wait for the disk
// once the window manager has answered the keyboard request, whatever the answer, and not before.

#include "overlay/card/CardWindow.h"
#include "support/FakePanelSurface.h"
#include "support/FakePointerAndScreens.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(CardWindowTest, TheKeyboardRequestIsAnsweredOnceWhateverTheWindowManagerSays)
{
    const ScreenGeometry screen{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        FakePanelFactory panels;
        panels.overlayKeyAnswer = FakePanelSurface::KeyAnswer::later;
        FakePointerAndScreens screens;
        screens.attached = {screen};
        screens.main = screen;
        CardWindow window(panels, screens, {}, [] { return CardWindow::QuickCardContent{3, false, false}; });
        QSignalSpy answered(&window, &CardWindow::keyboardRequestAnswered);
        QSignalSpy focus(&window, &CardWindow::inputFocusRequestChanged);

        window.makePanelIfNeeded();
        window.aim(OverlayTriggerSource::globalShortcut, HotCorner::bottomRight, screen);
        window.presentQuickCard(screen, std::nullopt, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(answered.size(), 0) << "the window manager has not answered yet";

        panels.overlayPanel->answerKeyRequest(granted);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.size() == 1; }));
        EXPECT_EQ(focus.size(), 1) << "the composer asks for the keyboard once more";
        EXPECT_EQ(panels.overlayPanel->level(), granted ? PanelLevel::floating : PanelLevel::status);
        EXPECT_EQ(window.quickCardSize().width(), 416);
    }
}
