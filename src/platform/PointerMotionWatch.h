#pragma once

#include <QObject>

namespace tallowmark {

// Tells once when the pointer next moves, so a poller can sleep while the pointer stands still.
// A hint only: the poller still reads the pointer itself.
class PointerMotionWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False where the desktop cannot report motion; callers then keep polling.
    virtual bool isAvailable() const = 0;
    // Listens until the next motion, reports it through pointerMoved once, then stops listening.
    virtual void watchForNextMotion() = 0;
    virtual void stopWatching() = 0;
    virtual bool isWatching() const = 0;

    static PointerMotionWatch &shared();

signals:
    void pointerMoved();
};

} // namespace tallowmark
