#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QMimeData;
class QObject;

namespace tallowmark {

// What one read of the clipboard found.
struct PasteboardContents {
    enum class Outcome {
        // The formats below were read (none when the clipboard offered nothing we take).
        read,
        // Nobody owns the clipboard.
        empty,
        // The app that copied did not answer in time; nothing was read.
        notAnswering,
    };
    Outcome outcome = Outcome::empty;
    // Each format read, by MIME type: "text/plain" (UTF-8) and at most one "image/..." type.
    QList<QPair<QString, QByteArray>> formats;
    // The clipboard's text is longer than a read takes (Pasteboard::maximumTextLength): it was read
    // no further than needed to tell, and `formats` holds no text.
    bool textTooLong = false;

    // The formats as the text widgets take them.
    std::unique_ptr<QMimeData> mimeData() const;
};

// The desktop's clipboard: written by copy actions, read by pastes.
class Pasteboard {
public:
    // The most text a read takes, in UTF-16 units as the text fields count it: the longest text an
    // item holds. A longer text is never read whole, so a huge clipboard costs what a short one does.
    static constexpr qsizetype maximumTextLength = 100'000;
    // The same in bytes: no UTF-8 or Latin-1 text of that many units takes more.
    static constexpr qsizetype maximumTextBytes = 3 * maximumTextLength;

    virtual ~Pasteboard() = default;

    // Each write replaces everything the clipboard held before.
    virtual void writeText(const QString &text) = 0;
    virtual void writeImage(const QImage &image) = 0;

    // Reads the clipboard without ever blocking the calling thread: `done` runs later on the thread
    // of `receiver` (never when it is gone), within about a second when the app that copied does
    // not answer.
    virtual void read(QObject *receiver, std::function<void(const PasteboardContents &)> done) = 0;
    // The same for the text the user last selected in any app (X11's PRIMARY selection, which a
    // middle click pastes); empty where the desktop keeps none.
    virtual void readSelection(QObject *receiver, std::function<void(const PasteboardContents &)> done) = 0;
    // A read of the clipboard that also tells, before `done`, when what it found is an image with no
    // text beside it that is still on its way (`imageComing` runs on the thread of `receiver`), so that
    // a large image's place can be shown while its bytes arrive. Where that cannot be told, a plain read.
    virtual void readNoticingImage(QObject *receiver, std::function<void(const PasteboardContents &)> done,
                                   std::function<void()> imageComing)
    {
        static_cast<void>(imageComing);
        read(receiver, std::move(done));
    }

    static Pasteboard &general();
};

} // namespace tallowmark
