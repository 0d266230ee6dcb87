#include "capture/ContextLayerResolver.h"

#include "capture/ContextKeys.h"
#include "store/TallowMarkDiagnostics.h"

#include <QStringList>

namespace tallowmark {

ContextLayerResolver::ContextLayerResolver()
    : m_logger(QStringLiteral("ContextLayerResolver"))
{
}

QList<ContextLayerOption> ContextLayerResolver::resolveLayers(const ResolvedContext &context)
{
    switch (context.contextType) {
    case AppContextType::project:
        return resolveForProjectContext(context);
    case AppContextType::browserDomain:
    case AppContextType::browserURL:
        return resolveForBrowserContext(context);
    case AppContextType::app:
    case AppContextType::global:
        break;
    }
    return resolveForAppContext(context);
}

ContextLayerOption ContextLayerResolver::appLayerBehind(const ResolvedContext &context)
{
    const QString key = ContextKeys::appLevelKey(context.activeApp);
    return ContextLayerOption{key,
                              AppContextType::app,
                              key,
                              context.activeApp.appName,
                              QStringLiteral("App"),
                              context.activeApp.icon,
                              std::nullopt,
                              false,
                              false,
                              context.activeApp,
                              std::nullopt,
                              std::nullopt};
}

QList<ContextLayerOption> ContextLayerResolver::resolveForProjectContext(const ResolvedContext &context)
{
    const QList<ContextLayerOption> layers{
        ContextLayerOption{context.contextKey, AppContextType::project, context.contextKey, context.displayTitle,
                           QStringLiteral("Project"), context.displayIcon, context.iconPath, true, true,
                           context.activeApp, std::nullopt, std::nullopt},
        appLayerBehind(context),
    };
    logResolution(context.contextKey, layers, 0);
    return layers;
}

QList<ContextLayerOption> ContextLayerResolver::resolveForBrowserContext(const ResolvedContext &context)
{
    const QList<ContextLayerOption> layers{
        ContextLayerOption{context.contextKey, context.contextType, context.contextKey, context.displayTitle,
                           QStringLiteral("Website"), context.displayIcon, context.iconPath, true, true,
                           context.activeApp, context.browserURL, context.browserDomain},
        appLayerBehind(context),
    };
    logResolution(context.contextKey, layers, 0);
    return layers;
}

QList<ContextLayerOption> ContextLayerResolver::resolveForAppContext(const ResolvedContext &context)
{
    const QString key = ContextKeys::appLevelKey(context.activeApp);
    const QList<ContextLayerOption> layers{
        ContextLayerOption{key, AppContextType::app, key, context.displayTitle, QStringLiteral("App"),
                           context.displayIcon ? context.displayIcon : context.activeApp.icon, context.iconPath, true,
                           true, context.activeApp, std::nullopt, std::nullopt},
    };
    logResolution(context.contextKey, layers, 0);
    return layers;
}

void ContextLayerResolver::logResolution(const QString &contextKey, const QList<ContextLayerOption> &layers,
                                         qsizetype defaultIndex)
{
    QStringList keys;
    for (const ContextLayerOption &layer : layers)
        keys.append(layer.contextKey);
    const QString joined = keys.join(QLatin1Char('|'));
    const QString signature = contextKey + QLatin1Char('|') + joined;
    if (m_lastLogSignature == signature)
        return;
    m_lastLogSignature = signature;
    TallowMarkDiagnostics::log(QStringLiteral("[TallowMarkLayerResolver] contextKey=") + contextKey
                                   + QStringLiteral(" layerCount=") + QString::number(layers.size())
                                   + QStringLiteral(" layers=[") + joined + QStringLiteral("] default=")
                                   + layers.at(defaultIndex).contextKey,
                               QString(), m_logger);
}

} // namespace tallowmark
