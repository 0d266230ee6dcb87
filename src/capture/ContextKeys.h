#pragma once

#include "core/ActiveAppContext.h"

#include <QString>

namespace tallowmark {

// The one text scheme of context keys. Keys are stored for good: never change their form.
namespace ContextKeys {

inline QString placeholderKey()
{
    return QStringLiteral("app-name:no-active-app");
}

// "app:" + the bundle identifier as reported, else "app-name:" + the normalised name.
inline QString appLevelKey(const ActiveAppContext &app)
{
    if (app.bundleIdentifier && !app.bundleIdentifier->isEmpty())
        return QStringLiteral("app:") + *app.bundleIdentifier;
    return QStringLiteral("app-name:") + app.normalizedAppName();
}

inline QString projectKey(const QString &normalizedProjectName)
{
    return QStringLiteral("project:") + normalizedProjectName;
}

inline QString domainKey(const QString &normalizedDomain)
{
    return QStringLiteral("domain:") + normalizedDomain;
}

} // namespace ContextKeys

} // namespace tallowmark
