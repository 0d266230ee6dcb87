#include "platform/linux/QtPasteboard.h"

#include "core/RunAndPost.h"
#include "platform/BackgroundThread.h"
#include "platform/linux/X11ClipboardReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace tallowmark {

void QtPasteboard::writeText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtPasteboard::writeImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

PasteboardContents QtPasteboard::contentsOf(const QMimeData *data)
{
    PasteboardContents contents;
    if (!data || data->formats().isEmpty())
        return contents;
    contents.outcome = PasteboardContents::Outcome::read;
    if (data->hasText()) {
        const QString text = data->text();
        if (text.size() > maximumTextLength)
            contents.textTooLong = true;
        else
            contents.formats.append({QStringLiteral("text/plain"), text.toUtf8()});
    }
    for (const char *format : {"image/png", "image/jpeg", "image/tiff"}) {
        const QString name = QString::fromLatin1(format);
        if (data->hasFormat(name) && !data->data(name).isEmpty()) {
            contents.formats.append({name, data->data(name)});
            return contents;
        }
    }
    return contents;
}

QImage QtPasteboard::imageObjectOf(const QMimeData *data, const PasteboardContents &contents)
{
    const bool encodedImage = std::any_of(contents.formats.cbegin(), contents.formats.cend(), [](const auto &format) {
        return format.first.startsWith(QLatin1String("image/"));
    });
    if (!data || encodedImage || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}

void QtPasteboard::addEncoded(PasteboardContents &contents, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && QImageWriter(&buffer, "png").write(image))
        contents.formats.append({QStringLiteral("image/png"), png});
}

namespace {

// The readers' own thread: the parts of a large image are copied there, not on the thread that
// draws. Ends with the application, before the connections of the platform close, its readers with it.
class ReadingThread {
public:
    static X11ClipboardReader *adopt(std::unique_ptr<X11ClipboardReader> reader)
    {
        if (!s_instance) {
            s_instance = new ReadingThread;
            qAddPostRoutine(&ReadingThread::end);
        }
        reader->moveToThread(&s_instance->m_thread);
        s_instance->m_readers.push_back(reader.get());
        return reader.release();
    }

private:
    ReadingThread()
    {
        m_thread.setObjectName(QStringLiteral("clipboard reads"));
        m_thread.start();
    }

    static void end()
    {
        std::unique_ptr<ReadingThread> instance(std::exchange(s_instance, nullptr));
        for (X11ClipboardReader *reader : instance->m_readers)
            reader->deleteLater(); // on its own thread, as the thread ends
        instance->m_thread.quit();
        instance->m_thread.wait();
    }

    static inline ReadingThread *s_instance = nullptr;
    QThread m_thread;
    std::vector<X11ClipboardReader *> m_readers;
};

} // namespace

X11ClipboardReader *QtPasteboard::x11Reader(Reader &reader, const char *selection)
{
    if (!reader.tried) {
        reader.tried = true;
        if (std::unique_ptr<X11ClipboardReader> opened = X11ClipboardReader::open(selection))
            reader.reader = ReadingThread::adopt(std::move(opened));
    }
    return reader.reader;
}

void QtPasteboard::read(QObject *receiver, std::function<void(const PasteboardContents &)> done)
{
    read(QClipboard::Clipboard, receiver, std::move(done));
}

void QtPasteboard::readSelection(QObject *receiver, std::function<void(const PasteboardContents &)> done)
{
    read(QClipboard::Selection, receiver, std::move(done));
}

void QtPasteboard::readNoticingImage(QObject *receiver, std::function<void(const PasteboardContents &)> done,
                                     std::function<void()> imageComing)
{
    read(QClipboard::Clipboard, receiver, std::move(done), std::move(imageComing));
}

void QtPasteboard::read(QClipboard::Mode mode, QObject *receiver, std::function<void(const PasteboardContents &)> done,
                        std::function<void()> imageComing)
{
    QPointer<QObject> guard(receiver);
    auto deliver = [guard, done = std::move(done)](const PasteboardContents &contents) {
        if (guard)
            done(contents);
    };
    std::function<void()> notice;
    if (imageComing) {
        notice = [guard, imageComing = std::move(imageComing)] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, imageComing] {
                    if (guard)
                        imageComing();
                },
                Qt::QueuedConnection);
        };
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool selection = mode == QClipboard::Selection;
    if (!(selection ? clipboard->ownsSelection() : clipboard->ownsClipboard())) {
        X11ClipboardReader *reader = selection ? x11Reader(m_selectionReader, "PRIMARY")
                                               : x11Reader(m_clipboardReader, "CLIPBOARD");
        if (reader) {
            // The answer comes on the reading thread; the receiver is looked at on this one.
            QMetaObject::invokeMethod(
                reader,
                [reader, deliver, notice] {
                    reader->read(
                        [deliver](const PasteboardContents &contents) {
                            QMetaObject::invokeMethod(
                                QCoreApplication::instance(), [deliver, contents] { deliver(contents); },
                                Qt::QueuedConnection);
                        },
                        notice);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    // Held by this process: Qt answers from memory. A desktop without a selection has nothing there.
    const QMimeData *data = !selection || clipboard->supportsSelection() ? clipboard->mimeData(mode) : nullptr;
    PasteboardContents contents = contentsOf(data);
    const QImage image = imageObjectOf(data, contents);
    if (image.isNull()) {
        QMetaObject::invokeMethod(
            receiver, [deliver = std::move(deliver), contents = std::move(contents)] { deliver(contents); },
            Qt::QueuedConnection);
        return;
    }
    // An image the program copied itself: encoded on a worker, as large as it may be.
    runAndPost(
        QThreadPool::globalInstance(), receiver,
        [contents = std::move(contents), image]() mutable {
            BackgroundThread::lowerPriority();
            addEncoded(contents, image);
            return contents;
        },
        [deliver = std::move(deliver)](const PasteboardContents &encoded) { deliver(encoded); });
}

Pasteboard &Pasteboard::general()
{
    static QtPasteboard pasteboard;
    return pasteboard;
}

} // namespace tallowmark
