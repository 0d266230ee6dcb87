#include "dashboard/DashboardContextIcon.h"

#include "capture/AppIconService.h"
#include "core/ContextTitle.h"
#include "dashboard/DashboardContextIcons.h"
#include "store/ContextRecord.h"
#include "views/ContextIconKind.h"

namespace tallowmark::DashboardContextIcon {

namespace {

ContextIconView::Props withImage(const ContextRecord &context, double size, std::optional<QImage> image)
{
    return {std::move(image), polishedContextTitle(context.title), contextIconKind(context.type), size};
}

} // namespace

ContextIconView::Props props(const ContextRecord &context, double size, AppIconService *appIconService)
{
    return withImage(context, size, appIconService ? appIconService->icon(context) : std::nullopt);
}

ContextIconView::Props props(const ContextRecord &context, double size, DashboardContextIcons &icons)
{
    return withImage(context, size, icons.image(context));
}

} // namespace tallowmark::DashboardContextIcon
