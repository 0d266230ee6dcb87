#include "dashboard/DashboardContextIcon.h"

#include "capture/AppIconService.h"
#include "store/ContextRecord.h"
#include "views/ContextIconKind.h"
#include "views/ContextTitle.h"

namespace tallowmark::DashboardContextIcon {

ContextIconView::Props props(const ContextRecord &context, double size, AppIconService *appIconService)
{
    return {appIconService ? appIconService->icon(context) : std::nullopt, ContextTitle::polished(context.title),
            contextIconKind(context.type), size};
}

} // namespace tallowmark::DashboardContextIcon
