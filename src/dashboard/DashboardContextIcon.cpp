#include "dashboard/DashboardContextIcon.h"

#include "capture/AppIconService.h"
#include "core/ContextTitle.h"
#include "store/ContextRecord.h"
#include "views/ContextIconKind.h"

namespace tallowmark::DashboardContextIcon {

ContextIconView::Props props(const ContextRecord &context, double size, AppIconService *appIconService)
{
    return {appIconService ? appIconService->icon(context) : std::nullopt, polishedContextTitle(context.title),
            contextIconKind(context.type), size};
}

} // namespace tallowmark::DashboardContextIcon
