#pragma once

#include "core/ActiveAppContext.h"

#include <QImage>

namespace tallowmark {

// The icon of an application; always some image.
class AppIconProvider {
public:
    virtual ~AppIconProvider() = default;
    virtual QImage icon(const ActiveAppContext &app) = 0;
};

} // namespace tallowmark
