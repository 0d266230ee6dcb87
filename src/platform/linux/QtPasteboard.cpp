#include "platform/linux/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tallowmark {

void QtPasteboard::writeText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtPasteboard::writeImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

Pasteboard &Pasteboard::general()
{
    static QtPasteboard pasteboard;
    return pasteboard;
}

} // namespace tallowmark
