#pragma once

#include "core/ResolvedContext.h"
#include "views/ContextIconKind.h"

#include <QImage>

#include <optional>

namespace tallowmark {

// The icon a card's header shows for its context. Website contexts never fall back to the
// browser's icon.
inline std::optional<QImage> headerIcon(const ResolvedContext &context)
{
    if (context.displayIcon)
        return context.displayIcon;
    if (!isWebsite(context.contextType))
        return context.activeApp.icon;
    return std::nullopt;
}

} // namespace tallowmark
