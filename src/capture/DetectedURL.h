#pragma once

#include <QString>
#include <QUrl>

namespace tallowmark {

// A link found in typed text, with its normalised domain and the words around it.
struct DetectedURL {
    QUrl url;
    QString domain;
    QString remainingText;

    bool operator==(const DetectedURL &other) const = default;
};

} // namespace tallowmark
