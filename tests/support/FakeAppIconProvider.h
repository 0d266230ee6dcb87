#pragma once

#include "capture/AppIconProvider.h"

#include <QStringList>

namespace tallowmark {

// Gives one fixed image and remembers which applications were asked.
class FakeAppIconProvider final : public AppIconProvider {
public:
    FakeAppIconProvider()
        : image(8, 8, QImage::Format_ARGB32)
    {
        image.fill(Qt::blue);
    }

    QImage icon(const ActiveAppContext &app) override
    {
        askedApps.append(app.appName);
        return image;
    }

    QImage image;
    QStringList askedApps;
};

} // namespace tallowmark
