#pragma once

#include "platform/PointerMotionWatch.h"

namespace tallowmark {

// Pointer motion and pushes against edges reported when the test says so, and only while someone
// watches.
class FakePointerMotionWatch final : public PointerMotionWatch {
    Q_OBJECT

public:
    using PointerMotionWatch::PointerMotionWatch;

    bool isAvailable() const override { return available; }
    void watchForNextMotion() override
    {
        if (available)
            watching = true;
    }
    void stopWatching() override { watching = false; }
    bool isWatching() const override { return watching; }
    bool watchEdges(const QList<ScreenEdgeStretch> &stretches) override
    {
        edges = edgesAvailable ? stretches : QList<ScreenEdgeStretch>{};
        return edgesAvailable || stretches.isEmpty();
    }

    // The pointer moved: told to the watcher, if any, once.
    void move()
    {
        if (!watching)
            return;
        watching = false;
        emit pointerMoved();
    }

    // The pointer was pushed against a watched edge.
    void push()
    {
        if (!edges.isEmpty())
            emit pointerPushedAgainstEdge();
    }

    bool available = true;
    bool watching = false;
    // Off by default, as where the desktop cannot watch edges.
    bool edgesAvailable = false;
    QList<ScreenEdgeStretch> edges;
};

} // namespace tallowmark
