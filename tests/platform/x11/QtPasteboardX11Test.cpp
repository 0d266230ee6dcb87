#include "platform/Pasteboard.h"
#include "support/X11ClipboardOwner.h"

#include <QGuiApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tallowmark;

namespace {

class QtPasteboardX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
    }

    // Starts a read of the clipboard, or of the selection a middle click pastes, and waits for its
    // answer; `answeredAtOnce` tells whether it came inside the call.
    std::optional<PasteboardContents> read(bool &answeredAtOnce, bool selection = false)
    {
        std::optional<PasteboardContents> result;
        const auto done = [&](const PasteboardContents &contents) { result = contents; };
        if (selection)
            Pasteboard::general().readSelection(&receiver, done);
        else
            Pasteboard::general().read(&receiver, done);
        answeredAtOnce = result.has_value();
        static_cast<void>(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result;
    }

    QObject receiver;
};

struct Selection {
    const char *name;
    bool primary;
};
constexpr Selection selections[] = {{"CLIPBOARD", false}, {"PRIMARY", true}};

} // namespace

TEST_F(QtPasteboardX11Test, AnOwnerThatDoesNotAnswerIsGivenUpAndTheCallerNeverWaits)
{
    for (const Selection &selection : selections) {
        SCOPED_TRACE(selection.name);
        X11ClipboardOwner owner("hi", X11ClipboardOwner::Behaviour::notAnswering, selection.name);
        ASSERT_TRUE(owner.owns());

        bool answeredAtOnce = true;
        const std::optional<PasteboardContents> contents = read(answeredAtOnce, selection.primary);
        EXPECT_FALSE(answeredAtOnce);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->outcome, PasteboardContents::Outcome::notAnswering);
        EXPECT_TRUE(contents->formats.isEmpty());
    }
}

TEST_F(QtPasteboardX11Test, AnAnsweringOwnersTextIsReadAndNoOwnerReadsAsEmpty)
{
    for (const Selection &selection : selections) {
        SCOPED_TRACE(selection.name);
        {
            X11ClipboardOwner owner("héllo wörld", X11ClipboardOwner::Behaviour::answering, selection.name);
            ASSERT_TRUE(owner.owns());
            bool answeredAtOnce = true;
            const std::optional<PasteboardContents> contents = read(answeredAtOnce, selection.primary);
            EXPECT_FALSE(answeredAtOnce);
            ASSERT_TRUE(contents.has_value());
            EXPECT_EQ(contents->outcome, PasteboardContents::Outcome::read);
            ASSERT_EQ(contents->formats.size(), 1);
            EXPECT_EQ(contents->formats[0].first, QStringLiteral("text/plain"));
            EXPECT_EQ(QString::fromUtf8(contents->formats[0].second), QStringLiteral("héllo wörld"));
        }
        // The owner's connection closed: X drops the selection.
        bool answeredAtOnce = true;
        const std::optional<PasteboardContents> contents = read(answeredAtOnce, selection.primary);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->outcome, PasteboardContents::Outcome::empty);
    }
}
