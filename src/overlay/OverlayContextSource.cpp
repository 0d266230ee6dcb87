#include "overlay/OverlayContextSource.h"

#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"

namespace tallowmark {

ActiveAppContextSource::ActiveAppContextSource(ActiveAppService &service, QObject *parent)
    : OverlayContextSource(parent)
    , m_service(service)
{
    connect(&service, &ActiveAppService::currentContextChanged, this, &OverlayContextSource::currentContextChanged);
}

ResolvedContext ActiveAppContextSource::currentContext() const
{
    return m_service.currentContext();
}

std::optional<ResolvedContext> ActiveAppContextSource::lastRealResolvedContext() const
{
    return m_service.lastRealResolvedContext();
}

ResolvedContext ActiveAppContextSource::contextForLastNonTallowMarkActiveApp()
{
    return m_service.contextForLastNonTallowMarkActiveApp();
}

bool ActiveAppContextSource::isTallowMarkApp(const ActiveAppContext &app) const
{
    return m_service.appExclusionService().isTallowMarkApp(app.bundleIdentifier, app.appName);
}

} // namespace tallowmark

#include "moc_OverlayContextSource.cpp"
