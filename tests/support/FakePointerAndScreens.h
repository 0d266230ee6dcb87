#pragma once

#include "platform/PointerAndScreens.h"

namespace tallowmark {

// A pointer and screens set by the test; counts how often the pointer was read.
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
};

} // namespace tallowmark
