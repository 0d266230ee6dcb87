#pragma once

#include <QLine>
#include <QList>
#include <QObject>

namespace tallowmark {

// A stretch of a screen's outer edge, on the line between the screen's last pixels and the outside
// (a left edge's x is the screen's first column, a right edge's x one past its last), in desktop
// pixels. `side` is the side of the screen it lies on: a push that way is held there.
struct ScreenEdgeStretch {
    Qt::Edge side = Qt::LeftEdge;
    QLine line;

    bool operator==(const ScreenEdgeStretch &) const = default;
};

// Tells once when the pointer next moves, so a poller can sleep while the pointer stands still, and
// each time it is pushed against chosen stretches of the screens' edges, so a poller learns at once
// of a pointer thrown against them. Hints only: the poller still reads the pointer itself.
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
    // Reports every push against these stretches through pointerPushedAgainstEdge, in place of the
    // stretches watched before; none stops it. False, watching none, where the desktop cannot.
    virtual bool watchEdges(const QList<ScreenEdgeStretch> &stretches)
    {
        return stretches.isEmpty();
    }

    static PointerMotionWatch &shared();

signals:
    void pointerMoved();
    void pointerPushedAgainstEdge();
};

} // namespace tallowmark
