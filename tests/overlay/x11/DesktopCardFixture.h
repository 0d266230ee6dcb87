#pragma once

#include "overlay/OverlayControllerFixture.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/WidgetPanelFactory.h"
#include "platform/PanelWindowSystem.h"
#include "views/OverlayHostingContainerController.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tallowmark {

// The quick card as the application shows it: the real panel on the desktop with the real root view.
class DesktopCardTest : public testing::Test, protected OverlayTestServices {
protected:
    DesktopCardTest()
        : panels(PanelWindowSystem::shared())
    {
        panels.makeOverlayContent = [this] { return makeOverlayPanelContent(*controller, [] { return false; }); };
        OverlayWindowController::Callbacks callbacks;
        callbacks.makeMediaPreviewContent = &makeMediaPreviewPanelContent;
        controller = std::make_unique<OverlayWindowController>(services(PointerAndScreens::shared(), panels),
                                                               std::move(callbacks));
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
    }

    QWidget *panel() const { return dynamic_cast<QWidget *>(controller->panel()); }
    OverlayPanelRootView &root() const
    {
        auto *container = panel()->findChild<OverlayHostingContainerController *>();
        return *static_cast<OverlayPanelRootView *>(container->rootView());
    }

    WidgetPanelFactory panels;
    std::unique_ptr<OverlayWindowController> controller;
};

} // namespace tallowmark
