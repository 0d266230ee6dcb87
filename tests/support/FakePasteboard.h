#pragma once

#include "platform/Pasteboard.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tallowmark {

// A clipboard that remembers what was last written and how many writes there were.
class FakePasteboard final : public Pasteboard {
public:
    void writeText(const QString &text) override
    {
        this->text = text;
        image.reset();
        ++writes;
    }
    void writeImage(const QImage &image) override
    {
        this->image = image;
        text.reset();
        ++writes;
    }

    // Answers with `contents` one event-loop turn later, as long as `answering`; else never.
    void read(QObject *receiver, std::function<void(const PasteboardContents &)> done) override
    {
        ++reads;
        answerLater(receiver, std::move(done), contents);
    }

    // Tells first that an image is coming when `imageComing`, then answers as read() does.
    void readNoticingImage(QObject *receiver, std::function<void(const PasteboardContents &)> done,
                           std::function<void()> noticed) override
    {
        if (imageComing && answering) {
            QMetaObject::invokeMethod(
                receiver, [guard = QPointer<QObject>(receiver), noticed = std::move(noticed)] {
                    if (guard)
                        noticed();
                },
                Qt::QueuedConnection);
        }
        read(receiver, std::move(done));
    }

    // The selection answers as the clipboard does, from `selectionContents`.
    void readSelection(QObject *receiver, std::function<void(const PasteboardContents &)> done) override
    {
        ++selectionReads;
        answerLater(receiver, std::move(done), selectionContents);
    }

    std::optional<QString> text;
    std::optional<QImage> image;
    int writes = 0;
    PasteboardContents contents;
    bool answering = true;
    bool imageComing = false;
    int reads = 0;
    PasteboardContents selectionContents;
    int selectionReads = 0;

private:
    void answerLater(QObject *receiver, std::function<void(const PasteboardContents &)> done,
                     const PasteboardContents &answer) const
    {
        if (!answering)
            return;
        QMetaObject::invokeMethod(
            receiver, [guard = QPointer<QObject>(receiver), done = std::move(done), answer] {
                if (guard)
                    done(answer);
            },
            Qt::QueuedConnection);
    }
};

} // namespace tallowmark
