#pragma once

#include "core/AppContextType.h"

#include <QString>

namespace tallowmark {

// The kind a context icon is drawn as.
enum class ContextIconKind { app, project, website, global };

// From the type word stored with a context, compared exactly: "project", "browser_domain" or
// "browser_url", "global"; any other word (also "app" and the empty word) gives app.
inline ContextIconKind contextIconKind(const QString &databaseValue)
{
    if (databaseValue == u"project")
        return ContextIconKind::project;
    if (databaseValue == u"browser_domain" || databaseValue == u"browser_url")
        return ContextIconKind::website;
    if (databaseValue == u"global")
        return ContextIconKind::global;
    return ContextIconKind::app;
}

inline ContextIconKind contextIconKind(AppContextType contextType)
{
    switch (contextType) {
    case AppContextType::app: return ContextIconKind::app;
    case AppContextType::project: return ContextIconKind::project;
    case AppContextType::browserDomain:
    case AppContextType::browserURL: return ContextIconKind::website;
    case AppContextType::global: return ContextIconKind::global;
    }
    return ContextIconKind::app;
}

inline bool isWebsite(AppContextType contextType)
{
    return contextType == AppContextType::browserDomain || contextType == AppContextType::browserURL;
}

} // namespace tallowmark
