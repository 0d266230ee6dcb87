#pragma once

#include "platform/Pasteboard.h"

#include <QImage>
#include <QString>

#include <optional>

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

    std::optional<QString> text;
    std::optional<QImage> image;
    int writes = 0;
};

} // namespace tallowmark
