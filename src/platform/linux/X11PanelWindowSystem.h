#pragma once

#include "platform/PanelWindowSystem.h"

#include <QAbstractNativeEventFilter>

#include <memory>

namespace tallowmark {

// EWMH requests on Qt's own X connection (so they stay in order with Qt's map and unmap requests),
// and a small connection of our own to read the server's current time. Does nothing off X11.
class X11PanelWindowSystem final : public PanelWindowSystem, private QAbstractNativeEventFilter {
public:
    X11PanelWindowSystem();
    ~X11PanelWindowSystem() override;

    void prepareToShow(QWidget &panel) override;
    void applyLevel(QWidget &panel, PanelLevel level) override;
    void requestActivation(QWidget &panel, quint32 userTime) override;
    bool isCapsLockOn(const QKeyEvent &event) const override;
    bool supportsTranslucency() const override;

    // The X server's current time, by a round trip; 0 when it cannot be had.
    quint32 serverTime();

private:
    // Keeps from Qt the change of state our own write before a map tells of (see prepareToShow).
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallowmark
