// The card's status line on its own: a newer line replaces the shown one, and a line goes after its
// time of free running, however long the window thread stalled meanwhile.

#include "overlay/card/CardStatusLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(CardStatusLineTest, LinesReplaceEachOtherAndFadeAfterTheirTime)
{
    CardStatusLine line;
    QSignalSpy messages(&line, &CardStatusLine::messageChanged);
    line.show(QStringLiteral("Note saved"), CardStatusLine::successColor());
    const QColor hint(Qt::gray);
    line.show(QStringLiteral("Paste a URL to save a link."), hint);
    EXPECT_EQ(line.message(), QStringLiteral("Paste a URL to save a link."));
    EXPECT_EQ(line.color(), hint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line.message(); }, 5000));
    EXPECT_EQ(line.color(), hint) << "the colour is not reset";
    EXPECT_EQ(messages.size(), 3) << "shown, replaced, gone";
}

// Time the window thread could not run (a stalled machine, say) does not count as the line's time:
// after a stall longer than the whole time the line is still there to be read, and goes after its
// time of free running.
TEST(CardStatusLineTest, ALineOutlastsAStallOfTheWindowThread)
{
    CardStatusLine line;
    line.show(QStringLiteral("Too long to paste"), QColor(Qt::gray));
    // The stall: the thread does nothing else meanwhile, as a blocked window thread.
    QThread::msleep(CardStatusLine::duration.count() + 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(line.message(), QStringLiteral("Too long to paste"));
    QElapsedTimer shown;
    shown.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line.message(); }, 5000));
    EXPECT_GE(shown.elapsed(), CardStatusLine::duration.count() / 2);
}
