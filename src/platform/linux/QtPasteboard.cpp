#include "platform/linux/QtPasteboard.h"

#include "platform/linux/X11ClipboardReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>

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
    if (data->hasText())
        contents.formats.append({QStringLiteral("text/plain"), data->text().toUtf8()});
    for (const char *format : {"image/png", "image/jpeg", "image/tiff"}) {
        const QString name = QString::fromLatin1(format);
        if (data->hasFormat(name) && !data->data(name).isEmpty()) {
            contents.formats.append({name, data->data(name)});
            return contents;
        }
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && QImageWriter(&buffer, "png").write(image))
            contents.formats.append({QStringLiteral("image/png"), png});
    }
    return contents;
}

X11ClipboardReader *QtPasteboard::x11Reader()
{
    if (!m_readerTried) {
        m_readerTried = true;
        if (std::unique_ptr<X11ClipboardReader> reader = X11ClipboardReader::open()) {
            // Ends with the application, before the connections of the platform close.
            reader->setParent(QCoreApplication::instance());
            m_reader = reader.release();
        }
    }
    return m_reader;
}

void QtPasteboard::read(QObject *receiver, std::function<void(const PasteboardContents &)> done)
{
    QPointer<QObject> guard(receiver);
    auto deliver = [guard, done = std::move(done)](const PasteboardContents &contents) {
        if (guard)
            done(contents);
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard()) {
        if (X11ClipboardReader *reader = x11Reader()) {
            reader->read(std::move(deliver));
            return;
        }
    }
    // Held by this process: Qt answers from memory.
    QMetaObject::invokeMethod(
        receiver, [deliver = std::move(deliver), contents = contentsOf(clipboard->mimeData())] { deliver(contents); },
        Qt::QueuedConnection);
}

Pasteboard &Pasteboard::general()
{
    static QtPasteboard pasteboard;
    return pasteboard;
}

} // namespace tallowmark
