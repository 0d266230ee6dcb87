#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// The active tab of a browser; equal when every field is equal (the icon by image content).
struct BrowserTabContext {
    QUrl url;
    std::optional<QString> title;
    QString domain;
    QString displayTitle;
    std::optional<QImage> icon;
    std::optional<QString> iconPath;

    bool operator==(const BrowserTabContext &other) const = default;
};

} // namespace tallowmark
