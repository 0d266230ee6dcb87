#pragma once

#include <QString>

namespace tallowmark {

// The desktop portal's bus name and object path, one for every portal interface.
inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace tallowmark
