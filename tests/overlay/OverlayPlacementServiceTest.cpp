#include "overlay/OverlayPlacementService.h"

#include <gtest/gtest.h>

using namespace tallowmark;
namespace Placement = tallowmark::OverlayPlacementService;

namespace {

// A 1440 by 900 screen whose top 25 are taken by a panel bar.
const QRect laptopArea(0, 25, 1440, 875);

} // namespace

TEST(OverlayPlacementServiceTest, CardAtEachCornerOfTheAvailableArea)
{
    const QSize card(416, 292);
    EXPECT_EQ(Placement::frameAtCorner(card, laptopArea, Qt::BottomRightCorner), QRect(996, 580, 416, 292));
    EXPECT_EQ(Placement::frameAtCorner(card, laptopArea, Qt::TopLeftCorner), QRect(28, 53, 416, 292));
    EXPECT_EQ(Placement::frameAtCorner(card, laptopArea, Qt::TopRightCorner), QRect(996, 53, 416, 292));
    EXPECT_EQ(Placement::frameAtCorner(card, laptopArea, Qt::BottomLeftCorner), QRect(28, 580, 416, 292));
    for (const QRect &frame : {QRect(996, 580, 416, 292), QRect(28, 53, 416, 292)})
        EXPECT_EQ(Placement::clampedFrame(frame, laptopArea, Placement::edgeInset), frame) << "fits: not clamped";
}

TEST(OverlayPlacementServiceTest, ClampingKeepsTheSizeAndDropsTheMarginOnlyWhereItCannotFit)
{
    struct Case {
        const char *name;
        QRect frame;
        QRect bounds;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(100, 100, 50, 50), QRect(0, 0, 500, 500), QRect(100, 100, 50, 50)},
        {"past the right and bottom edges", QRect(480, 490, 50, 50), QRect(0, 0, 500, 500), QRect(422, 422, 50, 50)},
        {"before the left and top edges", QRect(-40, 3, 50, 50), QRect(0, 0, 500, 500), QRect(28, 28, 50, 50)},
        {"expanded view on a narrow area is pinned left", QRect(-48, 287, 720, 560), QRect(0, 0, 700, 875),
         QRect(0, 287, 720, 560)},
        {"fits without the margin only", QRect(90, 0, 480, 50), QRect(0, 0, 500, 500), QRect(20, 28, 480, 50)},
        {"offset bounds", QRect(0, 0, 100, 100), QRect(1920, 200, 1280, 1024), QRect(1948, 228, 100, 100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Placement::clampedFrame(c.frame, c.bounds, 28), c.expected);
    }
}

TEST(OverlayPlacementServiceTest, QuickCardHeights)
{
    struct Case {
        qsizetype rows;
        bool media;
        bool pending;
        int expected;
    };
    const Case cases[] = {
        {0, false, false, 292}, {0, true, false, 292},  {1, false, false, 292}, {1, true, false, 318},
        {2, false, false, 338}, {2, true, false, 354},  {3, false, false, 376}, {3, true, false, 404},
        {20, false, false, 376}, {20, true, false, 404}, {0, false, true, 420},  {7, true, true, 420},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, media " << c.media << ", pending " << c.pending);
        EXPECT_EQ(Placement::quickCardHeight(c.rows, c.media, c.pending), c.expected);
    }
}

TEST(OverlayPlacementServiceTest, HeightCapFollowsTheAvailableHeight)
{
    EXPECT_EQ(Placement::quickCardHeightCap(QRect(0, 0, 800, 400)), 360);
    EXPECT_EQ(Placement::quickCardHeightCap(QRect(0, 0, 800, 480)), 400);
    EXPECT_EQ(Placement::quickCardHeightCap(QRect(0, 0, 800, 2000)), 620);
    EXPECT_EQ(Placement::quickCardSize(3, false, false, QRect(0, 0, 800, 400)), QSize(416, 360));
    EXPECT_EQ(Placement::quickCardSize(0, false, true, QRect(0, 0, 800, 400)), QSize(416, 360));
    EXPECT_EQ(Placement::quickCardSize(0, false, true, laptopArea), QSize(416, 420));
}

TEST(OverlayPlacementServiceTest, FrameChangesOfHalfAPointOrLessDoNotCount)
{
    const QRectF frame(10, 10, 416, 292);
    EXPECT_FALSE(Placement::frameDiffersMeaningfully(frame, frame.adjusted(0.5, -0.5, 0.5, 0)));
    EXPECT_TRUE(Placement::frameDiffersMeaningfully(frame, frame.translated(0.6, 0)));
    EXPECT_TRUE(Placement::frameDiffersMeaningfully(frame, QRectF(10, 10, 416, 293)));
}

TEST(OverlayPlacementServiceTest, MediaPreviewSizes)
{
    struct Case {
        const char *name;
        QSizeF source;
        QSize display;
        QSize panel;
    };
    const Case cases[] = {
        {"small image enlarged by at most 1.45", QSizeF(100, 50), QSize(145, 72), QSize(480, 320)},
        {"large image shrunk to fit", QSizeF(4000, 3000), QSize(724, 543), QSize(760, 645)},
        {"unknown size counts 640 by 480", QSizeF(0, 0), QSize(724, 543), QSize(760, 645)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto sizes = Placement::mediaPreviewSizes(c.source, QRect(0, 0, 1440, 875));
        EXPECT_EQ(sizes.displayImageSize, c.display);
        EXPECT_EQ(sizes.panelSize, c.panel);
    }
}

TEST(OverlayPlacementServiceTest, MediaPreviewGoesBesideTheCard)
{
    const QRect area(0, 0, 1920, 1052);
    const QRect bottomRightCard = Placement::frameAtCorner(QSize(416, 376), area, Qt::BottomRightCorner);
    // Left of the card, 18 away, centred on it but kept 20 inside the area at the bottom.
    EXPECT_EQ(Placement::mediaPreviewFrame(QSize(760, 645), area, bottomRightCard), QRect(698, 387, 760, 645));
    const QRect topLeftCard = Placement::frameAtCorner(QSize(416, 292), area, Qt::TopLeftCorner);
    EXPECT_EQ(Placement::mediaPreviewFrame(QSize(480, 320), area, topLeftCard), QRect(462, 20, 480, 320));
    // Room on neither side: centred on the area.
    const QRect middleCard(700, 300, 416, 292);
    EXPECT_EQ(Placement::mediaPreviewFrame(QSize(760, 645), QRect(0, 0, 1440, 875), middleCard),
              QRect(340, 115, 760, 645));
}

TEST(OverlayPlacementServiceTest, RectanglesAreLoggedOriginThenSize)
{
    EXPECT_EQ(Placement::rectText(QRect(996, 580, 416, 292)), QStringLiteral("{{996, 580}, {416, 292}}"));
}
