#pragma once

#include "capture/ContextLayerOption.h"
#include "core/ResolvedContext.h"
#include "platform/Logger.h"

#include <QList>
#include <QString>

#include <optional>

namespace tallowmark {

// The places one captured context can be saved into, the default first and selected: a project or
// website, then the application it was seen in; an application context offers only itself. Pure
// apart from one change-only log line; every icon comes from the context itself.
class ContextLayerResolver final {
public:
    ContextLayerResolver();

    QList<ContextLayerOption> resolveLayers(const ResolvedContext &context);

private:
    QList<ContextLayerOption> resolveForProjectContext(const ResolvedContext &context);
    QList<ContextLayerOption> resolveForBrowserContext(const ResolvedContext &context);
    QList<ContextLayerOption> resolveForAppContext(const ResolvedContext &context);
    static ContextLayerOption appLayerBehind(const ResolvedContext &context);
    void logResolution(const QString &contextKey, const QList<ContextLayerOption> &layers, qsizetype defaultIndex);

    Logger m_logger;
    std::optional<QString> m_lastLogSignature;
};

} // namespace tallowmark
