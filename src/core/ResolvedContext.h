#pragma once

#include "core/ActiveAppContext.h"
#include "core/ActiveWindowContext.h"
#include "core/AppContextType.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// The context that items belong to. Identity is the context key; equality covers every field,
// the application and window by their own equalities and the icon by image content.
struct ResolvedContext {
    AppContextType contextType = AppContextType::app;
    QString contextKey;
    QString displayTitle;
    QString displaySubtitle;
    ActiveAppContext activeApp;
    std::optional<ActiveWindowContext> windowContext;
    std::optional<QImage> displayIcon;
    std::optional<QString> iconPath;
    std::optional<QUrl> browserURL;
    std::optional<QString> browserTitle;
    std::optional<QString> browserDomain;

    const QString &id() const { return contextKey; }

    bool operator==(const ResolvedContext &other) const = default;

    // Stands for the absence of any real context; built once, on first use.
    static const ResolvedContext &placeholder()
    {
        static const ResolvedContext value{AppContextType::app,
                                           QStringLiteral("app-name:no-active-app"),
                                           QStringLiteral("No Active App"),
                                           QStringLiteral("App notes"),
                                           ActiveAppContext::placeholder(),
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt};
        return value;
    }
};

} // namespace tallowmark
