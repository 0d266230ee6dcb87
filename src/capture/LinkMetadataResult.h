#pragma once

#include <QString>

namespace tallowmark {

// The link-title service's answer for one link.
struct LinkMetadataResult {
    // The best title found, else the domain's display name.
    QString title;
    // The cached favicon file, or empty when there is none.
    QString faviconPath;

    bool operator==(const LinkMetadataResult &) const = default;
};

} // namespace tallowmark
