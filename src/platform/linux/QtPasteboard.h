#pragma once

#include "platform/Pasteboard.h"

namespace tallowmark {

// The clipboard of the Qt application (the X11 CLIPBOARD selection).
class QtPasteboard final : public Pasteboard {
public:
    void writeText(const QString &text) override;
    void writeImage(const QImage &image) override;
};

} // namespace tallowmark
