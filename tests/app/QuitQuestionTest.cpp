#include "app/QuitQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// Answers the question once it shows, as the user would: a click on the button, or a key.
void answerWhenShown(const std::function<void(QMessageBox &)> &answer)
{
    QTimer::singleShot(0, [answer] {
        const bool shown = QTest::qWaitFor(
            [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }, 5000);
        EXPECT_TRUE(shown);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            answer(*box);
    });
}

QPushButton *button(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *candidate : box.buttons()) {
        if (candidate->text() == text)
            return qobject_cast<QPushButton *>(candidate);
    }
    return nullptr;
}

} // namespace

TEST(QuitQuestionTest, QuittingIsTheUsersChoiceAndKeepingOpenTheDefault)
{
    const struct {
        const char *intent;
        std::function<void(QMessageBox &)> answer;
        bool quits;
    } cases[] = {
        {"Quit Anyway",
         [](QMessageBox &box) {
             EXPECT_EQ(box.text(), QuitQuestion::text);
             EXPECT_EQ(box.defaultButton(), button(box, QuitQuestion::keepOpen));
             button(box, QuitQuestion::quitAnyway)->click();
         },
         true},
        {"Keep Open", [](QMessageBox &box) { button(box, QuitQuestion::keepOpen)->click(); }, false},
        {"Escape", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Return on the default", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        answerWhenShown(c.answer);
        EXPECT_EQ(QuitQuestion::askToQuitLosingDraft(), c.quits);
    }
}
