#include "dashboard/DashboardWindowFrame.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(DashboardWindowFrameTest, StoredTextReadsBackOnlyWhenItIsAFrame)
{
    const QRect frame(-20, 35, 1200, 800);
    EXPECT_EQ(DashboardWindowFrame::decode(DashboardWindowFrame::encode(frame)), frame);

    for (const QVariant &bad : {QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("1 2 3")),
                                QVariant(QStringLiteral("1 2 0 5")), QVariant(QStringLiteral("1 2 -3 5")),
                                QVariant(QStringLiteral("a b c d")), QVariant(QStringLiteral("1 2 3 4 5")),
                                QVariant(qint64(12))})
        EXPECT_FALSE(DashboardWindowFrame::decode(bad)) << bad.toString().toStdString();
}

TEST(DashboardWindowFrameTest, OpensWhereItWasWhileThatIsOnAScreenElseCentred)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QRect centred(440, 190, 1040, 700);
    const struct {
        const char *name;
        std::optional<QRect> stored;
        QRect expected;
    } cases[] = {
        {"never shown", std::nullopt, centred},
        {"on the first screen", QRect(10, 20, 1100, 720), QRect(10, 20, 1100, 720)},
        {"on the second screen", QRect(2000, 100, 1100, 720), QRect(2000, 100, 1100, 720)},
        {"partly off screen moves onto it", QRect(-300, -10, 1100, 720), QRect(0, 0, 1100, 720)},
        {"past the bottom moves back up", QRect(400, 900, 1100, 720), QRect(400, 360, 1100, 720)},
        {"too small", QRect(10, 20, 400, 300), QRect(10, 20, 1000, 680)},
        {"on a screen that is gone", QRect(5000, 100, 1100, 720), centred},
        {"larger than any screen", QRect(0, 0, 32767, 32767), QRect(0, 0, 1920, 1080)},
        {"huge, mostly on the second screen", QRect(1900, 0, 32767, 32767), QRect(1920, 0, 1280, 1024)},
        {"spanning both, taken by the larger share", QRect(1800, 10, 1100, 720), QRect(1920, 10, 1100, 720)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DashboardWindowFrame::initialFrame(c.stored, screens), c.expected);
    }
    EXPECT_EQ(DashboardWindowFrame::initialFrame(std::nullopt, {}).size(), QSize(1040, 700));
    // A screen smaller than the least size: the least size, at the screen's corner.
    EXPECT_EQ(DashboardWindowFrame::initialFrame(QRect(50, 50, 32767, 32767), {QRect(0, 0, 800, 600)}),
              QRect(0, 0, 1000, 680));
}
