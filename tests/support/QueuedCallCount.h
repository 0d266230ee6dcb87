#pragma once

#include <QEvent>
#include <QObject>

namespace tallowmark {

// Installed as an event filter: counts the queued calls the object is given.
struct QueuedCallCount : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MetaCall;
        return false;
    }
};

} // namespace tallowmark
