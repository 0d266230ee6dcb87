#pragma once

#include "platform/PointerAndScreens.h"

namespace tallowmark {

// A pointer and screens set by the test; counts how often the pointer was read. Offers looks timed
// by the desktop only when told to, records their waits, rules and cancels, and answers them (or
// looks again by the asker's rule) when the test says.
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
    std::optional<quint64> locatePointerAfter(std::chrono::milliseconds wait, LookAgain lookAgain = {},
                                              bool orOnceRested = false) override
    {
        if (!offersTimedLooks)
            return std::nullopt;
        timedLooks.append(wait);
        timedLooksUntilRested.append(orOnceRested);
        lookAgainRules.append(std::move(lookAgain));
        return quint64(timedLooks.size());
    }
    void cancelPointerLocation(quint64 ask) override { cancelledLooks.append(ask); }
    bool timedLooksSeeThePointerRest() override { return seesRest; }
    // The answer to the timed look with this number (1 for the first asked), at `location`.
    void answerTimedLook(quint64 ask, QPointF location) { emit pointerLocated(ask, location); }
    // The desktop's look for this ask finds the pointer at `location`: when the asker's rule says when
    // to look next, the desktop looks again by itself (the rule's answer is returned); else it answers.
    std::optional<NextLook> findPointerInTimedLook(quint64 ask, QPointF location)
    {
        const LookAgain &lookAgain = lookAgainRules.at(qsizetype(ask) - 1);
        if (lookAgain) {
            if (const std::optional<NextLook> next = lookAgain(location))
                return next;
        }
        emit pointerLocated(ask, location);
        return std::nullopt;
    }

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
    bool seesRest = false;
    QList<std::chrono::milliseconds> timedLooks;
    // Whether each timed look was to come as well once the pointer had rested.
    QList<bool> timedLooksUntilRested;
    QList<LookAgain> lookAgainRules;
    QList<quint64> cancelledLooks;
};

} // namespace tallowmark
