#pragma once

#include <QImage>
#include <QString>

namespace tallowmark {

// The desktop's clipboard, written by copy actions.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Each write replaces everything the clipboard held before.
    virtual void writeText(const QString &text) = 0;
    virtual void writeImage(const QImage &image) = 0;

    static Pasteboard &general();
};

} // namespace tallowmark
