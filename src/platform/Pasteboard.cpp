#include "platform/Pasteboard.h"

#include <QMimeData>

namespace tallowmark {

std::unique_ptr<QMimeData> PasteboardContents::mimeData() const
{
    auto data = std::make_unique<QMimeData>();
    // Images stay encoded: whoever takes one decodes it on a worker.
    for (const auto &[format, bytes] : formats)
        data->setData(format, bytes);
    return data;
}

} // namespace tallowmark
