#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tallowmark {

// One attached screen in global coordinates (y grows downwards): its whole frame, and the part
// panels, docks and bars leave free.
struct ScreenGeometry {
    QString name;
    QRectF frame;
    QRectF visibleFrame;

    bool operator==(const ScreenGeometry &) const = default;
};

// Where the pointer is and which screens are attached, read afresh on every call.
class PointerAndScreens : public QObject {
    Q_OBJECT

public:
    // When a platform's own looks look again: after a wait, or as soon as the pointer next moves,
    // however long it stands still first.
    struct NextLook {
        std::chrono::milliseconds wait{0};
        bool onceMoved = false;

        static NextLook after(std::chrono::milliseconds wait) { return {wait, false}; }
        static NextLook onceThePointerMoves() { return {std::chrono::milliseconds(0), true}; }
        bool operator==(const NextLook &) const = default;
    };
    // Told each place a timed look found: when to look again without the caller, or none to hand the
    // place to the caller (pointerLocated). Called on a thread of the platform's own, so it reads only
    // what it holds itself. A platform that cannot tell when the pointer moves hands the place back
    // where the rule would wait for that.
    using LookAgain = std::function<std::optional<NextLook>(const QPointF &)>;

    using QObject::QObject;

    virtual QPointF pointerLocation() const = 0;
    // In the desktop's own order.
    virtual QList<ScreenGeometry> screens() const = 0;
    // The desktop's primary screen, when it names one.
    virtual std::optional<ScreenGeometry> mainScreen() const = 0;
    // False where the pointer is seen only over our own windows (a Wayland session): elsewhere its
    // location is stale, and nothing can watch a screen corner.
    virtual bool followsPointerEverywhere() const { return true; }
    // Asks for the pointer's location once `wait` has passed, timed by the desktop itself, so the
    // answer (pointerLocated with the number returned) is the only time we wake. With `lookAgain`,
    // the platform keeps looking by itself for as long as it answers a wait, and only the place it
    // answers none for comes back. With `orOnceRested`, each look also comes as soon as the pointer
    // has rested, where timedLooksSeeThePointerRest(). None where this is not offered, or not just
    // now: then the caller waits and reads pointerLocation() itself.
    virtual std::optional<quint64> locatePointerAfter(std::chrono::milliseconds wait, LookAgain lookAgain = {},
                                                      bool orOnceRested = false)
    {
        Q_UNUSED(wait);
        Q_UNUSED(lookAgain);
        Q_UNUSED(orOnceRested);
        return std::nullopt;
    }
    // Stops the looks of that ask; an answer already on its way may still come.
    virtual void cancelPointerLocation(quint64 ask) { Q_UNUSED(ask); }
    // True where a timed look can also come, whatever its wait, as soon as the pointer has rested: no
    // input has come for a tenth of a second (a pointer still after moving, a hand off the mouse).
    virtual bool timedLooksSeeThePointerRest() { return false; }

    static PointerAndScreens &shared();

signals:
    // A screen was attached, removed, moved or resized.
    void screensChanged();
    // The answer to locatePointerAfter(): where the pointer was when the last wait had passed.
    void pointerLocated(quint64 ask, QPointF location);
};

} // namespace tallowmark
