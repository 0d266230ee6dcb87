#pragma once

#include <QObject>

namespace tallowmark {

// Whether the user has asked the desktop to reduce motion (an accessibility setting), so that the
// views stand still instead of animating.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False until the desktop has answered, and where it publishes no such wish.
    virtual bool reducesMotion() const = 0;

    // Made on the first call, which starts asking the desktop; the answer comes later.
    static SystemAppearance &shared();

signals:
    void reducesMotionChanged(bool reducesMotion);
};

} // namespace tallowmark
