#pragma once

#include <QString>
#include <QUrl>

namespace tallowmark {

// An address read from a browser tab that may become a website context.
struct NormalizedBrowserURL {
    QUrl url;
    QString domain;

    bool operator==(const NormalizedBrowserURL &other) const = default;
};

} // namespace tallowmark
