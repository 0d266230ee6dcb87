#pragma once

#include "platform/PointerAndScreens.h"

namespace tallowmark {

// A pointer and screens set by the test; counts how often the pointer was read. Offers looks timed
// by the desktop only when told to, records their waits and answers them when the test says.
class FakePointerAndScreens final : public PointerAndScreens {
    Q_OBJECT

public:
    using PointerAndScreens::PointerAndScreens;

    QPointF pointerLocation() const override
    {
        ++pointerReads;
        return pointer;
    }
    QList<ScreenGeometry> screens() const override { return attached; }
    std::optional<ScreenGeometry> mainScreen() const override { return main; }
    bool followsPointerEverywhere() const override { return seenEverywhere; }
    std::optional<quint64> locatePointerAfter(std::chrono::milliseconds wait) override
    {
        if (!offersTimedLooks)
            return std::nullopt;
        timedLooks.append(wait);
        return quint64(timedLooks.size());
    }
    // The answer to the timed look with this number (1 for the first asked), at `location`.
    void answerTimedLook(quint64 ask, QPointF location) { emit pointerLocated(ask, location); }

    void changeScreens(QList<ScreenGeometry> screens)
    {
        attached = std::move(screens);
        emit screensChanged();
    }

    QPointF pointer;
    QList<ScreenGeometry> attached;
    std::optional<ScreenGeometry> main;
    // False as in a Wayland session.
    bool seenEverywhere = true;
    mutable int pointerReads = 0;
    bool offersTimedLooks = false;
    QList<std::chrono::milliseconds> timedLooks;
};

} // namespace tallowmark
