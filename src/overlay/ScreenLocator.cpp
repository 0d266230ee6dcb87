#include "overlay/ScreenLocator.h"

#include <algorithm>
#include <cmath>

namespace tallowmark::ScreenLocator {

namespace {

constexpr double edgeTolerance = 0.5;
constexpr double probeSide = 12;

double overlapArea(const QRectF &frame, const QRectF &probe)
{
    const double width = std::min(frame.right(), probe.right()) - std::max(frame.left(), probe.left());
    const double height = std::min(frame.bottom(), probe.bottom()) - std::max(frame.top(), probe.top());
    return width > 0 && height > 0 ? width * height : 0;
}

double distance(const QRectF &frame, const QPointF &point)
{
    const double dx = std::max({frame.left() - point.x(), point.x() - frame.right(), 0.0});
    const double dy = std::max({frame.top() - point.y(), point.y() - frame.bottom(), 0.0});
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

bool contains(const QRectF &rect, const QPointF &point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
        && point.y() < rect.bottom();
}

std::optional<ScreenGeometry> screen(const QPointF &point, const QList<ScreenGeometry> &screens)
{
    QList<const ScreenGeometry *> candidates;
    for (const ScreenGeometry &candidate : screens) {
        const QRectF grown = candidate.frame.adjusted(-edgeTolerance, -edgeTolerance, edgeTolerance, edgeTolerance);
        if (contains(grown, point))
            candidates.append(&candidate);
    }
    if (candidates.size() == 1)
        return *candidates.first();

    if (candidates.size() > 1) {
        const QRectF probe(point.x() - probeSide / 2, point.y() - probeSide / 2, probeSide, probeSide);
        const ScreenGeometry *best = candidates.first();
        double bestOverlap = overlapArea(best->frame, probe);
        for (const ScreenGeometry *candidate : std::as_const(candidates)) {
            const double overlap = overlapArea(candidate->frame, probe);
            if (overlap > bestOverlap) {
                best = candidate;
                bestOverlap = overlap;
            }
        }
        return *best;
    }

    if (screens.isEmpty())
        return std::nullopt;
    const ScreenGeometry *nearest = &screens.first();
    double nearestDistance = distance(nearest->frame, point);
    for (const ScreenGeometry &candidate : screens) {
        const double candidateDistance = distance(candidate.frame, point);
        if (candidateDistance < nearestDistance) {
            nearest = &candidate;
            nearestDistance = candidateDistance;
        }
    }
    return *nearest;
}

std::optional<ScreenGeometry> screen(const QPointF &point, const PointerAndScreens &platform)
{
    return screen(point, platform.screens());
}

std::optional<ScreenGeometry> activeScreen(const PointerAndScreens &platform)
{
    const QList<ScreenGeometry> screens = platform.screens();
    // A lone screen is the nearest to any point: the pointer is not asked for (a wait for the server).
    if (screens.size() == 1)
        return screens.first();
    if (std::optional<ScreenGeometry> underPointer = screen(platform.pointerLocation(), screens))
        return underPointer;
    if (std::optional<ScreenGeometry> main = platform.mainScreen())
        return main;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

} // namespace tallowmark::ScreenLocator
