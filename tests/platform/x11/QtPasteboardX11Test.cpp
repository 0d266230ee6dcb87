#include "platform/Pasteboard.h"
#include "support/X11ClipboardOwner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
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

// Text is read no further than an item can hold: a longer one is refused at the INCR header that
// states its size, or once what came passed the limit, never copied whole; images keep coming.
TEST_F(QtPasteboardX11Test, TextLongerThanAnItemHoldsIsRefusedWithoutBeingReadWhole)
{
    using Behaviour = X11ClipboardOwner::Behaviour;
    constexpr qsizetype limit = Pasteboard::maximumTextBytes;
    struct Case {
        const char *name;
        qsizetype size;
        Behaviour behaviour;
        std::optional<quint32> statedSize;
        bool kept;
        // INCR parts the owner may have sent at most (the header's deletion asks for the first).
        int mostParts;
    };
    const Case cases[] = {
        {"short, one property", 1000, Behaviour::answering, std::nullopt, true, 0},
        {"at the limit, one property", limit, Behaviour::answering, std::nullopt, true, 0},
        {"past the limit, one property", limit + 1000, Behaviour::answering, std::nullopt, false, 0},
        {"3 MB, one property", 3 * 1024 * 1024, Behaviour::answering, std::nullopt, false, 0},
        {"200 KB in parts", 200 * 1024, Behaviour::incremental, std::nullopt, true, 1000},
        {"past the limit in parts", limit + 1, Behaviour::incremental, std::nullopt, false, 1},
        {"8 MB in parts", 8 * 1024 * 1024, Behaviour::incremental, std::nullopt, false, 1},
        {"8 MB in parts under a header stating 1,000 bytes", 8 * 1024 * 1024, Behaviour::incremental, 1000u, false,
         int(limit / X11ClipboardOwner::partBytes) + 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text(c.size, 'a');
        // Multi-byte text: the limit counts bytes, three to a character at most.
        text.replace(0, 5, "\xc3\xa9\xe2\x82\xac");
        X11ClipboardOwner owner(text, c.behaviour);
        if (c.statedSize)
            owner.stateSize(*c.statedSize);
        ASSERT_TRUE(owner.owns());
        bool answeredAtOnce = true;
        const std::optional<PasteboardContents> contents = read(answeredAtOnce);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->outcome, PasteboardContents::Outcome::read);
        EXPECT_EQ(contents->textTooLong, !c.kept);
        if (c.kept) {
            ASSERT_EQ(contents->formats.size(), 1);
            EXPECT_EQ(contents->formats[0].second, text);
        } else {
            EXPECT_TRUE(contents->formats.isEmpty());
        }
        EXPECT_LE(owner.partsSent(), c.mostParts);
        if (!c.kept) {
            EXPECT_FALSE(owner.transferEnded());
        }
    }
    // A refused transfer leaves nothing behind for the next read.
    X11ClipboardOwner owner("next", X11ClipboardOwner::Behaviour::answering);
    bool answeredAtOnce = true;
    const std::optional<PasteboardContents> contents = read(answeredAtOnce);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->formats.size(), 1);
    EXPECT_EQ(contents->formats[0].second, QByteArray("next"));
    EXPECT_FALSE(contents->textTooLong);
}

// An owner that listed its formats at once and whose text comes seconds later (the X server busy with
// a huge property) answered: the text is refused as too long, not taken for silence.
TEST_F(QtPasteboardX11Test, ATextTooLongThatComesLateIsTooLongNotSilence)
{
    X11ClipboardOwner owner(QByteArray(Pasteboard::maximumTextBytes + 1000, 'a'), X11ClipboardOwner::Behaviour::answering);
    owner.delayDataAnswer(2500);
    ASSERT_TRUE(owner.owns());
    bool answeredAtOnce = true;
    const std::optional<PasteboardContents> contents = read(answeredAtOnce);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->outcome, PasteboardContents::Outcome::read);
    EXPECT_TRUE(contents->textTooLong);
    EXPECT_TRUE(contents->formats.isEmpty());
}

// A read that finds an image with no text beside it says so before the image's bytes are in; one that
// finds text does not.
TEST_F(QtPasteboardX11Test, AnImageOnItsWayIsNoticedBeforeItArrives)
{
    QByteArray image(Pasteboard::maximumTextBytes * 2, '\x7f');
    image.replace(0, 8, "\x89PNG\r\n\x1a\n");
    struct Case {
        const char *name;
        QByteArray data;
        QByteArray target;
        bool noticed;
    };
    const Case cases[] = {{"image", image, "image/png", true}, {"text", "some text", "UTF8_STRING", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        X11ClipboardOwner owner(c.data, X11ClipboardOwner::Behaviour::answering, "CLIPBOARD", c.target);
        owner.delayDataAnswer(300);
        ASSERT_TRUE(owner.owns());
        std::optional<PasteboardContents> result;
        bool noticed = false;
        bool noticedBeforeDone = false;
        Pasteboard::general().readNoticingImage(
            &receiver, [&](const PasteboardContents &contents) { result = contents; },
            [&] {
                noticed = true;
                noticedBeforeDone = !result.has_value();
            });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        EXPECT_EQ(noticed, c.noticed);
        EXPECT_EQ(noticedBeforeDone, c.noticed);
        ASSERT_EQ(result->formats.size(), 1);
        EXPECT_EQ(result->formats[0].second, c.data);
    }
}

TEST_F(QtPasteboardX11Test, AnImageLargerThanTheTextLimitIsReadWhole)
{
    for (const auto behaviour : {X11ClipboardOwner::Behaviour::answering, X11ClipboardOwner::Behaviour::incremental}) {
        QByteArray image(Pasteboard::maximumTextBytes * 2, '\x7f');
        image.replace(0, 8, "\x89PNG\r\n\x1a\n");
        X11ClipboardOwner owner(image, behaviour, "CLIPBOARD", "image/png");
        ASSERT_TRUE(owner.owns());
        bool answeredAtOnce = true;
        const std::optional<PasteboardContents> contents = read(answeredAtOnce);
        ASSERT_TRUE(contents.has_value());
        EXPECT_FALSE(contents->textTooLong);
        ASSERT_EQ(contents->formats.size(), 1);
        EXPECT_EQ(contents->formats[0].first, QStringLiteral("image/png"));
        EXPECT_EQ(contents->formats[0].second, image);
    }
}

TEST_F(QtPasteboardX11Test, AnImageTheProgramCopiedItselfIsReadAsPngWithItsAlpha)
{
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());

    bool answeredAtOnce = true;
    const std::optional<PasteboardContents> contents = read(answeredAtOnce);

    EXPECT_FALSE(answeredAtOnce);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->formats.size(), 1);
    EXPECT_EQ(contents->formats[0].first, QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(contents->formats[0].second).convertToFormat(QImage::Format_ARGB32), image)
        << "alpha kept";
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}
