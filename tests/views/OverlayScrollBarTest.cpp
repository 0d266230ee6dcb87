#include "views/ViewTestSupport.h"

#include "views/ScrollBarStyle.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

using namespace tallowmark;

TEST(OverlayScrollBarTest, ShowsOnlyWhileTheContentOverflowsAndScrollsTheArea)
{
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    content->setMinimumHeight(900);
    area.setWidget(content);
    area.resize(300, 400);
    ScrollBarStyle::overlay(area);
    ScrollBarStyle::overlay(area); // once per area
    area.show();
    QApplication::processEvents();

    const QList<QScrollBar *> overlays = area.findChildren<QScrollBar *>(QStringLiteral("OverlayScrollBar"));
    ASSERT_EQ(overlays.size(), 1);
    QScrollBar &bar = *overlays.first();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.geometry().right(), area.viewport()->geometry().right()) << "over the trailing edge";
    EXPECT_EQ(area.viewport()->width(), 300) << "no room taken from the content";

    bar.setValue(bar.maximum());
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    area.verticalScrollBar()->setValue(0);
    EXPECT_EQ(bar.value(), 0);

    content->setMinimumHeight(100);
    area.resize(300, 420);
    QApplication::processEvents();
    EXPECT_FALSE(bar.isVisible()) << "content that fits shows no bar";
}

TEST(OverlayScrollBarTest, RightToLeftItStandsOverTheLeftEdge)
{
    QScrollArea area;
    area.setLayoutDirection(Qt::RightToLeft);
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    content->setMinimumHeight(900);
    area.setWidget(content);
    area.resize(300, 400);
    ScrollBarStyle::overlay(area);
    area.show();
    QApplication::processEvents();

    const QList<QScrollBar *> overlays = area.findChildren<QScrollBar *>(QStringLiteral("OverlayScrollBar"));
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_TRUE(overlays.first()->isVisible());
    EXPECT_EQ(overlays.first()->geometry().left(), area.viewport()->geometry().left());
}
