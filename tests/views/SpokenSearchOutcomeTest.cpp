// When a search's outcome is said: once for each finished query.
#include "views/SpokenSearchOutcome.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

class SpokenSearchOutcomeTest : public testing::Test {
protected:
    qsizetype matches = 0;
    SpokenSearchOutcome outcome{[this] { return matches; }};
    QSignalSpy said{&outcome, &SpokenSearchOutcome::due};

    // Waits out the typing pause; true when something was said meanwhile.
    bool saysAfterThePause()
    {
        const qsizetype before = said.size();
        return QTest::qWaitFor([&] { return said.size() > before; }, SpokenSearchOutcome::pauseMs * 3);
    }
};

TEST_F(SpokenSearchOutcomeTest, AWordTypedLetterByLetterIsSaidOnceItsAnswerIsIn)
{
    matches = 2;
    for (const char *typed : {"a", "ag", "age", "agen", "agenda"})
        outcome.update(QString::fromUtf8(typed), true);
    EXPECT_TRUE(said.isEmpty()) << "nothing while typing";
    ASSERT_TRUE(saysAfterThePause());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.takeFirst().at(0).value<qsizetype>(), 2);

    // The same query answered again (a reload) is not said again; the pause over, an answer that
    // comes late is said at once.
    outcome.update(QStringLiteral("agenda "), true);
    outcome.update(QStringLiteral("agendas"), false);
    EXPECT_FALSE(saysAfterThePause());
    matches = 0;
    outcome.update(QStringLiteral("agendas"), true);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.takeFirst().at(0).value<qsizetype>(), 0);
}

TEST_F(SpokenSearchOutcomeTest, AClearedSearchSaysNothingAndTheSameQueryTypedAgainIsSaidAgain)
{
    outcome.update(QStringLiteral("milk"), true);
    ASSERT_TRUE(saysAfterThePause());
    outcome.update(QString(), true);
    EXPECT_FALSE(saysAfterThePause());
    outcome.update(QStringLiteral("milk"), true);
    EXPECT_TRUE(saysAfterThePause());
    EXPECT_EQ(said.size(), 2);
}

} // namespace
} // namespace tallowmark
