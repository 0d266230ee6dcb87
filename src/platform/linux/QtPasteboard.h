#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>

namespace tallowmark {

class X11ClipboardReader;

// The clipboard of the Qt application (the X11 CLIPBOARD selection, and PRIMARY for the selection
// a middle click pastes). Reads go to the app that
// copied through a connection of our own (Qt's own clipboard waits for it on the thread that
// draws); what the program copied itself, or a clipboard of the process's own, is read at once.
class QtPasteboard final : public Pasteboard {
public:
    void writeText(const QString &text) override;
    void writeImage(const QImage &image) override;
    void read(QObject *receiver, std::function<void(const PasteboardContents &)> done) override;
    void readSelection(QObject *receiver, std::function<void(const PasteboardContents &)> done) override;
    void readNoticingImage(QObject *receiver, std::function<void(const PasteboardContents &)> done,
                           std::function<void()> imageComing) override;

    // The text and encoded image of a clipboard held in this process; an image object it holds
    // instead (imageObjectOf) a read encodes on a worker (addEncoded).
    static PasteboardContents contentsOf(const QMimeData *data);
    static QImage imageObjectOf(const QMimeData *data, const PasteboardContents &contents);
    static void addEncoded(PasteboardContents &contents, const QImage &image);

private:
    struct Reader {
        X11ClipboardReader *reader = nullptr;
        bool tried = false;
    };
    // The X11 reader of CLIPBOARD or PRIMARY, made on first use, living on a thread of its own; none
    // where Qt does not run on X11.
    static X11ClipboardReader *x11Reader(Reader &reader, const char *selection);
    void read(QClipboard::Mode mode, QObject *receiver, std::function<void(const PasteboardContents &)> done,
              std::function<void()> imageComing = {});

    Reader m_clipboardReader;
    Reader m_selectionReader;
};

} // namespace tallowmark
