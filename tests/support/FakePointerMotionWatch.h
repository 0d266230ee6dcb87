#pragma once

#include "platform/PointerMotionWatch.h"

namespace tallowmark {

// Pointer motion reported when the test says so, and only while someone watches.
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

    // The pointer moved: told to the watcher, if any, once.
    void move()
    {
        if (!watching)
            return;
        watching = false;
        emit pointerMoved();
    }

    bool available = true;
    bool watching = false;
};

} // namespace tallowmark
