#pragma once

#include <QString>
#include <QUrl>

namespace tallowmark {

// A link found in typed text, with its normalised domain and the words around it.
struct DetectedURL {
    QUrl url;
    QString domain;
    QString remainingText;
    // The link's text as it is stored: as the user typed it ("https://" put in front when it had no
    // scheme) where QUrl's text differs from it only in letter case, since QUrl lower-cases the scheme
    // and the host; QUrl's fully encoded text otherwise.
    QString absoluteString;

    bool operator==(const DetectedURL &other) const = default;
};

} // namespace tallowmark
