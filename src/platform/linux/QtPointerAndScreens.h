#pragma once

#include "platform/PointerAndScreens.h"
#include "platform/linux/X11PointerQuery.h"
#include "platform/linux/X11TimedPointerQuery.h"

class QScreen;

namespace tallowmark {

// The pointer and the screens as Qt reports them (logical pixels, y downwards).
class QtPointerAndScreens final : public PointerAndScreens {
    Q_OBJECT

public:
    explicit QtPointerAndScreens(QObject *parent = nullptr);

    QPointF pointerLocation() const override;
    QList<ScreenGeometry> screens() const override;
    std::optional<ScreenGeometry> mainScreen() const override;
    bool followsPointerEverywhere() const override;
    std::optional<quint64> locatePointerAfter(std::chrono::milliseconds wait, LookAgain lookAgain = {},
                                              bool orOnceRested = false) override;
    void cancelPointerLocation(quint64 ask) override;
    bool timedLooksSeeThePointerRest() override;

private:
    void followScreen(QScreen *screen);

    mutable X11PointerQuery m_pointerQuery;
    X11TimedPointerQuery m_timedPointerQuery;
};

} // namespace tallowmark
