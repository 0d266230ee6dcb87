#pragma once

#include "views/ContextIconView.h"

namespace tallowmark {

class AppIconService;
class DashboardContextIcons;
struct ContextRecord;

// The icon of a stored context wherever the dashboard shows a context by itself: the shared
// context icon with the image the icon service finds for the context (none without a service),
// the context's display title as the fallback and its kind from the stored type.
namespace DashboardContextIcon {

ContextIconView::Props props(const ContextRecord &context, double size, AppIconService *appIconService);
// The same with the image the dashboard's icon cache holds so far: the fallback while it waits.
ContextIconView::Props props(const ContextRecord &context, double size, DashboardContextIcons &icons);

} // namespace DashboardContextIcon

} // namespace tallowmark
